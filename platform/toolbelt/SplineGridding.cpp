/*
 * Fits one smooth surface through scattered points and samples it at the nodes of a regular grid.
 * Points with equal coordinates are merged, then coordinates are centred and scaled, and a dense
 * system of n + 3 equations gives one kernel weight per point plus a plane. A node's value is that
 * plane plus the weighted kernels of its distances to the points, in the same scaled coordinates.
 * Bad spacing, too few points or points on a line throw before the output vector is touched.
 */
#include "SplineGridding.h"

#include "UndefinedValue.h"

#include <vtkMath.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kalvor {

namespace {

// Takes the squared distance, so the thin-plate case needs no square root: 0.5 * r2 * log(r2)
// equals r^2 log r. For r = 2, r2 is 4 and the result 2.77, while the cubic gives 8. Zero distance
// returns the limit 0, which keeps log(0) out of the sum.
double kernel(int kind, double r2)
{
  if (r2 <= 0.0)
    return 0.0;
  if (kind == 1)
    return r2 * std::sqrt(r2);
  return 0.5 * r2 * std::log(r2); // r^2 log r
}

} // namespace

void SplineGridding::grid(const std::vector<GriddingPoint>& points, double x0, double y0, double dx, double dy, int nx,
                          int ny, const GriddingSettings& settings, const unsigned char* mask,
                          std::vector<double>& values)
{
  // The negated comparisons also reject a NaN spacing.
  if (nx < 1 || ny < 1 || !(dx > 0.0) || !(dy > 0.0))
    throw std::invalid_argument("Spline gridding needs a grid with a positive spacing");
  const int kind = static_cast<int>(settings.at(0, 0)) == 1 ? 1 : 0;
  const double smoothing = std::max(0.0, settings.at(1, 0.0));

  // Coincident points would make the system singular: one point each, z averaged.
  std::map<std::pair<double, double>, std::pair<double, int>> merged;
  for (const auto& p : points) {
    auto& m = merged[{p.x, p.y}];
    m.first += p.z;
    ++m.second;
  }
  const int n = static_cast<int>(merged.size());
  if (n < 3)
    throw std::invalid_argument("Spline gridding needs at least three points that are not on one line");

  // Centred and scaled coordinates keep the system well conditioned.
  double cx = 0.0, cy = 0.0;
  for (const auto& m : merged) {
    cx += m.first.first;
    cy += m.first.second;
  }
  cx /= n;
  cy /= n;
  double scale = 0.0;
  for (const auto& m : merged)
    scale = std::max({scale, std::abs(m.first.first - cx), std::abs(m.first.second - cy)});
  if (!(scale > 0.0))
    scale = 1.0;
  std::vector<double> px(n), py(n), pz(n);
  int k = 0;
  for (const auto& m : merged) {
    px[k] = (m.first.first - cx) / scale;
    py[k] = (m.first.second - cy) / scale;
    pz[k] = m.second.first / m.second.second;
    ++k;
  }

  // The linear trend needs points that span a plane: the points' spread must
  // not collapse onto one line.
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (int a = 0; a < n; ++a) {
    sxx += px[a] * px[a];
    syy += py[a] * py[a];
    sxy += px[a] * py[a];
  }
  // This is the determinant of the points' scatter, compared relative to its size. Points (-1,-1),
  // (0,0), (1,1) give sums of 2 each, so 4 - 4 = 0 and the call throws.
  if (!(sxx * syy - sxy * sxy > 1e-12 * (sxx + syy) * (sxx + syy)))
    throw std::invalid_argument("Spline gridding needs at least three points that are not on one line");

  // The spline's system: kernel values between the points, bordered by the trend.
  const int size = n + 3;
  std::vector<double> storage(static_cast<size_t>(size) * size, 0.0);
  std::vector<double*> rows(size);
  for (int r = 0; r < size; ++r)
    rows[r] = storage.data() + static_cast<size_t>(r) * size;
  for (int r = 0; r < n; ++r) {
    for (int c = r + 1; c < n; ++c) {
      const double v = kernel(kind, (px[r] - px[c]) * (px[r] - px[c]) + (py[r] - py[c]) * (py[r] - py[c]));
      rows[r][c] = rows[c][r] = v;
    }
    rows[r][r] = smoothing;
    const double trend[3] = {1.0, px[r], py[r]};
    for (int t = 0; t < 3; ++t)
      rows[r][n + t] = rows[n + t][r] = trend[t];
  }
  // The last three right-hand sides stay zero: they force the kernel weights to sum to zero, also
  // when multiplied by x or by y, which separates them from the plane.
  std::vector<double> w(size, 0.0);
  std::copy(pz.begin(), pz.end(), w.begin());
  std::vector<int> pivots(size);
  // The factorisation overwrites the matrix and returns 0 when it is singular; the solve then
  // replaces w with the weights.
  if (vtkMath::LUFactorLinearSystem(rows.data(), pivots.data(), size) == 0)
    throw std::runtime_error("Spline gridding could not solve for the spline");
  vtkMath::LUSolveLinearSystem(rows.data(), pivots.data(), w.data(), size);
  // A nearly singular system can pass the factorisation and still yield infinities or NaN.
  if (!std::all_of(w.begin(), w.end(), [](double v) { return std::isfinite(v); }))
    throw std::runtime_error("Spline gridding could not solve for the spline");

  // Nodes the mask excludes keep this undefined value.
  values.assign(static_cast<size_t>(nx) * ny, tilim());
#pragma omp parallel for schedule(static)
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const size_t at = static_cast<size_t>(i) + static_cast<size_t>(j) * nx;
      if (mask && !mask[at])
        continue;
      const double x = (x0 + i * dx - cx) / scale, y = (y0 + j * dy - cy) / scale;
      double v = w[n] + w[n + 1] * x + w[n + 2] * y;
      for (int q = 0; q < n; ++q)
        v += w[q] * kernel(kind, (x - px[q]) * (x - px[q]) + (y - py[q]) * (y - py[q]));
      values[at] = v;
    }
}

} // namespace Kalvor
