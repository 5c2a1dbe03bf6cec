#pragma once
// The Z rotation, in degrees, by which displays and grids of a seismic cube
// or bricked cube are laid out in the world; 0 for any other object.

#include "DBaseObject.h"
#include "DBaseRef.h"

namespace Kalvor {

double cubeRotationAngle(const DBaseRef<DBaseObject>& object);

} // namespace Kalvor
