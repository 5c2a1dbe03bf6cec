/*
 * Starts from the first surface's spacing, snap mode and points, then applies the second's points
 * one at a time under the mode.
 */
#include "HuxSurfaceMerge.h"

namespace Kalvor {

HuxSurface mergeSurfaces(const HuxSurface& first, const HuxSurface& second, int mode)
{
  HuxSurface merged;
  merged.deltaInline = first.deltaInline;
  merged.deltaCrossline = first.deltaCrossline;
  merged.snapMode = first.snapMode;
  merged.setPoints(first.points());
  for (const HuxPoint& p : second.points())
    merged.updatePoint(p, mode);
  return merged;
}

} // namespace Kalvor
