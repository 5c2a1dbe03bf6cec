#include "HuxSnapPasses.h"

#include "HuxPick.h"

#include <vector>

namespace Kalvor {

void trackSnapPasses(HuxPick& pick, HuxSlice* slice, bool brick)
{
  const int mode = pick.snapMode();
  std::vector<int> modes{mode};
  if (mode == 3)
    modes = {1, 2};
  else if (mode == 6)
    modes = {4, 5};
  const double* t = pick.timeRange();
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
