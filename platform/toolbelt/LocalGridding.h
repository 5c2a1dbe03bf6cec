#pragma once
// Gridding from the nearest points around each node: inverse distance
// weighting or a weighted least-squares plane, optionally smoothed.

#include "GriddingSettings.h"

#include <vector>

namespace Kalvor {

class LocalGridding {
public:
  // Settings, in order:
  //  0 method: 0 inverse distance weighting, 1 weighted local plane
  //  1 minimum number of points a node needs
  //  2 maximum number of nearest points used
  //  3 search radius in nodes
  //  4 largest search radius in nodes the search widens to for the minimum
  //  5 distance power of the weights
  //  6 smoothing passes over the result
  //  7 extrapolate: fill nodes that found too few points from the nearest ones
  //  8 half-width in nodes of the smoothing filter
  // mask, when given, holds nx*ny bytes (index i + j*nx); nodes with 0 stay
  // undefined. values gets nx*ny entries; undefined nodes hold tilim.
  // Throws std::invalid_argument on an empty point list or a bad grid.
  static void grid(const std::vector<GriddingPoint>& points, double x0, double y0, double dx, double dy, int nx,
                   int ny, const GriddingSettings& settings, const unsigned char* mask, std::vector<double>& values);
};

} // namespace Kalvor
