// The extrema command on a 400 x 400 x 1000 bricked cube beside one streaming
// read of its bricks with the brick reader; the ratio is the figure (target:
// within 2x of the read). Run by hand: bench_seismic_extrema [inlines crosslines samples [runs]]

#include "CommandRegistry.h"
#include "CommandSeismicExtrema.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxCommandHandlers.h"
#include "HuxSeismicExtrema.h"
#include "Projects.h"
#include "SeismicBrickCubeTraceIterator.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vtkPolyData.h>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Under callgrind each part's instructions are dumped on their own
// (valgrind --tool=callgrind bench_seismic_extrema 200 200 1000 1): counts
// that a loaded machine does not blur.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PART_BEGIN() CALLGRIND_ZERO_STATS
#define PART_END(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define PART_BEGIN()
#define PART_END(name)
#endif

using namespace Kalvor;

namespace {

using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

double seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Every brick once, pillar by pillar as the command reads them, the next
// pillar requested while the current one is summed.
double streamBricks(Streamer3DGridReader& reader)
{
  const Info3DGrid& g = reader.info();
  const vec<unsigned int, 3> n = g.brickCount();
  const auto pillar = [&](unsigned int p) {
    std::vector<BrickKey> keys;
    vec<unsigned int, 3> pos;
    pos[Info3DGrid::DIM_CROSSLINE] = p % n[1];
    pos[Info3DGrid::DIM_INLINE] = p / n[1];
    for (unsigned int t = 0; t < n[0]; ++t) {
      pos[Info3DGrid::DIM_TIME] = t;
      keys.emplace_back(0u, reader.pos2id(pos, 0));
    }
    return keys;
  };
  const unsigned int pillars = n[1] * n[2];
  double sum = 0.0;
  reader.request_bricks(pillar(0));
  std::vector<Brick> bricks;
  for (unsigned int p = 0; p < pillars; ++p) {
    reader.get_bricks(pillar(p), bricks);
    if (p + 1 < pillars)
      reader.request_bricks(pillar(p + 1));
    for (const Brick& b : bricks)
      if (!b.undefined)
        for (std::size_t k = 0; k < g.brickSamples(); k += 64)
          sum += b.floats()[k];
  }
  return sum;
}

std::string loadAverage()
{
  std::string text;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    char buffer[128] = {};
    if (std::fgets(buffer, sizeof buffer, f))
      text = buffer;
    std::fclose(f);
  }
  // The first three fields.
  std::size_t end = 0;
  for (int k = 0; k < 3 && end != std::string::npos; ++k)
    end = text.find(' ', end + (k > 0));
  return text.substr(0, end);
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const int nIl = argc > 3 ? std::atoi(argv[1]) : 400;
  const int nXl = argc > 3 ? std::atoi(argv[2]) : 400;
  const int nS = argc > 3 ? std::atoi(argv[3]) : 1000;
  QTemporaryDir dir;
  DBase& project = Projects::create(dir.filePath(QStringLiteral("bench.db"))).project();

  SeismicCubeGeometry geometry;
  geometry.inlineRange[0] = 1000;
  geometry.inlineRange[1] = 1000 + nIl - 1;
  geometry.crosslineRange[0] = 2000;
  geometry.crosslineRange[1] = 2000 + nXl - 1;
  geometry.timesliceRange[0] = 0.0;
  geometry.timesliceRange[1] = 4.0 * (nS - 1);
  geometry.timesliceRange[2] = 4.0;
  geometry.transX[0] = 25.0;
  geometry.transY[1] = 25.0;
  const DBaseRef<DBaseSeismicBrickCube> cube =
      DBaseSeismicBrickCube::create(project.root(), QStringLiteral("cube"), geometry, QStringLiteral("cube"));
  {
    // A maximum about every 25 samples, shifting from trace to trace.
    std::vector<float> samples(static_cast<std::size_t>(nIl) * nXl * nS);
    for (int i = 0; i < nIl; ++i)
      for (int c = 0; c < nXl; ++c)
        for (int s = 0; s < nS; ++s)
          samples[(static_cast<std::size_t>(i) * nXl + c) * nS + s] =
              static_cast<float>(std::cos(0.2513 * s + 0.01 * i + 0.02 * c) * (1.0 + 0.001 * s));
    CreateInputParams params;
    params.filename = cube->kvfPath().toStdString();
    params.size = vec<unsigned int, 3>(unsigned(nS), unsigned(nXl), unsigned(nIl));
    Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(samples.data());
    writer.close();
  }

