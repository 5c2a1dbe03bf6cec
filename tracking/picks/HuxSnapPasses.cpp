/*
 * Runs a pick once for each mode its snap mode breaks down into, with the slice collecting the
 * horizons of the passes.
 */
#include "HuxSnapPasses.h"

#include "HuxPick.h"
#include "HuxSnapMode.h"

#include <vector>

namespace Kalvor {

void trackSnapPasses(HuxPick& pick, HuxSlice* slice, bool brick)
{
  const int mode = pick.snapMode();
  const std::vector<int> modes = snapPasses(mode);
  const double* t = pick.timeRange();
  // Copied before the first pass, so that the passes all get the same times.
  const double start = t[0], end = t[1], step = t[2];
  // The mode is put back even when a pass throws.
  struct Restore {
    HuxPick& pick;
    int mode;
    ~Restore() { pick.setSnapMode(mode); }
  } restore{pick, mode};
  for (int m : modes) {
    pick.setSnapMode(m);
    if (brick)
      pick.trackBrickSlice(start, end, step, slice);
    else
      pick.trackSlice(start, end, step, slice);
  }
}

} // namespace Kalvor
