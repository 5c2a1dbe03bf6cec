#pragma once
// Turns a CubeCoord into the grid index (sample, crossline, inline) of a
// bricked cube from the cube's line and time numbering. A line number
// between two lines of the step, or anything outside the grid, has no index.

#include "CubeCoord.h"
#include "vec.h"

namespace Kalvor {

class CubeCoordIndex {
public:
  CubeCoordIndex() = default;
  CubeCoordIndex(const int inlineRange[3], const int crosslineRange[3], const double timeRange[3],
                 const vec<unsigned int, 3>& size);

  // False when the coordinate is off the grid.
  bool index(const CubeCoord& c, vec<unsigned int, 3>& out) const;

private:
  int m_inline[2] = {0, 1};      // first, step
  int m_crossline[2] = {0, 1};
  double m_time[2] = {0.0, 1.0};
  vec<unsigned int, 3> m_size;
};

} // namespace Kalvor
