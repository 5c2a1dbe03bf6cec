/*
 * Copies a cube's ranges and map transform once, then turns trace indexes into line numbers and
 * map positions from those copies.
 */
#include "HuxTraceLattice.h"

#include <cmath>
#include <cstdlib>

namespace Kalvor {

HuxTraceLattice::HuxTraceLattice(const DBaseRef<DBaseSeismicBrickCube>& cube)
{
  cube->inlineRange(inlineRange);
  cube->crosslineRange(crosslineRange);
  cube->timesliceRange(timeRange);
  cube->transX(transX);
  cube->transY(transY);
  // Needs the ranges read above; place() checks its indexes against these counts.
  nInl = lineCount(inlineRange);
  nCrl = lineCount(crosslineRange);
}

// The range 100 to 105 with step 2 gives 5 / 2 + 1 = 3 lines. Descending ranges count alike, and
// step 0 counts as 1.
int HuxTraceLattice::lineCount(const int range[3])
{
  const int step = range[2] == 0 ? 1 : std::abs(range[2]);
  return std::abs(range[1] - range[0]) / step + 1;
}

int HuxTraceLattice::samplesPerTrace() const
{
  const float t0 = static_cast<float>(timeRange[0]), t1 = static_cast<float>(timeRange[1]);
  const float dt = static_cast<float>(timeRange[2]);
  return static_cast<int>((t1 - t0) / dt + 1);
}

bool HuxTraceLattice::place(int inlineIndex, int crosslineIndex, double& iline, double& crossline, double& x,
                            double& y) const
{
  // A refused index leaves the four outputs unset.
  if (inlineIndex < 0 || inlineIndex >= nInl || crosslineIndex < 0 || crosslineIndex >= nCrl)
    return false;
  // Line numbers follow the ranges' steps.
  iline = inlineRange[0] + inlineIndex * inlineRange[2];
  crossline = crosslineRange[0] + crosslineIndex * crosslineRange[2];
  x = transX[0] * iline + transX[1] * crossline + transX[2];
  y = transY[0] * iline + transY[1] * crossline + transY[2];
  return true;
}

} // namespace Kalvor
