/*
 * Picks a 2D line as a single slice, with the tracking itself done by the base class. track2DLine
 * reads the whole line through sliceData, derives the time axis from it, hands both to
 * trackSliceGuided with an optional dip guide, then draws the horizons that were appended to the
 * slice.
 */
#include "HuxPickLine.h"

#include "kvVtkDataPainter.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kalvor {

HuxPickLine::HuxPickLine(DBaseRef<DBaseSeismicLine> line, const QString& attribute, std::string sliceInfo)
    : HuxPick(std::move(sliceInfo)), m_line(std::move(line)), m_attribute(attribute)
{
}

void HuxPickLine::setDip(DipImageRef dip) { m_dip = std::move(dip); }

void HuxPickLine::updateRanges()
{
  if (m_line.null())
    return;
  stopCriteria().setStartTime(m_line->zMin());
  stopCriteria().setAmplitudeRange(m_line->sMin(), m_line->sMax());
}

void HuxPickLine::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int, int, double,
                            double)
{
  m_line->getSamples(amplitudes, nx, ny, m_attribute);
}

// The pick counts traces from 0 and the line from 1, hence the added one.
double HuxPickLine::x(int trace) { return m_line->x(unsigned(trace + 1)); }

double HuxPickLine::y(int trace) { return m_line->y(unsigned(trace + 1)); }

std::function<double(int, double)> HuxPickLine::lineDipGuide(unsigned samples, unsigned traces, double start,
                                                             double step) const
{
  if (!guiding() || m_dip.null())
    return {};
  vtkSmartPointer<vtkImageData> dip = vtkImageData::SafeDownCast(m_dip->getVtkData());
  vtkDataArray* values = dip ? dip->GetPointData()->GetScalars() : nullptr;
  int dims[3] = {0, 0, 0};
  if (dip)
    dip->GetDimensions(dims);
  // The guide indexes values as trace * samples + sample, so an image of another size gives no
  // guide at all.
  if (!values || unsigned(dims[0]) != samples || unsigned(dims[1]) != traces)
    return {};
  // Distance from each trace to the next, so the dip becomes time per trace.
  auto spacing = std::make_shared<std::vector<double>>(traces, 0.0);
  for (unsigned i = 0; i + 1 < traces; ++i)
    (*spacing)[i] = std::hypot(m_line->x(i + 2) - m_line->x(i + 1), m_line->y(i + 2) - m_line->y(i + 1));
  // The last trace has no next one and takes the spacing before it.
  if (traces >= 2)
    spacing->back() = (*spacing)[traces - 2];
  // The captured dip pointer keeps the image, and with it the raw values pointer, alive as long as
  // the guide.
  return [dip, values, spacing, samples, traces, start, step](int trace, double time) {
    const int t = std::clamp(trace, 0, int(traces) - 1);
    const long s = std::clamp<long>(std::lround((time - start) / step), 0, long(samples) - 1);
    return values->GetTuple1(vtkIdType(t) * samples + s) * (*spacing)[std::size_t(t)];
  };
}

void HuxPickLine::track2DLine(HuxSlice* slice)
{
  if (!slice || m_line.null())
    return;
  slice->setTrackingType(5);
  std::vector<float> amplitudes;
  unsigned samples = 0, traces = 0;
  sliceData(amplitudes, samples, traces, -1, -1, 0.0, 0.0);
  const double step = m_line->sampleInterval() / 1000.0;
  const double start = m_line->zMin();
  // The last sample lies samples - 1 steps after the first: 501 samples at an interval of 4 give a
  // step of 0.004 and an end 2.0 after start.
  const double end = start + step * (samples > 0 ? samples - 1 : 0);
  stopCriteria().setStartTime(start);
  trackSliceGuided(start, end, step, slice, lineDipGuide(samples, traces, start, step));

  auto painter = boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(3));
  slice->setDataPainter(painter);
  const DBaseRef<DBaseSeismicLine> line = m_line;
  slice->createDisplayData([line](const HuxPoint& p, double& px, double& py) {
    px = line->x(unsigned(p.crossline() + 1));
    py = line->y(unsigned(p.crossline() + 1));
  });
  setData(painter->getVtkPolyData(true));
}

} // namespace Kalvor
