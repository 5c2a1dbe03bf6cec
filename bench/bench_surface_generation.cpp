// Surface generation time against the number of tracked points, with the
// growth exponent of time over points for two series:
//  - cube size: the horizons that tracking leaves on clean 100 x 100,
//    200 x 200 and 400 x 400 synthetic cubes (four dipping and folded
//    reflectors, all four tracking kinds), five runs, median exponent;
//  - points per trace: a 60 x 60 cube with 14 to 114 noisy surfaces a
//    trace, which break, cross and share points as loose criteria leave
//    them, through the index by trace position and through the plain scan.
// HUX_BENCH_MAX caps the cube size, HUX_BENCH_TRACE_MIN and _MAX bound the
// surfaces a trace (counting the instructions or cache misses of each size alone); HUX_BENCH_RUNS sets the run count;
// HUX_BENCH_SERIES=size or trace runs one series alone; HUX_BENCH_SCAN=0
// leaves out the plain scan (the slowest part, only a reference);
// HUX_BENCH_DUMP=file writes one line per surface made (name, deltas, snap
// mode, point count and a checksum of every point's position, time,
// amplitude, type and connection count) and per kind the horizons left, to
// compare two builds' results.

#include "PlaneHorizons.h"

#include "HuxSurfaceGeneration.h"
#include "SyntheticSeismic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace Kalvor;

namespace {

struct Run {
  long points = 0;
  double seconds = 0.0; // wall clock
  double cpu = 0.0;     // this thread's processor time: without the waits for a core on a loaded machine
  std::size_t surfaces = 0;
  int largest = 0;
};

double threadCpuSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// FNV-1a over the bytes of the values.
struct Checksum {
  std::uint64_t value = 1469598103934665603ull;
  template <typename T> void add(T v)
  {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes)
      value = (value ^ b) * 1099511628211ull;
  }
  void add(const HuxPoint& p)
  {
    add(p.iline());
    add(p.crossline());
    add(p.time());
    add(p.amplitude());
    add(p.type());
    add(p.connections());
  }
};

void dump(const char* label, const std::vector<HuxSurface>& out, HuxHorizonsByKind& horizons)
{
  static FILE* file = std::getenv("HUX_BENCH_DUMP") ? std::fopen(std::getenv("HUX_BENCH_DUMP"), "w") : nullptr;
  if (!file)
    return;
  for (const HuxSurface& s : out) {
    // In point order (the stored row), then in no order: positions and times, and those with connection counts.
    Checksum sum;
    std::uint64_t positions = 0, counted = 0;
    for (const HuxPoint& p : s.points()) {
      sum.add(p);
      Checksum one;
      one.add(p.iline());
      one.add(p.crossline());
      one.add(p.time());
      positions += one.value;
      one.add(p.connections());
      counted += one.value;
    }
    std::fprintf(file, "%s %s %d %d %d %d rows %016llx points %016llx with connections %016llx\n", label,
                 s.name().c_str(), s.deltaInline, s.deltaCrossline, s.snapMode, s.pointCount(),
                 static_cast<unsigned long long>(sum.value), static_cast<unsigned long long>(positions),
                 static_cast<unsigned long long>(counted));
  }
  for (int k = 0; k < 4; ++k) {
    Checksum sum;
    for (const HuxHorizon& h : horizons[k])
      for (const HuxPoint& p : h.points())
        sum.add(p);
    std::fprintf(file, "%s horizons left of kind %d: %d %016llx\n", label, k, int(horizons[k].size()),
                 static_cast<unsigned long long>(sum.value));
  }
  std::fflush(file);
}

Run timeGeneration(const std::array<QList<HuxHorizon>, 4>& kinds, const PlaneGrid& grid,
                   const HuxSurfGenCriteria& criteria, bool indexed, const std::string& label)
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
  const double cpuStart = threadCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  generateSurfacesFromHorizons(horizons, criteria, grid.il, grid.xl, 1, 2, out, counter, indexed);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpu = threadCpuSeconds() - cpuStart;
  run.surfaces = out.size();
  for (const HuxSurface& s : out)
    run.largest = std::max(run.largest, s.pointCount());
  dump((label + (indexed ? " indexed" : " scan")).c_str(), out, horizons);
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
  return timeGeneration(kinds, grid, HuxSurfGenCriteria(), true, "clean " + std::to_string(n));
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
  return timeGeneration(kinds, grid, criteria, indexed, "noisy " + std::to_string(perTrace));
}

