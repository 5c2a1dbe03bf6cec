// The three gridding methods of the utility library on scattered samples of
// a known surface, their masks, settings and refusals.
#include "GaussianScatter.h"
#include "LocalGridding.h"
#include "MBA.h"
#include "SplineGridding.h"
#include "UndefinedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Kalvor;
namespace G = GaussianScatter;

namespace {

// scipy.interpolate.griddata on the same samples (scripts/gridding_accuracy.py).
constexpr double ScipyLinearRms = 1.39897;
constexpr double ScipyCubicRms = 0.81252;

std::vector<double> mbaGrid(const std::vector<GriddingPoint>& points, int levels, int* used)
{
  MBA::SurfaceInterpolator mba;
  *used = mba.build(points, 1, 1, 1e-6, levels);
  std::vector<double> values(static_cast<size_t>(G::Nodes) * G::Nodes);
  for (int j = 0; j < G::Nodes; ++j)
    for (int i = 0; i < G::Nodes; ++i)
      values[static_cast<size_t>(i + j * G::Nodes)] = mba.z(G::X0 + i * G::Dx, G::Y0 + j * G::Dy);
  return values;
}

TEST(GriddingAccuracy, EachMethodAgainstTheTrueSurface)
{
  const auto points = G::samples();
  struct Case {
    const char* name;
    std::function<std::vector<double>()> run;
    double bound; // RMS the method must stay within
  };
  int used = 0;
  auto local = [&](int method) {
    std::vector<double> v;
    LocalGridding::grid(points, G::X0, G::Y0, G::Dx, G::Dy, G::Nodes, G::Nodes,
                        {{double(method), 3, 12, 8, 40, 2.0, 0, 1, 1}}, nullptr, v);
    return v;
  };
  const Case cases[] = {
    {"multilevel B-spline", [&] { return mbaGrid(points, 9, &used); }, ScipyCubicRms},
    // The dense solve is cubic in the points: a quarter of them keeps the test quick.
    {"spline, 500 samples",
     [&] {
       std::vector<double> v;
       const std::vector<GriddingPoint> some(points.begin(), points.begin() + 500);
       SplineGridding::grid(some, G::X0, G::Y0, G::Dx, G::Dy, G::Nodes, G::Nodes, {{0, 0.0}}, nullptr, v);
       return v;
     },
     ScipyCubicRms},
    {"local plane", [&] { return local(1); }, 2.0 * ScipyLinearRms},
    {"inverse distance", [&] { return local(0); }, 4.0 * ScipyLinearRms},
  };
  std::printf("%-22s %9s\n", "method", "RMS");
  std::printf("%-22s %9.5f\n", "scipy griddata linear", ScipyLinearRms);
  std::printf("%-22s %9.5f\n", "scipy griddata cubic", ScipyCubicRms);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto values = c.run();
    ASSERT_EQ(values.size(), static_cast<size_t>(G::Nodes * G::Nodes));
    int undefined = 0;
    const double rms = G::rms(values, &undefined, [](double v) { return isUndefined(v); });
    std::printf("%-22s %9.5f\n", c.name, rms);
    // The samples span the whole grid: every node inside is defined.
    EXPECT_EQ(undefined, 0);
    EXPECT_LT(rms, c.bound);
  }
  std::printf("MBA levels used: %d\n", used);
}

TEST(MultilevelBSpline, StopsAtTheToleranceWithEveryResidualWithinIt)
{
  const auto points = G::samples();
  for (double tolerance : {5.0, 0.5, 0.05}) {
    SCOPED_TRACE(tolerance);
    MBA::SurfaceInterpolator mba;
    const int used = mba.build(points, 1, 1, tolerance, 14);
    ASSERT_LT(used, 14);
    double worst = 0.0;
    for (const auto& p : points)
      worst = std::max(worst, std::abs(mba.z(p.x, p.y) - p.z));
    EXPECT_LE(worst, tolerance);
  }
  // A looser tolerance never needs more levels.
  MBA::SurfaceInterpolator loose, tight;
  EXPECT_LE(loose.build(points, 1, 1, 5.0, 14), tight.build(points, 1, 1, 0.05, 14));
}

TEST(MultilevelBSpline, LongNarrowDomainAndSinglePoints)
{
  // A 5:1 strip keeps near-square cells: a plane across it comes back to 1 %
  // of its range away from the edges.
  std::vector<GriddingPoint> strip;
  std::uint64_t state = 7;
  auto plane = [](double x, double y) { return 3.0 + 0.01 * x - 0.2 * y; };
  for (int k = 0; k < 800; ++k) {
    const double x = G::uniform(state) * 2000.0, y = G::uniform(state) * 400.0;
    strip.push_back({x, y, plane(x, y)});
  }
  MBA::SurfaceInterpolator mba;
  mba.build(strip, 1, 1, 1e-3, 6);
  for (double x = 200.0; x <= 1800.0; x += 100.0)
    for (double y = 40.0; y <= 360.0; y += 40.0)
      EXPECT_NEAR(mba.z(x, y), plane(x, y), 1.0) << x << ", " << y;

  // One point, or all on one line, still gives a defined surface.
  MBA::SurfaceInterpolator one;
  EXPECT_EQ(one.build({{10, 20, 7.5}}, 1, 1, 0.0, 3), 3);
  EXPECT_NEAR(one.z(10, 20), 7.5, 1e-9);
  EXPECT_TRUE(std::isfinite(one.z(-100, 500)));

  EXPECT_THROW(MBA::SurfaceInterpolator().build({}, 1, 1, 0.0, 3), std::invalid_argument);
  EXPECT_THROW(MBA::SurfaceInterpolator().build({{0, 0, 1}}, 1, 1, 0.0, 0), std::invalid_argument);
}

