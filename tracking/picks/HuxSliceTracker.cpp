/*
 * Tracks horizons on a section held in memory by loading it into lookups and seeding its traces
 * one after another. update runs trackPass once for each mode from snapPasses, and the passes
 * append to one result. The HuxSectionTracker is built anew for each call, so what lasts between
 * calls lives in the lookups and criteria owned here. trackPass loads the image before seeding;
 * the single-step methods do not load it themselves.
 */
#include "HuxSliceTracker.h"

#include "HuxSnapMode.h"

#include "DataBounds.h"
#include "HuxSectionTracker.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

HuxSliceTracker::HuxSliceTracker(vtkSmartPointer<vtkImageData> image, double timeOffset, double sampleInterval)
    : m_timeOffset(timeOffset), m_sampleInterval(sampleInterval), m_stop(new HuxStopCriteria(0.0)),
      m_track(new HuxTrackCriteria), m_lookup(new HuxSeisLookup), m_claimed(new HuxTraceTimeLookup),
      m_result(new HuxSlice(-1, -1))
{
  if (image)
    m_image = image;
}

HuxSliceTracker::~HuxSliceTracker() = default;

HuxSectionTracker HuxSliceTracker::rules()
{
  // The preview follows troughs and peaks only.
  const int mode = m_mode == 1 || m_mode == 2 ? m_mode : 0;
  return HuxSectionTracker(*m_lookup, *m_claimed, *m_track, *m_stop, mode, 0.0, m_sampleInterval);
}

void HuxSliceTracker::update()
{
  if (!m_image)
    return;
  m_result->clear();
  double min = 0.0, max = 0.0;
  GetScalarBounds(m_image, min, max);
  // The stop criteria need the range of the whole image before the first pass.
  m_stop->setAmplitudeRange(float(min), float(max));
  const int mode = m_mode;
  for (int pass : snapPasses(mode)) {
    // rules reads m_mode when called, so it is set before each pass; the chosen mode is put back
    // after the loop.
    m_mode = pass;
    trackPass(m_result.get());
  }
  m_mode = mode;
}

void HuxSliceTracker::loadImage()
{
  if (!m_image)
    throw std::runtime_error("Cannot get image; make sure crossline optimization has been done");
  int dims[3];
  m_image->GetDimensions(dims);
  const int samples = dims[0], traces = dims[1];
  std::vector<float> amplitudes(size_t(samples) * size_t(traces), 0.0f);
  vtkDataArray* scalars = m_image->GetPointData() ? m_image->GetPointData()->GetScalars() : nullptr;
  // The buffer starts at zero, so missing or too few scalars load as a flat section of full size.
  if (scalars && scalars->GetNumberOfTuples() >= vtkIdType(amplitudes.size()))
    for (size_t k = 0; k < amplitudes.size(); ++k)
      amplitudes[k] = float(scalars->GetTuple1(vtkIdType(k)));
  rules().load(amplitudes, samples, traces);
}

void HuxSliceTracker::trackPass(HuxSlice* slice)
{
  loadImage();
  const int traces = m_lookup->traces();
  // Direction 1 seeds from the last trace down; other values go upwards.
  if (m_track->direction == 1) {
    for (int t = traces - 1; t >= 0; --t)
      seedTrace(t, traces, slice);
  } else {
    for (int t = 0; t < traces; ++t)
      seedTrace(t, traces, slice);
  }
}

void HuxSliceTracker::seedTrace(int trace, int traceCount, HuxSlice* slice)
{
  QList<HuxHorizon> horizons;
  rules().seedTrace(trace, traceCount, horizons);
  // The image's extent may not start at 0: with 200 here, crossline 5 becomes 205.
  const int firstTrace = m_image ? m_image->GetExtent()[2] : 0;
  for (HuxHorizon& h : horizons) {
    for (HuxPoint& p : h.points()) {
      p.setCrossline(p.crossline() + firstTrace);
      p.setTime(p.time() + m_timeOffset);
    }
    slice->horizons().append(h);
  }
}

// The point keeps the rules' own trace numbers and times; only seedTrace adds the image's first
// trace and the time offset.
bool HuxSliceTracker::trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon)
{
  return rules().trackHorizon(seedTrace, traceCount, horizon);
}

bool HuxSliceTracker::nearestExtremum(int trace, HuxPoint& point)
{
  return rules().nearestExtremum(trace, point);
}

bool HuxSliceTracker::nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second)
{
  return rules().nearestTwoExtrema(trace, best, second);
}

bool HuxSliceTracker::claimBetween(int trace, const HuxPoint& a, const HuxPoint& b)
{
  return rules().claimBetween(trace, a, b);
}

} // namespace Kalvor
