// Tracking rate on one section: 400 traces of 500 samples with 30 reflectors,
// clean and at a signal-to-noise ratio of 5, one pass (Min) and two (MinMax);
// and the extremum lookup alone. Each case runs about half a second.
// lookupRate and plainRead give bytes per second on one block of 2000 noisy
// traces of 1000 samples: the lookup beside one plain read of its samples.
// lookupCube and plainReadCube do the same over a 200 x 200 x 1000 cube, one
// lookup per inline as the section tracker builds it (the cube does not fit
// in the caches, so the plain read runs at memory speed). lookupCube builds
// all six families (mode 0) or those a tracking pass of the snap mode reads,
// with and without camels, as the picks build them.

#include "HuxSectionTracker.h"
#include "HuxSeisLookup.h"
#include "HuxSnapMode.h"
#include "SectionPick.h"
#include "SyntheticSection.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <climits>

using namespace Kalvor;

namespace {

// Reflectors every 60 ms from 150 ms down.
SyntheticSection::Model layered(int samples, int reflectors)
{
  SyntheticSection::Model m;
  m.samples = samples;
  m.reflectors = reflectors;
  m.firstTime = 150.0;
  m.spacing = 60.0;
  return m;
}

const SyntheticSection& section(bool noisy)
{
  static const SyntheticSection clean = [] {
    SyntheticSection::Model m = layered(500, 30);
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

const SyntheticSection& block()
{
  static const SyntheticSection noisy = [] {
    SyntheticSection s(layered(1000, 60), SyntheticSection::Inline, 0, 0, 2000);
    s.addNoise(5.0, 7u);
    return s;
  }();
  return noisy;
}

void lookupRate(benchmark::State& state)
{
  const SyntheticSection& s = block();
  HuxSeisLookup lookup;
  for (auto _ : state) {
    lookup.setAmpGrid(s.amplitudes(), s.samples(), s.traces(), INT_MAX, DBL_MAX, -DBL_MAX);
    benchmark::DoNotOptimize(lookup);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.amplitudes().size() * sizeof(float)));
}

// Reads every sample once (a sum in eight lanes, which the compiler may vectorise).
void plainRead(benchmark::State& state)
{
  const std::vector<float>& a = block().amplitudes();
  for (auto _ : state) {
    float lanes[8] = {};
    const size_t n = a.size() / 8 * 8;
    for (size_t i = 0; i < n; i += 8)
      for (int l = 0; l < 8; ++l)
        lanes[l] += a[i + size_t(l)];
    benchmark::DoNotOptimize(lanes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size() * sizeof(float)));
}

// 200 inlines of 200 traces: the block's clean traces ten times over, each
// copy with its own noise.
const std::vector<std::vector<float>>& cube()
{
  static const std::vector<std::vector<float>> sections = [] {
    const SyntheticSection clean(layered(1000, 60), SyntheticSection::Inline, 0, 0, 2000);
    std::vector<std::vector<float>> out;
    for (unsigned copy = 0; copy < 20; ++copy) {
      SyntheticSection noisy = clean;
      noisy.addNoise(5.0, 100u + copy);
      for (int line = 0; line < 10; ++line) {
        const auto first = noisy.amplitudes().begin() + ptrdiff_t(line) * 200 * 1000;
        out.emplace_back(first, first + 200 * 1000);
      }
    }
    return out;
  }();
  return sections;
}

int64_t cubeBytes()
{
  return int64_t(cube().size() * cube().front().size() * sizeof(float));
}

void lookupCube(benchmark::State& state)
{
  const auto& sections = cube();
  const int mode = int(state.range(0));
  const bool camels = state.range(1) != 0;
  HuxSeisLookup::Families families = mode == 0 ? HuxSeisLookup::AllFamilies : 0;
  for (int pass : snapPasses(mode))
    families |= HuxSectionTracker::families(pass, camels);
  HuxSeisLookup lookup;
  for (auto _ : state) {
    for (const std::vector<float>& section : sections) {
      lookup.setAmpGrid(section, 1000, 200, INT_MAX, DBL_MAX, -DBL_MAX, families);
      benchmark::DoNotOptimize(lookup);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * cubeBytes());
}

void plainReadCube(benchmark::State& state)
{
  const auto& sections = cube();
  for (auto _ : state) {
    float lanes[8] = {};
    for (const std::vector<float>& a : sections) {
      const size_t n = a.size() / 8 * 8;
      for (size_t i = 0; i < n; i += 8)
        for (int l = 0; l < 8; ++l)
          lanes[l] += a[i + size_t(l)];
    }
    benchmark::DoNotOptimize(lanes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * cubeBytes());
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
BENCHMARK(lookupRate)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(plainRead)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(lookupCube)
    ->ArgNames({"mode", "camels"})
    ->Args({0, 0})
    ->Args({SnapMin, 1})
    ->Args({SnapMin, 0})
    ->Args({SnapMax, 0})
    ->Args({SnapMinMax, 1})
    ->Args({SnapMinMax, 0})
    ->Args({SnapMinToZero, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(plainReadCube)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
