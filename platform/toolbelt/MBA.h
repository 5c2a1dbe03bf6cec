#pragma once
// Multilevel B-spline approximation of scattered points: a uniform cubic
// B-spline control lattice is fitted to the points, then refined level by
// level (each level doubles the lattice and fits the remaining residuals),
// the coarse levels folded into the fine one by B-spline subdivision.

#include "GriddingSettings.h"

#include <vector>

namespace Kalvor {
namespace MBA {

class SurfaceInterpolator {
public:
  // Fits the points over their bounding box, starting from an m0 by n0 cell
  // lattice (widened along the longer side to keep cells near square).
  // Refinement stops when every residual is within tolerance or after
  // levels levels; returns the number of levels used.
  // Throws std::invalid_argument without points or with levels < 1.
  int build(const std::vector<GriddingPoint>& points, int m0, int n0, double tolerance, int levels);

  // The surface at (x, y); points outside the box take the nearest edge.
  double z(double x, double y) const;

private:
  double umin_ = 0, vmin_ = 0, width_ = 1, height_ = 1;
  int m_ = 0, n_ = 0; // cells; the lattice holds (m+3) x (n+3) coefficients
  std::vector<double> phi_;
};

} // namespace MBA
} // namespace Kalvor
