#pragma once
// A 2D seismic line: one row of traces numbered from 1. Its samples are the
// image of its "seismic" child (samples along dimension 0, traces along
// dimension 1); its "outline" child holds two points per trace, the top of
// every trace (map position, z = -first time) followed by every bottom.

#include "DBaseObject.h"
#include "DBaseRef.h"

#include <vector>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class DBaseVTKDataSet;
struct SeismicVolumeData;

class DBaseSeismicLine : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseSeismicLine"); }
  QString typeName() const override { return staticTypeName(); }

  // A new line from a volume of one inline (its crosslines are the traces).
  // Trace positions come from the volume's x and y, else from its transform.
  // Throws std::invalid_argument for an inconsistent volume.
  static DBaseRef<DBaseSeismicLine> createFromVolume(const DBaseRefIFace& parent, const QString& name,
                                                     const SeismicVolumeData& volume);

  DBaseRef<DBaseVTKDataSet> seismic() const;
  DBaseRef<DBaseVTKDataSet> outline() const;
  // The seismic child's image; null when the line has none.
  vtkSmartPointer<vtkImageData> section() const;
  // The samples of the line (empty attribute) or of its child named attribute,
  // trace by trace, samples fastest; firstCount = samples, secondCount = traces.
  void getSamples(std::vector<float>& samples, unsigned& firstCount, unsigned& secondCount,
                  const QString& attribute) const;

  unsigned traceCount() const { return static_cast<unsigned>(m_x.size()); }
  // World position of a trace counted from 1; NaN outside the line.
  double x(unsigned trace) const;
  double y(unsigned trace) const;
  // Smallest and largest sample value.
  float sMin() const { return m_sMin; }
  float sMax() const { return m_sMax; }
  double zMin() const { return m_zMin; }
  double zMax() const;
  // Sample interval in microseconds.
  unsigned sampleInterval() const;
  int sampleCount() const { return m_nSamples; }
  void setZmin(double t);
  void setZstep(double step);

  QJsonObject attributes() const override;
  void setAttributes(const QJsonObject& attributes) override;

private:
  double m_zMin = 0.0;
  double m_zStep = 4.0;
  int m_nSamples = 0;
  float m_sMin = 0.0f;
  float m_sMax = 0.0f;
  std::vector<double> m_x, m_y;
};

} // namespace Kalvor
