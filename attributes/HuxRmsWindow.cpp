#include "HuxRmsWindow.h"

#include <algorithm>

namespace Kalvor {

HuxRmsWindow rmsWindow(double time, const double timeRange[3], int windowTop, int windowBottom)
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
