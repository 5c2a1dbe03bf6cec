#pragma once
// The pick of a 2D seismic line: the whole line is one slice (tracking type
// 5). Its amplitudes are the line's seismic or one of its attribute children;
// with the guiding flag and a dip image of the line's size (time per unit of
// world distance, sample by sample), projections from trace to trace follow
// the dip. Points carry the trace index from 0 in their crossline field.

#include "HuxPick.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseRef.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"

#include <QString>

#include <vector>

namespace Kalvor {

class HuxPickLine : public HuxPick {
public:
  using DipImageRef = DBaseRef<DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>;

  HuxPickLine(DBaseRef<DBaseSeismicLine> line, const QString& attribute, std::string sliceInfo);

  void setDip(DipImageRef dip);
  // Tracks the whole line into slice (made a type 5 slice) with the pick's
  // snap mode and criteria, and draws the horizons into the pick's data.
  void track2DLine(HuxSlice* slice);

  // The line's start time and amplitude range into the stop criteria.
  void updateRanges() override;
  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;
  double x(int trace) override;
  double y(int trace) override;

private:
  std::function<double(int, double)> lineDipGuide(unsigned samples, unsigned traces, double start, double step) const;

  DBaseRef<DBaseSeismicLine> m_line;
  QString m_attribute;
  DipImageRef m_dip;
};

} // namespace Kalvor
