// Display data of horizon ends on a 2D line (the parallel coordinate loop)
// with 1 and 8 threads, and fault building over a dense trace map.

#include "DBase.h"
#include "DBaseSeismicLine.h"
#include "HuxFaultSet.h"
#include "HuxPointSet.h"
#include "Projects.h"
#include "SyntheticSeismic.h"
#include "kvVtkDataPainter.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <omp.h>

using namespace Kalvor;

namespace {

// Two benchmarks run on horizon point sets: one copies a million points and makes their display
// data for a line, the other groups a small set by trace and time and builds faults from the
// result. Input points are prepared outside the timed loops. The line is generated on the first
// call and shared by later runs.
DBaseRef<DBaseSeismicLine> benchLine()
{
  // Statics are destroyed in reverse order, so the folder outlives the line reference.
  static QTemporaryDir dir;
  static DBaseRef<DBaseSeismicLine> line = [] {
    DBase& project = Projects::create(QDir(dir.path()).filePath("bench.db")).project();
    SyntheticSeismic s;
    s.nCrosslines = 2000;
    s.nSamples = 20;
    SyntheticTruth truth;
    return DBaseSeismicLine::createFromVolume(project.root(), "Line", s.generateLine(truth));
  }();
  return line;
}

void BM_PointDisplay(benchmark::State& state)
{
  const DBaseRef<DBaseSeismicLine> line = benchLine();
  HuxPointSet points;
  // Since 997 and 2000 share no factor, a trace and time pair would repeat only after 1,994,000
  // points. Point 2000 is on trace 0 again, but at 24 ms.
  for (int i = 0; i < 1000000; ++i)
    points.append(HuxPoint(0, i % 2000, 4.0 * (i % 997), 0.0f, 2));
  omp_set_num_threads(int(state.range(0)));
  for (auto _ : state) {
    HuxPointSet copy;
    copy.appendPoints(points.points());
    copy.createDisplayData(line);
    benchmark::DoNotOptimize(copy.dataPainter()->getVtkPolyData());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_PointDisplay)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FaultBuild(benchmark::State& state)
{
  // 40 points per trace on 2000 traces: faults every 50 traces.
  QList<HuxPoint> points;
  // Two adjacent traces in each 50 get points, the second 30 ms later: 80 traces x 40 = 3,200
  // points.
  for (int trace = 0; trace < 2000; ++trace)
    for (int k = 0; k < 40; ++k)
      if (trace % 50 == 0 || trace % 50 == 1)
        points.append(HuxPoint(0, trace, 100.0 + 25.0 * k + (trace % 50) * 30.0, 0.0f, 2));
  HuxPointSet set;
  set.appendPoints(points);
  for (auto _ : state) {
    HuxTraceMap map;
    set.groupByTraceAndTime(map);
    HuxFaultSet faults;
    faults.build(map, HuxFaultParameters());
    benchmark::DoNotOptimize(faults.size());
  }
  state.SetItemsProcessed(state.iterations() * points.size());
}
BENCHMARK(BM_FaultBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
