// Read rates of cube sections (inline, optimised crossline, both diagonals)
// from a project's memory-mapped samples, each beside a plain copy of the
// same bytes in the same run: the ratio is the figure.

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"
#include "SyntheticSeismic.h"

#include "BenchCopy.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vtkImageData.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Kalvor;

namespace {

// Builds one synthetic cube in a temporary project and measures how fast sections are read from it
// in four directions. The cube is made and optimised when the first benchmark asks for it, before
// that benchmark's timed loop, and the later ones share it. Each benchmark passes readSections() a
// callable that turns a running counter into a line number.
constexpr int Inlines = 200, Crosslines = 200, Samples = 400;

struct CubeFixture {
  // Declared before the cube so that it is destroyed after it: the reference is released before
  // the directory is deleted.
  QTemporaryDir dir;
  DBaseRef<DBaseSeismicCube> cube;
  CubeFixture()
  {
    ProjectHolder holder = Projects::open(dir.filePath("bench.db"), true);
    SyntheticSeismic synthetic;
    synthetic.nInlines = Inlines;
    synthetic.nCrosslines = Crosslines;
    synthetic.nSamples = Samples;
    synthetic.addDefaultModel();
    SyntheticTruth truth;
    cube = DBaseSeismicCube::createFromVolume(holder.project().root(), "Bench", synthetic.generateCube(truth));
    cube->optimize();
  }
};

CubeFixture& fixture()
{
  static CubeFixture f;
  return f;
}

template <class Read> void readSections(benchmark::State& state, Read read)
{
  std::int64_t bytes = 0;
  int k = 0;
  for (auto _ : state) {
    vtkSmartPointer<vtkImageData> image = read(k++);
    benchmark::DoNotOptimize(image.Get());
    // Counted from the image returned, because diagonals need not all have the same size.
    bytes += std::int64_t(image->GetNumberOfPoints()) * std::int64_t(sizeof(float));
  }
  state.SetBytesProcessed(bytes);
}

void BM_Inline(benchmark::State& state)
{
  DBaseSeismicCube& cube = *fixture().cube.operator->();
  // Lines are numbered from 1: k = 199 reads inline 200 and k = 200 starts again at 1.
  readSections(state, [&](int k) { return cube.iline(1 + k % Inlines); });
}
BENCHMARK(BM_Inline)->MinTime(0.3);

void BM_CrosslineOptimised(benchmark::State& state)
{
  DBaseSeismicCube& cube = *fixture().cube.operator->();
  readSections(state, [&](int k) { return cube.crossline(1 + k % Crosslines); });
}
BENCHMARK(BM_CrosslineOptimised)->MinTime(0.3);

void BM_InlineDiagonal(benchmark::State& state)
{
  DBaseSeismicCube& cube = *fixture().cube.operator->();
  readSections(state, [&](int k) { return cube.diagonal(1, 1 + k % (Crosslines / 2), false); });
}
BENCHMARK(BM_InlineDiagonal)->MinTime(0.3);

void BM_CrosslineDiagonal(benchmark::State& state)
{
  DBaseSeismicCube& cube = *fixture().cube.operator->();
  // Starts at crossline 200 and steps down to 101, mirroring the 1 to 100 of the inline diagonal.
  readSections(state, [&](int k) { return cube.diagonal(1, Crosslines - k % (Crosslines / 2), true); });
}
BENCHMARK(BM_CrosslineDiagonal)->MinTime(0.3);

// One section's bytes copied plainly.
void BM_PlainCopyOfASection(benchmark::State& state)
{
  // 200 x 400 floats, 320,000 bytes. This fits inlines and crosslines alike only while Inlines
  // equals Crosslines.
  copyBytes(state, std::size_t(Crosslines) * Samples * sizeof(float));
}
BENCHMARK(BM_PlainCopyOfASection)->MinTime(0.3);

} // namespace

BENCHMARK_MAIN();