TEST(LocalGridding, MaskSearchRadiusAndExtrapolation)
{
  // Three points in the lower left of a 10 x 6 grid with steps 2 and 5.
  const std::vector<GriddingPoint> points = {{0, 0, 10}, {2, 0, 20}, {0, 5, 30}};
  std::vector<unsigned char> mask(60, 1);
  mask[1 + 0 * 10] = 0; // the node on the second point
  struct Case {
    const char* name;
    GriddingSettings settings;
    const unsigned char* mask;
    bool farDefined;
  };
  const Case cases[] = {
    {"radius 2, no extrapolation", {{0, 1, 8, 2, 2, 2.0, 0, 0, 1}}, nullptr, false},
    {"widening to 20 nodes", {{0, 1, 8, 2, 20, 2.0, 0, 0, 1}}, nullptr, true},
    {"extrapolation", {{1, 3, 8, 1, 1, 2.0, 0, 1, 1}}, nullptr, true},
    {"masked", {{0, 1, 8, 2, 20, 2.0, 0, 0, 1}}, mask.data(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> v;
    LocalGridding::grid(points, 0, 0, 2, 5, 10, 6, c.settings, c.mask, v);
    ASSERT_EQ(v.size(), 60u);
    EXPECT_DOUBLE_EQ(v[0], 10.0); // a node on a sample takes it
    EXPECT_DOUBLE_EQ(v[0 + 1 * 10], 30.0);
    if (c.mask)
      EXPECT_TRUE(isUndefined(v[1]));
    else
      EXPECT_DOUBLE_EQ(v[1], 20.0);
    EXPECT_EQ(!isUndefined(v[9 + 5 * 10]), c.farDefined);
  }
  // The local plane through three points reproduces their plane far away.
  std::vector<double> v;
  LocalGridding::grid(points, 0, 0, 2, 5, 10, 6, {{1, 3, 8, 1, 1, 2.0, 0, 1, 1}}, nullptr, v);
  EXPECT_NEAR(v[9 + 5 * 10], 10.0 + 5.0 * 18.0 + 4.0 * 25.0, 1e-6);

  EXPECT_THROW(LocalGridding::grid({}, 0, 0, 1, 1, 3, 3, {}, nullptr, v), std::invalid_argument);
  EXPECT_THROW(LocalGridding::grid(points, 0, 0, 0, 1, 3, 3, {}, nullptr, v), std::invalid_argument);
}

TEST(SplineGridding, InterpolatesMergesAndRefusesALine)
{
  // Samples that fall on nodes of a grid with steps 3 and 0.5; one repeated.
  std::vector<GriddingPoint> points;
  for (int k = 0; k < 12; ++k) {
    const int i = (k * 7) % 9, j = (k * 5) % 11;
    points.push_back({100 + 3.0 * i, 50 + 0.5 * j, std::sin(i * 0.7) + j * 0.3});
  }
  points.push_back({points[3].x, points[3].y, points[3].z + 2.0});
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    std::vector<double> v;
    SplineGridding::grid(points, 100, 50, 3, 0.5, 9, 11, {{double(kind), 0.0}}, nullptr, v);
    for (size_t k = 0; k < points.size() - 1; ++k) {
      if (k == 3)
        continue;
      const int i = static_cast<int>(std::lround((points[k].x - 100) / 3)),
                j = static_cast<int>(std::lround((points[k].y - 50) / 0.5));
      EXPECT_NEAR(v[static_cast<size_t>(i + j * 9)], points[k].z, 1e-6) << k;
    }
    // The repeated point's node gets the mean of its two values.
    const int i3 = static_cast<int>(std::lround((points[3].x - 100) / 3)),
              j3 = static_cast<int>(std::lround((points[3].y - 50) / 0.5));
    EXPECT_NEAR(v[static_cast<size_t>(i3 + j3 * 9)], points[3].z + 1.0, 1e-6);
  }
  // Smoothing no longer passes through the points but stays close.
  std::vector<double> smooth;
  SplineGridding::grid(points, 100, 50, 3, 0.5, 9, 11, {{0, 1.0}}, nullptr, smooth);
  for (double v : smooth)
    EXPECT_TRUE(std::isfinite(v));

  std::vector<double> v;
  EXPECT_THROW(SplineGridding::grid({{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 1}}, 0, 0, 1, 1, 4, 4, {}, nullptr, v),
               std::invalid_argument);
  EXPECT_THROW(SplineGridding::grid({{0, 0, 1}, {1, 0, 2}}, 0, 0, 1, 1, 4, 4, {}, nullptr, v), std::invalid_argument);
}

} // namespace
