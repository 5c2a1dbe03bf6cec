#pragma once
// A horizon of a brick's tracking that runs on into a neighbouring brick, as
// the length rule needs it once every brick is tracked: where it is stored,
// its size, and its points near both ends, where a continuation in the
// neighbour shares positions with it (the line two bricks share, or the
// samples their layers overlap in).

#include "HuxPoint.h"

#include <vector>

namespace Kalvor {

struct HuxBrickPiece {
  int brickId = 0;
  int sliceId = 0;
  int horizon = 0; // index in the slice's horizons as stored
  int size = 0;
  int snapMode = 0;
  std::vector<HuxPoint> ends;
};

} // namespace Kalvor
