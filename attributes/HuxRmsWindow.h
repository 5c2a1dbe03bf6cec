#pragma once
// The samples an RMS window reads around a surface time: from t + top to
// t + bottom, clipped to the trace's times. The first sample is one past the
// sample at or before the window's top (the stored attributes were computed
// that way), and a bottom above the top reads one sample.

#include <algorithm>

namespace Kalvor {

struct HuxRmsWindow {
  int firstSample = 0;
  int count = 0;
};

// timeRange: first, last and step time of the trace in ms. Inline: the
// sweep takes one for every point.
inline HuxRmsWindow rmsWindow(double time, const double timeRange[3], int windowTop, int windowBottom)
{
  const double first = timeRange[0], last = timeRange[1], step = timeRange[2];
  const double top = std::max(first, time + windowTop);
  const double bottom = std::min(last, time + windowBottom);
  HuxRmsWindow window;
  window.count = static_cast<int>((std::max(top, bottom) - top) / step) + 1;
  window.firstSample = static_cast<int>((top - first) / step) + 1;
  return window;
}

} // namespace Kalvor
