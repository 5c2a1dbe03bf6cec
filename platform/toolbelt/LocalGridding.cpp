#include "LocalGridding.h"

#include "UndefinedValue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

struct Neighbour {
  double d2;
  const GriddingPoint* p;
};

// Points bucketed by the node nearest to them (clamped into the grid), so a
// node's search only visits the buckets within its radius.
class Buckets {
public:
  Buckets(const std::vector<GriddingPoint>& points, double x0, double y0, double dx, double dy, int nx, int ny)
    : nx_(nx), ny_(ny), cells_(static_cast<size_t>(nx) * ny)
  {
    for (const auto& p : points) {
      const int i = std::clamp(static_cast<int>(std::lround((p.x - x0) / dx)), 0, nx - 1);
      const int j = std::clamp(static_cast<int>(std::lround((p.y - y0) / dy)), 0, ny - 1);
      cells_[static_cast<size_t>(i) + static_cast<size_t>(j) * nx].push_back(&p);
    }
  }

  void collect(int i, int j, int ri, int rj, double x, double y, double r2, std::vector<Neighbour>& out) const
  {
    out.clear();
    for (int jj = std::max(0, j - rj); jj <= std::min(ny_ - 1, j + rj); ++jj)
      for (int ii = std::max(0, i - ri); ii <= std::min(nx_ - 1, i + ri); ++ii)
        for (const GriddingPoint* p : cells_[static_cast<size_t>(ii) + static_cast<size_t>(jj) * nx_]) {
          const double d2 = (p->x - x) * (p->x - x) + (p->y - y) * (p->y - y);
          if (d2 <= r2)
            out.push_back({d2, p});
        }
  }

private:
  int nx_, ny_;
  std::vector<std::vector<const GriddingPoint*>> cells_;
};

double inverseDistance(const std::vector<Neighbour>& near, double power)
{
  double sw = 0.0, swz = 0.0;
  for (const auto& n : near) {
    const double w = 1.0 / std::pow(n.d2, power / 2.0);
    sw += w;
    swz += w * n.p->z;
  }
  return swz / sw;
}

// How far a plane through the neighbours may be carried to the node: 1 where
// it is read within their spread, 0 for fewer than three or points nearly on
// a line, and falling from 1 to 0 as the node lies 1.5 to 3 standard
// deviations of their spread from their centre, in each direction of it (the
// rim of points spread evenly over a disc lies at 2). Judged on the points
// alone, not their weights.
double planeTrust(const std::vector<Neighbour>& near, double x, double y, double scale)
{
  if (near.size() < 3)
    return 0.0;
  double cx = 0.0, cy = 0.0;
  for (const auto& n : near) {
    cx += (n.p->x - x) / scale;
    cy += (n.p->y - y) / scale;
  }
  cx /= near.size();
  cy /= near.size();
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (const auto& n : near) {
    const double u = (n.p->x - x) / scale - cx, v = (n.p->y - y) / scale - cy;
    sxx += u * u;
    syy += v * v;
    sxy += u * v;
  }
  sxx /= near.size();
  syy /= near.size();
  sxy /= near.size();
  const double mean = 0.5 * (sxx + syy);
  const double half = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
  const double wide = mean + half, narrow = mean - half;
  // Across a line of points (spread across under a tenth of the spread
  // along) the plane's tilt is guesswork.
  if (!(wide > 0.0) || narrow < 0.01 * wide)
    return 0.0;
  // The node (at the origin) seen from the centre, in standard deviations.
  const double det = sxx * syy - sxy * sxy;
  const double m2 = (syy * cx * cx - 2.0 * sxy * cx * cy + sxx * cy * cy) / det;
  const double m = std::sqrt(std::max(0.0, m2));
  constexpr double Inside = 1.5, Beyond = 3.0;
  return m <= Inside ? 1.0 : m >= Beyond ? 0.0 : (Beyond - m) / (Beyond - Inside);
}

