#pragma once
// The samples an RMS window reads around a surface time: from t + top to
// t + bottom, clipped to the trace's times. The first sample is one past the
// sample at or before the window's top (the stored attributes were computed
// that way), and a bottom above the top reads one sample.

namespace Kalvor {

struct HuxRmsWindow {
  int firstSample = 0;
  int count = 0;
};

// timeRange: first, last and step time of the trace in ms.
HuxRmsWindow rmsWindow(double time, const double timeRange[3], int windowTop, int windowBottom);

} // namespace Kalvor
