/*
 * Narrows the criteria to the five fields the grow run sets; every other field of the pick's
 * criteria is left untouched.
 */
#include "HuxSurface3DDiaGrowJob.h"

namespace Kalvor {

void HuxSurface3DDiaGrowJob::writeCriteria(HuxSurfGenCriteria& c) const
{
  const HuxSurfGenCriteria& v = inputs().values;
  c.minConnectionsPoint = v.minConnectionsPoint;
  c.minConnectionsHorizon = v.minConnectionsHorizon;
  c.deleteSmall = v.deleteSmall;
  c.deleteDuplicates = v.deleteDuplicates;
  c.uTurnLength = v.uTurnLength;
}

} // namespace Kalvor
