#pragma once
// A known smooth surface (two Gaussian bumps) over a 200 x 200 node grid with
// unequal x and y steps, and 2 000 scattered samples of it: the four corners
// and 1 996 points from a splitmix64 stream, so scripts/gridding_accuracy.py
// draws exactly the same points.

#include "GriddingSettings.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace GaussianScatter {

constexpr int Nodes = 200;
constexpr double X0 = 5000.0, Y0 = 3000.0, Dx = 10.0, Dy = 7.5;
constexpr int Samples = 2000;

inline double surface(double x, double y)
{
  auto bump = [](double x_, double y_, double cx, double cy, double s, double a) {
    return a * std::exp(-((x_ - cx) * (x_ - cx) + (y_ - cy) * (y_ - cy)) / (2.0 * s * s));
  };
  return 1500.0 + bump(x, y, 5600.0, 3600.0, 350.0, 120.0) + bump(x, y, 6300.0, 4000.0, 250.0, -80.0);
}

inline double uniform(std::uint64_t& state)
{
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0; // [0, 1)
}

inline std::vector<Kalvor::GriddingPoint> samples()
{
  const double w = (Nodes - 1) * Dx, h = (Nodes - 1) * Dy;
  std::vector<Kalvor::GriddingPoint> points;
  for (double cx : {0.0, 1.0})
    for (double cy : {0.0, 1.0})
      points.push_back({X0 + cx * w, Y0 + cy * h, surface(X0 + cx * w, Y0 + cy * h)});
  std::uint64_t state = 20240611;
  while (static_cast<int>(points.size()) < Samples) {
    const double x = X0 + uniform(state) * w;
    const double y = Y0 + uniform(state) * h;
    points.push_back({x, y, surface(x, y)});
  }
  return points;
}

// RMS of values (index i + j*Nodes) against the surface; *undefined counts
// nodes that are not finite numbers or hold the undefined value.
template <class IsUndefined>
double rms(const std::vector<double>& values, int* undefined, IsUndefined isUndefined)
{
  double sum = 0.0;
  int count = 0;
  *undefined = 0;
  for (int j = 0; j < Nodes; ++j)
    for (int i = 0; i < Nodes; ++i) {
      const double v = values[static_cast<size_t>(i + j * Nodes)];
      if (!std::isfinite(v) || isUndefined(v)) {
        ++*undefined;
        continue;
      }
      const double e = v - surface(X0 + i * Dx, Y0 + j * Dy);
      sum += e * e;
      ++count;
    }
  return count ? std::sqrt(sum / count) : NAN;
}

} // namespace GaussianScatter
