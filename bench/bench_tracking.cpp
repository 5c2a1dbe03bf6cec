// Tracking rate on one section: 400 traces of 500 samples with 30 reflectors,
// clean and at a signal-to-noise ratio of 5, one pass (Min) and two (MinMax);
// and the extremum lookup alone. Each case runs about half a second.

#include "HuxSeisLookup.h"
#include "HuxSnapMode.h"
#include "SectionPick.h"
#include "SyntheticSection.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <climits>

using namespace Kalvor;

namespace {

const SyntheticSection& section(bool noisy)
{
  static const SyntheticSection clean = [] {
    SyntheticSection::Model m;
    m.samples = 500;
    m.reflectors = 30;
    m.firstTime = 150.0;
    m.spacing = 60.0;
    m.crosslineDip = -0.1;
    m.frequency = 30.0;
    return SyntheticSection(m, SyntheticSection::Inline, 0, 0, 400);
  }();
  static const SyntheticSection noise = [] {
    SyntheticSection s = clean;
    s.addNoise(5.0, 7u);
    return s;
  }();
  return noisy ? noise : clean;
}

void trackSection(benchmark::State& state)
{
  const SyntheticSection& s = section(state.range(0) != 0);
  const int mode = int(state.range(1));
  long horizons = 0;
  for (auto _ : state) {
    SectionPick pick(s.amplitudes(), unsigned(s.samples()), unsigned(s.traces()), 0.0, s.model().sampleInterval);
    pick.setSnapMode(mode);
    HuxSlice slice(0, -1);
    pick.track(slice);
    horizons = slice.size();
    benchmark::DoNotOptimize(slice);
  }
  state.counters["traces/s"] = benchmark::Counter(double(s.traces()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["horizons"] = double(horizons);
}

void lookupOnly(benchmark::State& state)
{
  const SyntheticSection& s = section(true);
  for (auto _ : state) {
    HuxSeisLookup lookup;
    lookup.setAmpGrid(s.amplitudes(), s.samples(), s.traces(), INT_MAX, DBL_MAX, -DBL_MAX);
    benchmark::DoNotOptimize(lookup);
  }
  state.counters["traces/s"] = benchmark::Counter(double(s.traces()) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(trackSection)
    ->ArgNames({"noisy", "mode"})
    ->Args({0, SnapMin})
    ->Args({0, SnapMinMax})
    ->Args({1, SnapMin})
    ->Args({1, SnapMinMax})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(lookupOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);

BENCHMARK_MAIN();