double exponent(const std::vector<Run>& runs, bool cpu = false)
{
  // Least-squares slope of log time over log points.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Run& r : runs) {
    const double x = std::log(double(r.points)), y = std::log(cpu ? r.cpu : r.seconds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double m = double(runs.size());
  return (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

// The first three fields of /proc/loadavg.
std::string loadAverage()
{
  char text[64] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(text, sizeof text, f))
      text[0] = 0;
    std::fclose(f);
  }
  std::string s(text);
  std::size_t end = 0;
  for (int field = 0; field < 3 && end != std::string::npos; ++field)
    end = s.find(' ', end + (field ? 1 : 0));
  return s.substr(0, end);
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
  const char* series = std::getenv("HUX_BENCH_SERIES");
  const bool sizeSeries = !series || std::strcmp(series, "trace") != 0;
  const bool traceSeries = !series || std::strcmp(series, "size") != 0;
  const bool withScan = !std::getenv("HUX_BENCH_SCAN") || std::atoi(std::getenv("HUX_BENCH_SCAN")) != 0;
  // Exponents over wall time and over processor time.
  std::vector<double> sizeWall, sizeCpu;
  std::vector<Run> sizeFastest, traceFastest; // per size, the fastest of the runs: the least disturbed by load
  auto keepFastest = [](std::vector<Run>& fastest, std::size_t at, const Run& r) {
    if (fastest.size() <= at)
      fastest.push_back(r);
    else if (r.seconds < fastest[at].seconds)
      fastest[at] = r;
  };
  for (int run = 0; sizeSeries && run < runCount; ++run) {
    std::vector<Run> runs;
    for (int n : {100, 200, 400}) {
      if (std::getenv("HUX_BENCH_MAX") && n > std::atoi(std::getenv("HUX_BENCH_MAX")))
        break;
      runs.push_back(cleanCube(n));
      const Run& r = runs.back();
      keepFastest(sizeFastest, runs.size() - 1, r);
      std::printf("run %d, %3d x %3d: %8ld tracked points, %7.3f s (processor %7.3f s), %zu surfaces, largest %d "
                  "points\n",
                  run + 1, n, n, r.points, r.seconds, r.cpu, r.surfaces, r.largest);
    }
    sizeWall.push_back(exponent(runs));
    sizeCpu.push_back(exponent(runs, true));
    std::printf("run %d: growth exponent over cube size %.3f (processor %.3f), load average %s\n", run + 1,
                sizeWall.back(), sizeCpu.back(), loadAverage().c_str());
  }

  std::vector<double> traceWall, traceCpu, scanWall;
  for (int run = 0; traceSeries && run < runCount; ++run) {
    std::vector<Run> indexed, scanned;
    for (int perTrace : {14, 28, 57, 114}) {
      if (std::getenv("HUX_BENCH_TRACE_MAX") && perTrace > std::atoi(std::getenv("HUX_BENCH_TRACE_MAX")))
        break;
      if (std::getenv("HUX_BENCH_TRACE_MIN") && perTrace < std::atoi(std::getenv("HUX_BENCH_TRACE_MIN")))
        continue;
      indexed.push_back(noisyCube(perTrace, true));
      const Run& r = indexed.back();
      keepFastest(traceFastest, indexed.size() - 1, r);
      std::printf("run %d, 60 x 60, %3d surfaces a trace: %8ld points, %zu surfaces; indexed %7.3f s (processor "
                  "%7.3f s)",
                  run + 1, perTrace, r.points, r.surfaces, r.seconds, r.cpu);
      if (withScan) {
        scanned.push_back(noisyCube(perTrace, false));
        std::printf(", scan %7.3f s", scanned.back().seconds);
      }
      std::printf("\n");
    }
    traceWall.push_back(exponent(indexed));
    traceCpu.push_back(exponent(indexed, true));
    std::printf("run %d: growth exponent over points per trace %.3f indexed (processor %.3f)", run + 1,
                traceWall.back(), traceCpu.back());
    if (withScan) {
      scanWall.push_back(exponent(scanned));
      std::printf(", %.3f scan", scanWall.back());
    }
    std::printf(", load average %s\n", loadAverage().c_str());
  }
  std::printf("growth exponent of time over tracked points, median of %d runs (target at most 1.2):\n", runCount);
  if (sizeSeries)
    std::printf("  cube size:        %.3f wall, %.3f processor; %.3f over the fastest run of each size\n",
                median(sizeWall), median(sizeCpu), exponent(sizeFastest));
  if (traceSeries) {
    std::printf("  points per trace: %.3f wall, %.3f processor; %.3f over the fastest run of each size",
                median(traceWall), median(traceCpu), exponent(traceFastest));
    if (withScan)
      std::printf("; scan %.3f wall", median(scanWall));
    std::printf("\n");
  }
  return 0;
}
