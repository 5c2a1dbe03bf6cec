#pragma once
// One block a slice-by-slice writer asks for: a box of the grid (time,
// crossline, inline; end exclusive) and the brick it becomes.

#include "BrickKey.h"
#include "vec.h"

namespace Kalvor {

struct InputDataRange {
  vec<unsigned int, 3> start;
  vec<unsigned int, 3> end;
  BrickKey key;

  unsigned int extent(std::size_t axis) const { return end[axis] - start[axis]; }
};

} // namespace Kalvor
