#pragma once
// One brick's part of a merged surface: a copy of the brick surface and its
// border points.

#include "HuxBrickBorder.h"
#include "HuxSurface.h"

namespace Kalvor {

struct HuxBrickContribution {
  HuxSurface surface;
  HuxBrickBorder border;
};

} // namespace Kalvor
