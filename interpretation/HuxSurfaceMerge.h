#pragma once
// Two surfaces into one: the first's points, then the second's where the
// first has none. Where both have a point at the same inline and crossline
// the mode decides: 0 the first's point stays, 1 the second's replaces it,
// 2 neither stays.

#include "HuxSurface.h"

namespace Kalvor {

HuxSurface mergeSurfaces(const HuxSurface& first, const HuxSurface& second, int mode);

} // namespace Kalvor
