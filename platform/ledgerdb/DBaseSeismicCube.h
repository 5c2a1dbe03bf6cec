#pragma once
// A regular seismic cube. Its samples are 32-bit floats in a file beside the
// project, inline by inline, crossline by crossline, samples fastest, mapped
// read-only. Crossline sections need the crossline-ordered copy that optimize
// writes. Section reads are safe from many threads at once.
//
// Sections are vtkImageData of float scalars. Inline sections and diagonals
// run samples along dimension 0 and traces along dimension 1; crossline
// sections run the inline traces along dimension 0 and samples along
// dimension 1 (callers swap the two axes to track them like inlines).

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "MappedFloatFile.h"
#include "SeismicCubeGeometry.h"

#include <functional>
#include <QList>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

struct SeismicVolumeData;

class DBaseSeismicCube : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseSeismicCube"); }
  QString typeName() const override { return staticTypeName(); }

  // A new cube named name under parent holding the samples of volume. Throws
  // std::invalid_argument for an inconsistent volume and std::runtime_error
  // when the samples cannot be written; no object is left behind then.
  static DBaseRef<DBaseSeismicCube> createFromVolume(const DBaseRefIFace& parent, const QString& name,
                                                     const SeismicVolumeData& volume);

  void inlineRange(int range[3]) const;
  void crosslineRange(int range[3]) const;
  void timesliceRange(double range[3]) const;
  void amplitudeRange(float range[2]) const;
  void transX(double t[3]) const;
  void transY(double t[3]) const;
  const SeismicCubeGeometry& geometry() const { return m_geometry; }

  int inL(double x, double y, bool snap) const { return m_geometry.inL(x, y, snap); }
  int crL(double x, double y, bool snap) const { return m_geometry.crL(x, y, snap); }
  bool mustFlipY() const { return m_geometry.mustFlipY(); }
  void calculateAngle() { m_angle = m_geometry.angle(); }
  double angle() const { return m_angle; }

  QString dirName() const { return m_dirName; }
  void setDirName(const QString& name);

  // Whole sections and windows: lines first..last by step (lines off the grid
  // are skipped), samples from tmin to tmax. Null when nothing of the cube is inside.
  vtkSmartPointer<vtkImageData> iline(int inlineNo) const;
  vtkSmartPointer<vtkImageData> iline(int inlineNo, int firstCrossline, int lastCrossline, int crosslineStep,
                                      double tmin, double tmax) const;
  // Null unless the cube is optimised.
  vtkSmartPointer<vtkImageData> crossline(int crosslineNo) const;
  vtkSmartPointer<vtkImageData> crossline(int crosslineNo, int firstInline, int lastInline, int inlineStep,
                                          double tmin, double tmax) const;
  // The crossline assembled from the inline-ordered samples, for cubes
  // without the crossline copy; laid out as crossline().
  vtkSmartPointer<vtkImageData> crosslineFromInlines(int crosslineNo) const;
  // The samples nearest to time on every trace: crosslines along dimension 0,
  // inlines along dimension 1, origin (first crossline, first inline, time).
  // Null when the time lies outside the cube.
  vtkSmartPointer<vtkImageData> timeslice(double time) const;
  // The traces (inline + k*step, crossline + k*step), or (inline + k*step,
  // crossline - k*step) for a crossline diagonal, while they lie in the cube.
  vtkSmartPointer<vtkImageData> diagonal(int inlineNo, int crosslineNo, bool crosslineDiagonal) const;

  // Amplitudes at (crossline, time) pairs of one inline, for each pair the
  // closest trace and sample of the cube (see sectionAmplitudes); false, values
  // untouched, when the inline cannot be read.
  bool amp(int inlineNo, const QList<int>& crosslines, const QList<double>& times, QList<float>& values,
           bool interpolate) const;

  bool optimized() const { return m_crosslineData.isOpen(); }
  bool optimizedCrl(int crosslineNo) const { return optimized() && m_geometry.hasCrossline(crosslineNo); }
  // Writes the crossline-ordered copy; progress gets 0..100.
  void optimize(const std::function<void(int)>& progress = {});

  QJsonObject attributes() const override;
  void setAttributes(const QJsonObject& attributes) override;
  void attached() override;
  void removeFiles() override;

private:
  QString inlineFile() const;
  QString crosslineFile() const;
  std::size_t sampleCount() const;
  void mapFiles();

  SeismicCubeGeometry m_geometry;
  double m_angle = 0.0;
  QString m_dirName;
  bool m_optimizedFlag = false;
  MappedFloatFile m_inlineData;
  MappedFloatFile m_crosslineData;
};

} // namespace Kalvor