// Weighted least-squares plane through the neighbours, read at the node;
// false when they lie on a line.
bool localPlane(const std::vector<Neighbour>& near, double x, double y, double power, double scale, double& value)
{
  double a[3][3] = {}, b[3] = {};
  for (const auto& n : near) {
    const double w = 1.0 / std::pow(n.d2, power / 2.0);
    const double u[3] = {1.0, (n.p->x - x) / scale, (n.p->y - y) / scale};
    for (int r = 0; r < 3; ++r) {
      b[r] += w * u[r] * n.p->z;
      for (int c = 0; c < 3; ++c)
        a[r][c] += w * u[r] * u[c];
    }
  }
  // Cramer's rule on the 3 x 3 normal equations.
  auto det3 = [](const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double det = det3(a);
  if (!(std::abs(det) > 1e-12 * std::abs(a[0][0] * a[1][1] * a[2][2])))
    return false;
  double a0[3][3];
  for (int r = 0; r < 3; ++r) {
    a0[r][0] = b[r];
    a0[r][1] = a[r][1];
    a0[r][2] = a[r][2];
  }
  value = det3(a0) / det;
  return std::isfinite(value);
}

// The plane where the neighbours carry it, inverse distance where they do
// not, and a blend of both between; never beyond the neighbours' values by
// more than half their range (a plane tilted by a few close points).
double planeOrInverseDistance(const std::vector<Neighbour>& near, double x, double y, double power, double scale)
{
  const double idw = inverseDistance(near, power);
  const double trust = planeTrust(near, x, y, scale);
  double plane = 0.0;
  if (!(trust > 0.0) || !localPlane(near, x, y, power, scale, plane))
    return idw;
  double low = near.front().p->z, high = low;
  for (const auto& n : near) {
    low = std::min(low, n.p->z);
    high = std::max(high, n.p->z);
  }
  const double margin = 0.5 * (high - low);
  if (plane < low - margin || plane > high + margin)
    return idw;
  return trust * plane + (1.0 - trust) * idw;
}

void smooth(std::vector<double>& values, int nx, int ny, int halfWidth, int passes)
{
  std::vector<double> next(values.size());
  for (int pass = 0; pass < passes; ++pass) {
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const size_t k = static_cast<size_t>(i) + static_cast<size_t>(j) * nx;
        next[k] = values[k];
        if (isUndefined(values[k]))
          continue;
        double sum = 0.0;
        int count = 0;
        for (int jj = std::max(0, j - halfWidth); jj <= std::min(ny - 1, j + halfWidth); ++jj)
          for (int ii = std::max(0, i - halfWidth); ii <= std::min(nx - 1, i + halfWidth); ++ii) {
            const double v = values[static_cast<size_t>(ii) + static_cast<size_t>(jj) * nx];
            if (!isUndefined(v)) {
              sum += v;
              ++count;
            }
          }
        next[k] = sum / count;
      }
    values.swap(next);
  }
}

} // namespace

void LocalGridding::grid(const std::vector<GriddingPoint>& points, double x0, double y0, double dx, double dy, int nx,
                         int ny, const GriddingSettings& settings, const unsigned char* mask,
                         std::vector<double>& values)
{
  if (points.empty())
    throw std::invalid_argument("Local gridding needs at least one point");
  if (nx < 1 || ny < 1 || !(dx > 0.0) || !(dy > 0.0))
    throw std::invalid_argument("Local gridding needs a grid with a positive spacing");
  const int method = static_cast<int>(settings.at(0, 0));
  const int minPoints = std::max(1, static_cast<int>(settings.at(1, 1)));
  const int maxPoints = std::max(minPoints, static_cast<int>(settings.at(2, 16)));
  const double radius = std::max(1.0, settings.at(3, 5));
  const double maxRadius = std::max(radius, settings.at(4, radius));
  const double power = settings.at(5, 2.0);
  const int passes = std::max(0, static_cast<int>(settings.at(6, 0)));
  const bool extrapolate = settings.at(7, 0) != 0.0;
  const int halfWidth = std::max(1, static_cast<int>(settings.at(8, 1)));

  values.assign(static_cast<size_t>(nx) * ny, tilim());
  const Buckets buckets(points, x0, y0, dx, dy, nx, ny);
  const double cell = std::max(dx, dy);
  // Coincidence is judged against the spacing, not absolute coordinates.
  const double tiny2 = 1e-18 * cell * cell;

#pragma omp parallel for schedule(dynamic, 4)
  for (int j = 0; j < ny; ++j) {
    std::vector<Neighbour> near;
    for (int i = 0; i < nx; ++i) {
      const size_t k = static_cast<size_t>(i) + static_cast<size_t>(j) * nx;
      if (mask && !mask[k])
        continue;
      const double x = x0 + i * dx, y = y0 + j * dy;
      double r = radius;
      for (;;) {
        const double rw = r * cell;
        buckets.collect(i, j, static_cast<int>(std::ceil(rw / dx)), static_cast<int>(std::ceil(rw / dy)), x, y,
                        rw * rw, near);
        if (static_cast<int>(near.size()) >= minPoints || r >= maxRadius)
          break;
        r = std::min(maxRadius, r + 1.0);
      }
      if (static_cast<int>(near.size()) < minPoints) {
        if (!extrapolate)
          continue;
        near.clear();
        for (const auto& p : points)
          near.push_back({(p.x - x) * (p.x - x) + (p.y - y) * (p.y - y), &p});
      }
      if (static_cast<int>(near.size()) > maxPoints) {
        std::nth_element(near.begin(), near.begin() + maxPoints, near.end(),
                         [](const Neighbour& a, const Neighbour& b) { return a.d2 < b.d2; });
        near.resize(static_cast<size_t>(maxPoints));
      }
      double sum = 0.0;
      int hits = 0;
      for (const auto& n : near)
        if (n.d2 <= tiny2) {
          sum += n.p->z;
          ++hits;
        }
      if (hits > 0) {
        values[k] = sum / hits;
        continue;
      }
      values[k] = method == 1 ? planeOrInverseDistance(near, x, y, power, cell) : inverseDistance(near, power);
    }
  }
  if (passes > 0)
    smooth(values, nx, ny, halfWidth, passes);
}

} // namespace Kalvor
