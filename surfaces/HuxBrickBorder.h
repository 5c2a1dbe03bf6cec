#pragma once
// The border points of one brick surface, copied: where it may meet the
// surfaces of neighbouring bricks.

#include "HuxPoint.h"

#include <vector>

namespace Kalvor {

using HuxBrickBorder = std::vector<HuxPoint>;

} // namespace Kalvor
