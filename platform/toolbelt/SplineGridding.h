#pragma once
// Global polyharmonic spline through the points (with a linear trend),
// evaluated at every node.

#include "GriddingSettings.h"

#include <vector>

namespace Kalvor {

class SplineGridding {
public:
  // Settings, in order:
  //  0 kernel: 0 thin-plate (r^2 log r), 1 cubic (r^3)
  //  1 smoothing: 0 interpolates exactly, larger values trade fit for
  //    smoothness (added to the diagonal, in units of z^2 per point)
  // mask as for LocalGridding. Coincident points are merged (their z
  // averaged) so the system stays solvable.
  static void grid(const std::vector<GriddingPoint>& points, double x0, double y0, double dx, double dy, int nx,
                   int ny, const GriddingSettings& settings, const unsigned char* mask, std::vector<double>& values);
};

} // namespace Kalvor