  std::vector<CommandExport> exports;
  huxCommandExports(exports);
  for (const CommandExport& c : exports)
    CommandRegistry::add(c);
  const DBaseRef<DBaseObject> folder =
      project.root().create_child(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(),
                                  QStringLiteral("results"));

  // A read first so that every timed run finds the file in the page cache.
  streamBricks(*cube->get_brick_reader());
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  std::printf("cube %d x %d x %d, %d runs; seconds, and each figure over the read of the same run\n", nIl, nXl, nS, runs);
  std::printf("%-4s %7s %7s %6s %7s %6s %7s %6s %7s %6s  %s\n", "run", "read", "command", "ratio", "pass", "ratio",
              "scan", "ratio", "store", "ratio", "load average");
  double sum = 0.0;
  long long maxima = 0;
  std::size_t blobBytes = 0;
  for (int run = 1; run <= runs; ++run) {
    PART_BEGIN();
    auto start = std::chrono::steady_clock::now();
    sum = streamBricks(*cube->get_brick_reader());
    const double read = seconds(start);
    PART_END("read");

    // The whole command as the host runs it: the pass, the new object and its row.
    CommandSeismicExtrema command;
    command.setResultDir(QStringLiteral("bench/results"));
    command.setResultName(QStringLiteral("maxima"));
    command.resultFolderRef_ = folder;
    PART_BEGIN();
    start = std::chrono::steady_clock::now();
    command.execute(cube);
    const double whole = seconds(start);
    PART_END("command");
    const DBaseRef<DBaseObject> result = folder.child(QStringLiteral("maxima"));

    // Its parts: the pass alone, the traces with their maxima and no poly
    // data, and the stored form of the result.
    PART_BEGIN();
    start = std::chrono::steady_clock::now();
    const vtkSmartPointer<vtkPolyData> poly = seismicExtremaPolyData(cube, DBaseRef<DBaseObject>());
    const double pass = seconds(start);
    PART_END("pass");
    maxima = poly->GetNumberOfPoints();

    PART_BEGIN();
    start = std::chrono::steady_clock::now();
    SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), nS);
    std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
    std::vector<HuxTraceMaximum> found;
    while (traces.nextPillar(pillar))
      for (const auto& trace : pillar)
        findTraceMaxima(trace.samples.data(), static_cast<int>(trace.samples.size()), 0.0, 4.0, found);
    const double scan = seconds(start);
    PART_END("scan");

    // What the host does with the pass's result: a new object holding it, its row and file written.
    PART_BEGIN();
    start = std::chrono::steady_clock::now();
    const DBaseRef<PolyObject> stored(
        folder.create_child(dbase_typename<PolyObject>(), QStringLiteral("stored"), QString(), true));
    stored->adoptVtkData(poly);
    const double store = seconds(start);
    PART_END("store");
    blobBytes = static_cast<std::size_t>(QFileInfo(stored->dataFile()).size());
    project.remove(stored);

    std::printf("%-4d %7.3f %7.3f %6.2f %7.3f %6.2f %7.3f %6.2f %7.3f %6.2f  %s\n", run, read, whole, whole / read, pass,
                pass / read, scan, scan / read, store, store / read, loadAverage().c_str());
    // The next run makes its object anew.
    project.remove(result);
  }
  std::printf("%lld maxima (checksum of the bricks %g), stored in a file of %.1f MB beside the project; "
              "the pass on %d threads\n",
              maxima, sum, static_cast<double>(blobBytes) / 1e6, std::min(omp_get_max_threads(), 8));
  std::printf("command: the whole command as the host runs it (the pass, the new object, its data stored);\n"
              "pass: the threaded pass building the poly data; scan: one thread walking the traces for their maxima\n"
              "without poly data; store: a new object taking the pass's result, its row and file written and synced\n");
  Projects::closeAll();
  return 0;
}
