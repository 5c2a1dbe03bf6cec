// Rates of SEG-Y import, brick loading and brick slice extraction, each next
// to a plain memcpy of the same number of bytes (the ratio is the figure).

#include "BrickSlices.h"
#include "SegyImport.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"
#include "SyntheticSeismic.h"

#include "BenchCopy.h"

#include <benchmark/benchmark.h>
#include <vtkImageData.h>

#include <cstring>
#include <filesystem>
#include <vector>

using namespace Kalvor;

namespace {

// Measures importing a SEG-Y line, loading bricks, cutting slices and diagonals out of a single
// brick, and generating a synthetic cube. The brick benchmarks share one cube file, written on
// first use and removed when the program ends. Each opens its own reader before its timed loop,
// and the slice benchmarks also fetch their brick there, so that only the extraction is timed.
const std::string kSegy = std::string(HUX_TEST_DATA_DIR) + "/volve10r12-full-z-il10117sub.sgy";

void BM_SegyImportLine(benchmark::State& state)
{
  // Without the test file only this benchmark is skipped; the others still run.
  if (!std::filesystem::exists(kSegy)) {
    state.SkipWithError("test data absent");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    SegyImport import;
    const SeismicVolumeData v = import.importLine(kSegy);
    bytes = v.samples.size() * sizeof(float);
    benchmark::DoNotOptimize(v.samples.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_SegyImportLine)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_SegyImportLineMemcpy(benchmark::State& state)
{
  // 909,000 bytes, written out and not taken from the file, so it must follow any change of the
  // test line.
  copyBytes(state, 202u * 1125u * sizeof(float));
}
BENCHMARK(BM_SegyImportLineMemcpy)->MinTime(0.3);

// One bricked synthetic cube for the brick benchmarks.
struct BrickFixture {
  std::string path = (std::filesystem::temp_directory_path() / "hux_bench_cube.kvf").string();
  BrickFixture()
  {
    SyntheticSeismic s;
    s.nInlines = 120;
    s.nCrosslines = 120;
    s.nSamples = 240;
    s.addDefaultModel();
    SyntheticTruth truth;
    const SeismicVolumeData v = s.generateCube(truth);
    CreateInputParams p;
    p.filename = path;
    // Sizes run samples, crosslines, inlines, the reverse of the usual inline-first order.
    p.size = vec<unsigned int, 3>(240, 120, 120);
    p.brickSize = 64;
    // Two border samples on each side leave a core of 60 in a brick of 64, so 240 x 120 x 120
    // samples make 4 x 2 x 2 bricks. The copy benchmarks below have these counts written in.
    p.border = 2;
    Streamer3DGridWriter w;
    w.create(p);
    w.write_grid(v.samples.data(), v.live.data());
    w.close();
  }
  ~BrickFixture() { std::filesystem::remove(path); }
};

BrickFixture& fixture()
{
  static BrickFixture f;
  return f;
}

void BM_BrickBatchLoad(benchmark::State& state)
{
  Streamer3DGridReader r(fixture().path);
  const std::vector<BrickKey>& keys = r.info().bricks;
  std::vector<Brick> bricks;
  for (auto _ : state) {
    r.request_bricks(keys);
    r.get_bricks(keys, bricks);
    benchmark::DoNotOptimize(bricks.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(keys.size() * r.info().brickSamples() * 4));
}
// Rates use wall time, since waits for the disk or for other threads do not show in the main
// thread's processor time.
BENCHMARK(BM_BrickBatchLoad)->Unit(benchmark::kMillisecond)->MinTime(0.3)->UseRealTime();

void BM_BrickBatchLoadMemcpy(benchmark::State& state)
{
  copyBytes(state, 4u * 2u * 2u * 64u * 64u * 64u * 4u); // 4 x 2 x 2 bricks of 64^3 floats
}
BENCHMARK(BM_BrickBatchLoadMemcpy)->MinTime(0.3)->UseRealTime();

void BM_BrickSliceExtraction(benchmark::State& state)
{
  Streamer3DGridReader r(fixture().path);
  const Info3DGrid& info = r.info();
  const Brick b = r.get_brick(BrickKey(0, r.pos2id({1, 1, 1}, 0)));
  const vec<unsigned int, 3> pos(1, 1, 1);
  const int il[3] = {1, 120, 1}, xl[3] = {1, 120, 1};
  // 240 samples at a step of 4: the last is at 239 x 4 = 956.
  const double t[3] = {0.0, 956.0, 4.0};
  const int sliceDim = int(state.range(0));
  // The slice spans time (0) and the lateral dimension that is not fixed: crosslines (1) for an
  // inline slice, inlines (2) for a crossline slice.
  const int dimB = sliceDim == 2 ? 1 : 2;
  // The upper bound is included, so a core of 60 gives 61 slices, the 61 in BM_BrickSliceMemcpy.
  for (auto _ : state)
    for (unsigned int k = 0; k <= info.core(); ++k) {
      auto image = extract_slice(&b, pos, &info, il, xl, t, sliceDim, k, 0, dimB);
      benchmark::DoNotOptimize(image.Get());
    }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * (info.core() + 1) * 64 * 64 * 4);
  state.SetLabel(sliceDim == 2 ? "inline slices" : "crossline slices");
}
BENCHMARK(BM_BrickSliceExtraction)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_BrickDiagonalExtraction(benchmark::State& state)
{
  Streamer3DGridReader r(fixture().path);
  const Info3DGrid& info = r.info();
  const Brick b = r.get_brick(BrickKey(0, r.pos2id({1, 1, 1}, 0)));
  const int il[3] = {1, 120, 1}, xl[3] = {1, 120, 1};
  const double t[3] = {0.0, 956.0, 4.0};
  for (auto _ : state)
    for (unsigned int k = 0; k < 2 * 64 - 1; ++k) {
      auto image = extract_diag_slice(&b, {1, 1, 1}, &info, il, xl, t, true, k);
      benchmark::DoNotOptimize(image.Get());
    }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 64 * 64 * 64 * 4);
}
BENCHMARK(BM_BrickDiagonalExtraction)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_BrickSliceMemcpy(benchmark::State& state)
{
  copyBytes(state, 61u * 64u * 64u * 4u);
}
BENCHMARK(BM_BrickSliceMemcpy)->MinTime(0.3);

void BM_SyntheticCube(benchmark::State& state)
{
  SyntheticSeismic s;
  s.nInlines = s.nCrosslines = int(state.range(0));
  s.nSamples = 200;
  s.snr = 4.0;
  s.addDefaultModel();
  SyntheticTruth truth;
  for (auto _ : state) {
    const SeismicVolumeData v = s.generateCube(truth);
    benchmark::DoNotOptimize(v.samples.data());
  }
  // For 400 lines each way this is 400 x 400 x 200 x 4 = 128,000,000 bytes an iteration. The
  // 64-bit iteration count comes first so that the whole product is formed in 64 bits.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * s.nInlines * s.nCrosslines * s.nSamples * 4);
}
// The iteration count is fixed at two in place of a minimum time, as each one generates 32 million
// samples.
BENCHMARK(BM_SyntheticCube)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
