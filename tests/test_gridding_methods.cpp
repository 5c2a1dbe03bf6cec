// The three gridding methods of the utility library on scattered samples of
// a known surface, their masks, settings and refusals.
#include "GaussianScatter.h"
#include "LocalGridding.h"
#include "MBA.h"
#include "SplineGridding.h"
#include "UndefinedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    {"local plane", [&] { return local(1); }, ScipyLinearRms},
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
  // Carried far beyond three points, the plane gives way to inverse distance
  // (the plane itself would say 10 + 5 * 18 + 4 * 25 = 200 there).
  std::vector<double> v;
  LocalGridding::grid(points, 0, 0, 2, 5, 10, 6, {{1, 3, 8, 1, 1, 2.0, 0, 1, 1}}, nullptr, v);
  double sw = 0.0, swz = 0.0;
  for (const auto& p : points) {
    const double w = 1.0 / ((18.0 - p.x) * (18.0 - p.x) + (25.0 - p.y) * (25.0 - p.y));
    sw += w;
    swz += w * p.z;
  }
  EXPECT_NEAR(v[9 + 5 * 10], swz / sw, 1e-9);

  EXPECT_THROW(LocalGridding::grid({}, 0, 0, 1, 1, 3, 3, {}, nullptr, v), std::invalid_argument);
  EXPECT_THROW(LocalGridding::grid(points, 0, 0, 0, 1, 3, 3, {}, nullptr, v), std::invalid_argument);
}

namespace {

// A saddle crossed by a ridge at map coordinates, sampled the way surveys
// are: dense clusters, one straight line of picks, a few scattered points,
// and a hole with none. scripts/gridding_accuracy.py draws the same samples
// and prints scipy's RMS on them.
namespace SaddleRidge {

constexpr double X0 = 419680.46, Y0 = 6722924.21, W = 1000.0, H = 800.0;
constexpr int Nx = 51, Ny = 41;
constexpr double Dx = W / (Nx - 1), Dy = H / (Ny - 1);
constexpr double HoleX = X0 + 620.0, HoleY = Y0 + 430.0, HoleR = 170.0;

double truth(double x, double y)
{
  const double u = (x - X0) / W - 0.5, v = (y - Y0) / H - 0.5;
  const double saddle = 215.0 + 160.0 * (u * u - v * v);
  const double across = (v + 0.2 - 0.4 * (u + 0.5)) / 0.07; // distance from the ridge's crest
  return saddle + 30.0 * std::exp(-across * across);
}

bool inHole(double x, double y) { return std::hypot(x - HoleX, y - HoleY) < HoleR; }

std::vector<GriddingPoint> samples()
{
  std::vector<GriddingPoint> points;
  std::uint64_t state = 1729;
  auto add = [&](double x, double y) {
    if (x >= X0 && x <= X0 + W && y >= Y0 && y <= Y0 + H && !inHole(x, y))
      points.push_back({x, y, truth(x, y)});
  };
  // Clusters: normal spreads of 35 m around eight centres (Box-Muller).
  const double centres[8][2] = {{120, 110}, {430, 90},  {820, 160}, {150, 520},
                                {380, 700}, {900, 680}, {300, 330}, {930, 420}};
  for (const auto& c : centres)
    for (int k = 0; k < 45; ++k) {
      const double r = 35.0 * std::sqrt(-2.0 * std::log(1.0 - G::uniform(state)));
      const double a = 2.0 * M_PI * G::uniform(state);
      add(X0 + c[0] + r * std::cos(a), Y0 + c[1] + r * std::sin(a));
    }
  // One straight line of picks, 12 m apart.
  for (int k = 0; k < 60; ++k)
    add(X0 + 40.0 + k * 12.0 * 0.96, Y0 + 250.0 + k * 12.0 * 0.28);
  // Scattered points.
  for (int k = 0; k < 70; ++k) {
    const double x = X0 + G::uniform(state) * W; // x drawn first, as the script does
    add(x, Y0 + G::uniform(state) * H);
  }
  return points;
}

struct Errors {
  double rms = 0.0, worst = 0.0;
  int defined = 0, over30 = 0;
};

Errors errors(const std::vector<double>& values)
{
  Errors e;
  double sum = 0.0;
  for (int j = 0; j < Ny; ++j)
    for (int i = 0; i < Nx; ++i) {
      const double v = values[static_cast<size_t>(i + j * Nx)];
      if (isUndefined(v))
        continue;
      const double d = std::abs(v - truth(X0 + i * Dx, Y0 + j * Dy));
      sum += d * d;
      e.worst = std::max(e.worst, d);
      e.over30 += d > 30.0;
      ++e.defined;
    }
  e.rms = e.defined ? std::sqrt(sum / e.defined) : 0.0;
  return e;
}

} // namespace SaddleRidge

} // namespace

