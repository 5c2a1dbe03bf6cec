#pragma once
// A bricked seismic cube: the grid of a regular cube whose samples live in a
// bricked "cube.kvf" file inside the project's data folder, read through
// toolbelt's brick reader. Not a DBaseSeismicCube.

#include "DBaseObject.h"

#include <QList>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include "DBaseRef.h"
#include "SeismicCubeGeometry.h"

#include <memory>

namespace Kalvor {

struct BrickSectionCache;

class Streamer3DGridReader;

class DBaseSeismicBrickCube : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseSeismicBrickCube"); }
  QString typeName() const override { return staticTypeName(); }

  // A new bricked cube of that grid whose brick file goes in the folder dirName
  // (see kvfPath); the caller writes the file there.
  static DBaseRef<DBaseSeismicBrickCube> create(const DBaseRefIFace& parent, const QString& name,
                                                const SeismicCubeGeometry& geometry, const QString& dirName);

  void inlineRange(int range[3]) const;
  void crosslineRange(int range[3]) const;
  void timesliceRange(double range[3]) const;
  void amplitudeRange(float range[2]) const;
  void transX(double t[3]) const;
  void transY(double t[3]) const;
  const SeismicCubeGeometry& geometry() const { return m_geometry; }
  void setGeometry(const SeismicCubeGeometry& geometry);
  void setInlineRange(const int range[3]);
  void setCrosslineRange(const int range[3]);
  void setTimesliceRange(const double range[3]);
  void setAmplitudeRange(const float range[2]);
  void setTransX(const double t[3]);
  void setTransY(const double t[3]);

  int inL(double x, double y, bool snap) const { return m_geometry.inL(x, y, snap); }
  int crL(double x, double y, bool snap) const { return m_geometry.crL(x, y, snap); }
  bool mustFlipY() const { return m_geometry.mustFlipY(); }
  double calculateAngle() const { return m_geometry.angle(); }
  double angle() const { return m_geometry.angle(); }

  QString dirName() const { return m_dirName; }
  void setDirName(const QString& name);
  // <project>.data/<dirName made safe>/cube.kvf: whatever the name holds, the
  // file stays inside the project's data folder.
  QString kvfPath() const;
  // The folder kvfPath uses for a dirName in the project, without making it.
  static QString folderFor(const DBase& project, const QString& dirName);

  // The reader of the brick file; null when it cannot be opened. The brick
  // folder stays when the object is removed: another object may name it too.
  std::shared_ptr<Streamer3DGridReader> get_brick_reader() const;

  // Whole-line sections assembled from the bricks, laid out like a regular
  // cube's (inline: samples along dimension 0; crossline: traces along
  // dimension 0). Null when the line is off the grid or the file cannot be read.
  // With a cache, bricks it holds from the last call are not read again.
  vtkSmartPointer<vtkImageData> iline(int inlineNo, BrickSectionCache* cache = nullptr) const;
  vtkSmartPointer<vtkImageData> crossline(int crosslineNo, BrickSectionCache* cache = nullptr) const;
  // As the regular cube's timeslice, read from the bricks holding that time.
  vtkSmartPointer<vtkImageData> timeslice(double time, BrickSectionCache* cache = nullptr) const;
  // The crosslines first..last and the samples from tmin to tmax of an
  // inline; null when nothing of the cube is inside.
  vtkSmartPointer<vtkImageData> iline(int inlineNo, int firstCrossline, int lastCrossline, double tmin,
                                      double tmax) const;

  // Amplitudes at (crossline, time) pairs of one inline, for each pair the
  // closest trace and sample of the cube (see sectionAmplitudes); false, values
  // untouched, when the inline cannot be read.
  bool amp(int inlineNo, const QList<int>& crosslines, const QList<double>& times, QList<float>& values,
           bool interpolate) const;

  QJsonObject attributes() const override;
  void setAttributes(const QJsonObject& attributes) override;

private:
  SeismicCubeGeometry m_geometry;
  QString m_dirName;
};

} // namespace Kalvor
