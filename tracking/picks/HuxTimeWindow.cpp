/*
 * Lets a request tighten a time window value by value.
 */
#include "HuxTimeWindow.h"

namespace Kalvor {

bool narrowedTimeWindow(const double current[3], const double own[3], const double range[3], double out[3])
{
  bool changed = false;
  for (int k = 0; k < 3; ++k) {
    out[k] = current[k];
    // Against an own 0 to 3000 by 4, a request of 500 to 4000 by 2 changes only the start.
    if (k == 1 ? range[k] < own[k] : range[k] > own[k]) {
      out[k] = range[k];
      changed = true;
    }
  }
  return changed;
}

} // namespace Kalvor