TEST(LocalGridding, ThePlaneIsNeverWorseThanInverseDistanceOnClustersALineAndAHole)
{
  namespace S = SaddleRidge;
  const auto points = S::samples();
  double low = 1e300, high = -1e300;
  for (const auto& p : points) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  }
  std::printf("%zu samples, data %.1f to %.1f\n", points.size(), low, high);
  // The dialog's defaults, then more points, a tight search and extrapolation.
  const struct {
    const char* name;
    std::vector<double> settings; // after the method
  } cases[] = {
      {"defaults", {3, 12, 8, 40, 2.0, 0, 0, 1}},
      {"many points", {6, 24, 8, 40, 2.0, 0, 0, 1}},
      {"few points, power 3", {3, 6, 4, 40, 3.0, 0, 0, 1}},
      {"tight search, extrapolated", {3, 12, 2, 2, 2.0, 0, 1, 1}},
  };
  std::printf("%-28s %-16s %8s %8s %6s %7s\n", "settings", "method", "RMS", "worst", ">30", "defined");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    S::Errors e[2];
    for (int method : {0, 1}) {
      GriddingSettings settings;
      settings.values = c.settings;
      settings.values.insert(settings.values.begin(), double(method));
      std::vector<double> v;
      LocalGridding::grid(points, S::X0, S::Y0, S::Dx, S::Dy, S::Nx, S::Ny, settings, nullptr, v);
      ASSERT_EQ(v.size(), static_cast<size_t>(S::Nx * S::Ny));
      e[method] = S::errors(v);
      std::printf("%-28s %-16s %8.3f %8.2f %6d %7d\n", c.name, method ? "local plane" : "inverse distance",
                  e[method].rms, e[method].worst, e[method].over30, e[method].defined);
    }
    EXPECT_EQ(e[1].defined, e[0].defined) << "the method does not change which nodes are defined";
    EXPECT_GT(e[0].defined, S::Nx * S::Ny / 2);
    EXPECT_LE(e[1].rms, e[0].rms);
    // No node far off where inverse distance stays near (a plane carried out
    // of a few close points once gave 41 for 263).
    EXPECT_LE(e[1].worst, 1.25 * e[0].worst);
  }
}

TEST(LocalGridding, ThePlaneHoldsInsideItsPointsAndGivesWayAlongALineAndBeyond)
{
  auto plane = [](double x, double y) { return 120.0 + 0.8 * x - 0.3 * y; };
  // A 7 x 7 block of jittered points on lines 0..60 by 10, a plane of times.
  std::vector<GriddingPoint> block;
  std::uint64_t state = 99;
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b) {
      const double x = 10.0 * a + 4.0 * (G::uniform(state) - 0.5), y = 10.0 * b + 4.0 * (G::uniform(state) - 0.5);
      block.push_back({x, y, plane(x, y)});
    }
  // Points on one straight line, z rising along it and varying across the
  // world, but only one line of them.
  std::vector<GriddingPoint> line;
  for (int k = 0; k < 12; ++k)
    line.push_back({5.0 * k, 2.0 * k, plane(5.0 * k, 2.0 * k)});
  auto idw = [](const std::vector<GriddingPoint>& points, double x, double y, int count, double power) {
    std::vector<std::pair<double, double>> byDistance; // d2, z
    for (const auto& p : points)
      byDistance.push_back({(p.x - x) * (p.x - x) + (p.y - y) * (p.y - y), p.z});
    std::sort(byDistance.begin(), byDistance.end());
    double sw = 0.0, swz = 0.0;
    for (int k = 0; k < count && k < int(byDistance.size()); ++k) {
      const double w = 1.0 / std::pow(byDistance[k].first, power / 2.0);
      sw += w;
      swz += w * byDistance[k].second;
    }
    return swz / sw;
  };
  const struct {
    const char* name;
    const std::vector<GriddingPoint>* points;
    double x, y; // the node (a grid of one node there)
    bool plane;  // the plane's value, else inverse distance of the 12 nearest
  } cases[] = {
      {"inside the block", &block, 31.0, 27.0, true},
      {"between other points of the block", &block, 47.0, 13.0, true},
      {"far beyond the block", &block, 300.0, 280.0, false},
      {"beside the line", &line, 20.0, 30.0, false},
      {"on the line between picks", &line, 12.5, 5.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> v;
    LocalGridding::grid(*c.points, c.x, c.y, 1.0, 1.0, 1, 1, {{1, 3, 12, 1000, 1000, 2.0, 0, 0, 1}}, nullptr, v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0], c.plane ? plane(c.x, c.y) : idw(*c.points, c.x, c.y, 12, 2.0), 1e-6);
  }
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
