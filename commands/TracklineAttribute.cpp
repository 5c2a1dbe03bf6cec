/*
 * Hands out brick numbers under a lock and loads that brick's horizons, one call at a time.
 */
#include "TracklineAttribute.h"

#include "HuxBrickTracking.h"
#include "HuxScopedDatabase.h"

namespace Kalvor {

void TracklineAttribute::loadNextBrickHorizons(QList<HuxHorizon>& horizons)
{
  const std::lock_guard<std::mutex> lock(loadMutex_);
  // Advances before the early returns, so a failed load still uses up its number.
  const int brick = brickCounter_++;
  if (cube_.null())
    return;
  HuxScopedDatabase db{HuxSeismicObject(cube_)};
  if (!db.open())
    return;
  HuxBrickTracking tracking;
  db.loadBrickTracking(table_, brick, 0, tracking);
  tracking.horizons(horizons);
}

} // namespace Kalvor
