// Surface generation time against the number of tracked points, with the
// growth exponent of time over points for two series:
//  - cube size: the horizons that tracking leaves on clean 100 x 100,
//    200 x 200 and 400 x 400 synthetic cubes (four dipping and folded
//    reflectors, all four tracking kinds), five runs, median exponent;
//  - points per trace: a 60 x 60 cube with 14 to 114 noisy surfaces a
//    trace, which break, cross and share points as loose criteria leave
//    them, through the index by trace position and through the plain scan.
// HUX_BENCH_MAX caps the cube size; HUX_BENCH_RUNS sets the run count.

#include "PlaneHorizons.h"

#include "HuxSurfaceGeneration.h"
#include "SyntheticSeismic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Kalvor;

namespace {

struct Run {
  long points = 0;
  double seconds = 0.0;
  std::size_t surfaces = 0;
  int largest = 0;
};

Run timeGeneration(const std::array<QList<HuxHorizon>, 4>& kinds, const PlaneGrid& grid,
                   const HuxSurfGenCriteria& criteria, bool indexed)
{
  HuxHorizonsByKind horizons;
  Run run;
  for (int k = 0; k < 4; ++k) {
    horizons[k] = kinds[std::size_t(k)];
    for (const HuxHorizon& h : horizons[k])
      run.points += h.size();
  }
  std::vector<HuxSurface> out;
  unsigned counter = 0;
  const auto start = std::chrono::steady_clock::now();
  generateSurfacesFromHorizons(horizons, criteria, grid.il, grid.xl, 1, 2, out, counter, indexed);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.surfaces = out.size();
  for (const HuxSurface& s : out)
    run.largest = std::max(run.largest, s.pointCount());
  return run;
}

Run cleanCube(int n)
{
  SyntheticSeismic model;
  model.nInlines = model.nCrosslines = n;
  model.nSamples = 500;
  model.addDefaultModel();
  model.faults.clear();
  PlaneGrid grid;
  grid.il[0] = grid.xl[0] = 1;
  grid.il[1] = grid.xl[1] = n;
  const auto kinds = planeHorizons(grid, int(model.reflectors.size()), [&](int r, int il, int xl) {
    return model.reflectorTime(model.reflectors[std::size_t(r)], il - 1, xl - 1);
  });
  return timeGeneration(kinds, grid, HuxSurfGenCriteria(), true);
}

Run noisyCube(int perTrace, bool indexed)
{
  PlaneGrid grid;
  grid.il[0] = grid.xl[0] = 1;
  grid.il[1] = grid.xl[1] = 60;
  const auto kinds = planeHorizons(grid, perTrace, [](int s, int il, int xl) {
    const unsigned h = unsigned(il) * 73856093u ^ unsigned(xl) * 19349663u ^ unsigned(s) * 83492791u;
    if (h % 17 == 0)
      return std::nan("");
    return std::round(100.0 + 8.0 * s + 5.0 * std::sin(0.31 * il + 0.7 * s) * std::cos(0.23 * xl));
  });
  HuxSurfGenCriteria criteria;
  criteria.maxSurfaces = 1000;
  return timeGeneration(kinds, grid, criteria, indexed);
}

double exponent(const std::vector<Run>& runs)
{
  // Least-squares slope of log time over log points.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Run& r : runs) {
    const double x = std::log(double(r.points)), y = std::log(r.seconds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double m = double(runs.size());
  return (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

} // namespace

int main()
{
  std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come when piped
  const int runCount = std::getenv("HUX_BENCH_RUNS") ? std::max(1, std::atoi(std::getenv("HUX_BENCH_RUNS"))) : 5;
  std::vector<double> sizeExponents;
  for (int run = 0; run < runCount; ++run) {
    std::vector<Run> runs;
    for (int n : {100, 200, 400}) {
      if (std::getenv("HUX_BENCH_MAX") && n > std::atoi(std::getenv("HUX_BENCH_MAX")))
        break;
      runs.push_back(cleanCube(n));
      const Run& r = runs.back();
      std::printf("run %d, %3d x %3d: %8ld tracked points, %7.3f s, %zu surfaces, largest %d points\n", run + 1, n,
                  n, r.points, r.seconds, r.surfaces, r.largest);
    }
    sizeExponents.push_back(exponent(runs));
    std::printf("run %d: growth exponent over cube size %.3f\n", run + 1, sizeExponents.back());
  }

  std::vector<double> indexedExponents, scannedExponents;
  for (int run = 0; run < runCount; ++run) {
    std::vector<Run> indexed, scanned;
    for (int perTrace : {14, 28, 57, 114}) {
      indexed.push_back(noisyCube(perTrace, true));
      scanned.push_back(noisyCube(perTrace, false));
      std::printf("run %d, 60 x 60, %3d surfaces a trace: %8ld points, %zu surfaces; indexed %7.3f s, scan "
                  "%7.3f s\n",
                  run + 1, perTrace, indexed.back().points, indexed.back().surfaces, indexed.back().seconds,
                  scanned.back().seconds);
    }
    indexedExponents.push_back(exponent(indexed));
    scannedExponents.push_back(exponent(scanned));
  }
  std::printf("growth exponent of time over tracked points, median of %d runs:\n", runCount);
  std::printf("  cube size:        %.3f (target at most 1.2)\n", median(sizeExponents));
  std::printf("  points per trace: %.3f indexed, %.3f scan (target at most 1.2)\n", median(indexedExponents),
              median(scannedExponents));
  return 0;
}
