/*
 * Tries the plain cube first, then the bricked one, by dynamic_cast; a null held pointer fails
 * both casts and gives 0.
 */
#include "HuxCubeRotationAngle.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

double cubeRotationAngle(const DBaseRef<DBaseObject>& object)
{
  DBaseObject* held = object.object();
  if (auto* cube = dynamic_cast<DBaseSeismicCube*>(held)) {
    cube->calculateAngle();
    return cube->angle();
  }
  if (auto* brick = dynamic_cast<DBaseSeismicBrickCube*>(held))
    return brick->calculateAngle();
  return 0.0;
}

} // namespace Kalvor
