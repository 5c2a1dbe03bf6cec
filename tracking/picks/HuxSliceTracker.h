#pragma once
// Tracks the horizons of one amplitude section held in memory, for the live
// preview of the tracking parameters. It runs the same rules as the tracking
// runs (HuxSectionTracker) on the image: dimension 0 the samples of a trace,
// dimension 1 the traces. Only troughs and peaks are previewed: the
// zero-crossing modes give an empty result.

#include "HuxSlice.h"
#include "HuxSeisLookup.h"
#include "HuxStopCriteria.h"
#include "HuxTraceTimeLookup.h"
#include "HuxTrackCriteria.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace Kalvor {

class HuxSectionTracker;

class HuxSliceTracker {
public:
  HuxSliceTracker(vtkSmartPointer<vtkImageData> image, double timeOffset, double sampleInterval);
  ~HuxSliceTracker();

  void setImage(vtkSmartPointer<vtkImageData> image) { m_image = std::move(image); }
  vtkSmartPointer<vtkImageData> image() const { return m_image; }
  void setTimeOffset(double offset) { m_timeOffset = offset; }
  double timeOffset() const { return m_timeOffset; }
  double sampleInterval() const { return m_sampleInterval; }
  void setMode(int mode) { m_mode = mode; }
  int mode() const { return m_mode; }
  HuxStopCriteria& stopCriteria() { return *m_stop; }
  HuxTrackCriteria& trackCriteria() { return *m_track; }
  const HuxSlice& result() const { return *m_result; }

  // Tracks the whole image again into the result; without an image the
  // previous result stays.
  void update();

  // The steps of update. Throws std::runtime_error without an image.
  void trackPass(HuxSlice* slice);
  void seedTrace(int trace, int traceCount, HuxSlice* slice);
  bool trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon);
  bool nearestExtremum(int trace, HuxPoint& point);
  bool nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second);
  bool claimBetween(int trace, const HuxPoint& a, const HuxPoint& b);

  const HuxTraceTimeLookup& claimedPositions() const { return *m_claimed; }

private:
  // The rules on this tracker's lookups, criteria and mode.
  HuxSectionTracker rules();
  void loadImage();

  vtkSmartPointer<vtkImageData> m_image;
  double m_timeOffset;
  double m_sampleInterval;
  int m_mode = 1;
  std::unique_ptr<HuxStopCriteria> m_stop;
  std::unique_ptr<HuxTrackCriteria> m_track;
  std::unique_ptr<HuxSeisLookup> m_lookup;
  std::unique_ptr<HuxTraceTimeLookup> m_claimed;
  std::unique_ptr<HuxSlice> m_result;
};

} // namespace Kalvor
