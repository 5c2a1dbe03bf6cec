// Surface generation time against the number of tracked points, on the
// horizons that tracking leaves on clean 100 x 100, 200 x 200 and 400 x 400
// synthetic cubes (four dipping and folded reflectors, all four tracking
// kinds), with the growth exponent of time over points. Runs in seconds.

#include "PlaneHorizons.h"

#include "HuxSurfaceGeneration.h"
#include "SyntheticSeismic.h"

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

Run generate(int n)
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
  HuxHorizonsByKind horizons;
  Run run;
  for (int k = 0; k < 4; ++k) {
    horizons[k] = kinds[std::size_t(k)];
    for (const HuxHorizon& h : horizons[k])
      run.points += h.size();
  }
  HuxSurfGenCriteria criteria;
  std::vector<HuxSurface> out;
  unsigned counter = 0;
  const auto start = std::chrono::steady_clock::now();
  generateSurfacesFromHorizons(horizons, criteria, grid.il, grid.xl, 1, 2, out, counter);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.surfaces = out.size();
  for (const HuxSurface& s : out)
    run.largest = std::max(run.largest, s.pointCount());
  return run;
}

} // namespace

int main()
{
  std::vector<Run> runs;
  for (int n : {100, 200, 400}) {
    if (std::getenv("HUX_BENCH_MAX") && n > std::atoi(std::getenv("HUX_BENCH_MAX")))
      break;
    runs.push_back(generate(n));
    const Run& r = runs.back();
    std::printf("%3d x %3d: %8ld tracked points, %7.3f s, %zu surfaces, largest %d points\n", n, n, r.points,
                r.seconds, r.surfaces, r.largest);
  }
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
  const double exponent = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  std::printf("growth exponent of time over tracked points: %.3f (target at most 1.2)\n", exponent);
  return 0;
}
