#include "HuxSeismicExtrema.h"

#include "CommandException.h"
#include "CommandSeismicExtrema.h"
#include "CommandSeismicHorizons.h"
#include "DBaseGenericVTKDataSet.h"
#include "HuxCommandFolder.h"
#include "HuxTraceLattice.h"
#include "Ma.h"
#include "ProgressReporter.h"
#include "SeismicBrickCubeTraceIterator.h"
#include "Streamer3DGridReader.h"
#include "WorkerThreads.h"
#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace Kalvor {

namespace {

using PolyDataObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// The GeoTime at a maximum: the nearest sample of its trace in the grid.
float geoTimeAt(const std::vector<float>& grid, int nCrl, int nT, int inl, int crl, double position)
{
  if (grid.empty() || nT <= 0)
    return HuxUndefinedGeoTime;
  const int k = std::clamp(static_cast<int>(std::lround(position)), 0, nT - 1);
  return grid[(static_cast<std::size_t>(inl) * nCrl + crl) * nT + k];
}

// One pass over the trace; found(position, amplitude) for every maximum.
// Most samples only move the last two samples along; the few where more can
// happen (a sample next to a plateau, one below a rise) are marked block by
// block in a loop the compiler vectorises, and the walk jumps from mark to
// mark. The plateau mark (within 2e-6 as floats) takes in every pair that the
// exact test (within 1e-6 as doubles) calls a plateau; each marked sample gets
// the exact test. A jump needs the last two samples in a and b, which only a
// plateau changes: after one, the walk goes sample by sample until two
// samples have moved along again.
template <class Found>
void scanMaxima(const float* s, int n, Found&& found)
{
  if (n <= 2)
    return;
  constexpr int Block = 512;
  // Eight more, always clear, so that the search reads whole words.
  unsigned char marked[Block + 8];
  double a = s[0], b = s[1];
  int steady = 2; // samples moved along since the last plateau
  int i = 2;
  for (int from = 2; from < n; from += Block) {
    const int to = std::min(n, from + Block);
    for (int k = from; k < to; ++k) {
      const float x = s[k - 2], y = s[k - 1], z = s[k];
      marked[k - from] = static_cast<unsigned char>((std::fabs(z - y) <= 2e-6f) | ((x < y) & (y > z)));
    }
    std::memset(marked + (to - from), 0, 8);
    // The first marked sample from k on (both relative to from); to - from when none.
    const auto nextMark = [&](int k) {
      const int end = to - from;
      while (k < end) {
        if ((k & 7) == 0) {
          std::uint64_t word;
          std::memcpy(&word, marked + k, 8);
          if (word == 0) {
            k += 8;
            continue;
          }
          static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the lowest");
          return std::min(end, k + __builtin_ctzll(word) / 8);
        }
        if (marked[k])
          return k;
        ++k;
      }
      return end;
    };
    for (;;) {
      if (steady >= 2) {
        const int p = from + nextMark(i - from);
        if (p >= to) {
          if (i < to) {
            i = to;
            a = s[to - 2];
            b = s[to - 1];
          }
          break;
        }
        if (p > i) {
          i = p;
          a = s[p - 2];
          b = s[p - 1];
        }
      } else if (i >= to) {
        break;
      }
      const double c = s[i];
      if (b - 1e-6 < c && c < b + 1e-6) {
        steady = 0;
      } else {
        if (a < b && b > c)
          found(Ma::extreme_pos(i - 2, a, i - 1, b, i, c), b);
        a = b;
        b = c;
        steady = std::min(steady + 1, 2);
      }
      ++i;
    }
  }
}

// The maxima of one pillar's traces in delivery order: per trace its map
// position and how many maxima it has, per maximum its point values.
struct PillarMaxima {
  std::vector<double> x, y;
  std::vector<vtkIdType> counts;
  std::vector<float> time, amplitude, geoTime;
};

} // namespace

void findTraceMaxima(const float* s, int n, double tStart, double tStep, std::vector<HuxTraceMaximum>& out)
{
  out.clear();
  scanMaxima(s, n, [&](double position, double b) {
    HuxTraceMaximum m;
    m.position = position;
    m.time = static_cast<float>(tStep * position + tStart);
    m.amplitude = static_cast<float>(b);
    out.push_back(m);
  });
}

void readGeoTimeTraces(DBaseRef<DBaseSeismicBrickCube> geoTime, const int inlineRange[3], const int crosslineRange[3],
                       int nT, float* grid)
{
  const int nInl = HuxTraceLattice::lineCount(inlineRange), nCrl = HuxTraceLattice::lineCount(crosslineRange);
  int gInl[3], gCrl[3];
  geoTime->inlineRange(gInl);
  geoTime->crosslineRange(gCrl);
  const float bound = static_cast<float>(1e38);
  // One pass over the GeoTime cube's bricks; its traces land at the input
  // cube's trace of the same line numbers.
  SeismicBrickCubeTraceIterator traces(geoTime->get_brick_reader(), nT);
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  while (traces.nextPillar(pillar))
    for (const auto& trace : pillar) {
      const int inl = gInl[0] + trace.inlineIndex * gInl[2];
      const int crl = gCrl[0] + trace.crosslineIndex * gCrl[2];
      const int di = inl - inlineRange[0], dc = crl - crosslineRange[0];
      if (di % inlineRange[2] != 0 || dc % crosslineRange[2] != 0)
        continue;
      const int d = di / inlineRange[2], e = dc / crosslineRange[2];
      if (d < 0 || d >= nInl || e < 0 || e >= nCrl)
        continue;
      float* out = grid + (static_cast<std::size_t>(d) * nCrl + e) * nT;
      for (int j = 0; j < nT && j < static_cast<int>(trace.samples.size()); ++j)
        out[j] = std::clamp(trace.samples[static_cast<std::size_t>(j)], -bound, bound);
    }
}

void generateSeismicExtrema(DBaseRef<DBaseSeismicBrickCube> cube, CommandSeismicExtrema* command)
{
  if (command->getResultDir().isEmpty())
    throw CommandException(QStringLiteral("No Result Folder is set: no seismic extrema were generated. "
                                          "Choose a Result Folder for the result and run the command again."));
  DBaseRef<DBaseObject> folder = command->resultFolderRef_;
  if (folder.null())
    folder = commandFolderFromText(command->getResultDir());
  if (folder.null())
    throw CommandException(QStringLiteral("The result folder \"%1\" was not found.").arg(command->getResultDir()));
  DBaseRef<PolyDataObject> output(
      folder.create_child(dbase_typename<PolyDataObject>(), command->getResultName(), QString(), true));
  output->adoptVtkData(seismicExtremaPolyData(cube, command->geoTimeRef_));
}

vtkSmartPointer<vtkPolyData> seismicExtremaPolyData(DBaseRef<DBaseSeismicBrickCube> cube,
                                                    const DBaseRef<DBaseObject>& geoTimeRef)
{
  const HuxTraceLattice lattice(cube);
  const double* t = lattice.timeRange;
  const int nT = static_cast<int>((t[1] - t[0]) / t[2] + 1);
  const int nInl = lattice.nInl, nCrl = lattice.nCrl;
  const int samples = lattice.samplesPerTrace();

  kvVtkDataPainter painter(0);
  painter.addPointField("AMPLITUDE", VTK_FLOAT);
  painter.addPointField("GeoTime", VTK_FLOAT);

  std::vector<float> geoTimes;
  if (!geoTimeRef.null()) {
    const DBaseRef<DBaseSeismicBrickCube> geoTime(geoTimeRef);
    geoTimes.assign(static_cast<std::size_t>(nInl) * nCrl * std::max(nT, 0), HuxUndefinedGeoTime);
    readGeoTimeTraces(geoTime, lattice.inlineRange, lattice.crosslineRange, nT, geoTimes.data());
  }
  painter.appendDataFieldValue("nInl", nInl);
  painter.appendDataFieldValue("nCrl", nCrl);

  // Threads share the pillars, each on a reader of its own so that the
  // bricks are read side by side; a pillar's maxima land in its own slot,
  // so the cells keep the order of a single walk over the pillars.
  std::shared_ptr<Streamer3DGridReader> first = cube->get_brick_reader();
  if (!first)
    throw std::invalid_argument("The bricked cube has no brick reader");
  const vec<unsigned int, 3> bricks = first->info().brickCount();
  const int pillarCount = static_cast<int>(bricks[Info3DGrid::DIM_CROSSLINE] * bricks[Info3DGrid::DIM_INLINE]);
  // Each thread holds two pillars of bricks and one of traces: at most 8.
  const int threads = std::max(1, std::min({omp_get_max_threads(), pillarCount, 8}));
  std::vector<std::shared_ptr<Streamer3DGridReader>> readers{first};
  for (int k = 1; k < threads; ++k)
    readers.push_back(cube->get_brick_reader());

  const std::size_t tracesPerPillar = static_cast<std::size_t>(first->info().core()) * first->info().core();
  ProgressReporter progress(QStringLiteral("Seismic Extrema Generation"), 0, pillarCount + 1);
  std::vector<PillarMaxima> found(static_cast<std::size_t>(pillarCount));
  std::atomic<int> nextPillar{0}, done{0};
  runOnThreads(threads, [&](int worker) {
    try {
      SeismicBrickCubeTraceIterator traces(readers[static_cast<std::size_t>(worker)], samples,
                                           [&] { return nextPillar.fetch_add(1); });
      double perTrace = 0.0; // maxima per trace in the thread's last pillar
      PillarMaxima* out = nullptr;
      // Each trace is scanned as soon as it is put together, still in the cache.
      while (traces.visitNextPillar([&](int inl, int crl, const float* trace) {
        if (!out) {
          out = &found[static_cast<std::size_t>(traces.currentPillar())];
          const auto expected = static_cast<std::size_t>(1.1 * perTrace * static_cast<double>(tracesPerPillar)) + 16;
          out->time.reserve(expected);
          out->amplitude.reserve(expected);
          out->geoTime.reserve(expected);
          out->x.reserve(tracesPerPillar);
          out->y.reserve(tracesPerPillar);
          out->counts.reserve(tracesPerPillar);
        }
        double I, C, x, y;
        if (!lattice.place(inl, crl, I, C, x, y))
          return;
        const std::size_t before = out->time.size();
        scanMaxima(trace, samples, [&](double position, double b) {
          out->time.push_back(static_cast<float>(t[2] * position + t[0]));
          out->amplitude.push_back(static_cast<float>(b));
          out->geoTime.push_back(geoTimeAt(geoTimes, nCrl, nT, inl, crl, position));
        });
        out->x.push_back(x);
        out->y.push_back(y);
        out->counts.push_back(static_cast<vtkIdType>(out->time.size() - before));
      })) {
        if (out && !out->counts.empty())
          perTrace = static_cast<double>(out->time.size()) / static_cast<double>(out->counts.size());
        out = nullptr;
        const int finished = done.fetch_add(1) + 1;
        // The progress belongs to the calling thread.
        if (worker == 0)
          progress.setValue(finished);
      }
    } catch (...) {
      nextPillar = pillarCount;
      throw;
    }
  });

  // The arrays at their final size, filled pillar by pillar: one cell per
  // trace whose points follow each other.
  std::vector<vtkIdType> firstCell(found.size() + 1, 0), firstPoint(found.size() + 1, 0);
  for (std::size_t p = 0; p < found.size(); ++p) {
    firstCell[p + 1] = firstCell[p] + static_cast<vtkIdType>(found[p].counts.size());
    firstPoint[p + 1] = firstPoint[p] + static_cast<vtkIdType>(found[p].time.size());
  }
  const vtkIdType cells = firstCell.back(), points = firstPoint.back();
  vtkSmartPointer<vtkPolyData> poly = painter.getVtkPolyData(true);
  vtkDataArray* xyz = poly->GetPoints()->GetData();
  auto* coordinates = vtkDoubleArray::SafeDownCast(xyz);
  auto* amplitude = vtkFloatArray::SafeDownCast(poly->GetPointData()->GetArray("AMPLITUDE"));
  auto* geoTime = vtkFloatArray::SafeDownCast(poly->GetPointData()->GetArray("GeoTime"));
  if (!coordinates || !amplitude || !geoTime)
    throw CommandException(QStringLiteral("The extrema's poly data has arrays of unexpected types."));
  coordinates->SetNumberOfTuples(points);
  amplitude->SetNumberOfTuples(points);
  geoTime->SetNumberOfTuples(points);
  auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
  auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
  offsets->SetNumberOfValues(cells + 1);
  connectivity->SetNumberOfValues(points);
  double* outXyz = coordinates->GetPointer(0);
  float* outAmplitude = amplitude->GetPointer(0);
  float* outGeoTime = geoTime->GetPointer(0);
  vtkIdType* outOffsets = offsets->GetPointer(0);
  vtkIdType* outConnectivity = connectivity->GetPointer(0);
  outOffsets[cells] = points;
  std::atomic<int> nextFill{0};
  const auto fill = [&](int) {
    for (int p = nextFill++; p < pillarCount; p = nextFill++) {
      PillarMaxima& in = found[static_cast<std::size_t>(p)];
      vtkIdType cell = firstCell[static_cast<std::size_t>(p)], point = firstPoint[static_cast<std::size_t>(p)];
      std::size_t k = 0;
      for (std::size_t j = 0; j < in.counts.size(); ++j, ++cell) {
        outOffsets[cell] = point;
        for (vtkIdType m = 0; m < in.counts[j]; ++m, ++k, ++point) {
          outXyz[3 * point] = in.x[j];
          outXyz[3 * point + 1] = in.y[j];
          outXyz[3 * point + 2] = in.time[k];
          outConnectivity[point] = point;
        }
      }
      std::copy(in.amplitude.begin(), in.amplitude.end(), outAmplitude + firstPoint[static_cast<std::size_t>(p)]);
      std::copy(in.geoTime.begin(), in.geoTime.end(), outGeoTime + firstPoint[static_cast<std::size_t>(p)]);
      in = PillarMaxima(); // released as the arrays fill
    }
  };
  runOnThreads(points > (1 << 20) ? threads : 1, fill);
  poly->GetVerts()->SetData(offsets, connectivity);
  coordinates->Modified();
  poly->GetPoints()->Modified();
  amplitude->Modified();
  geoTime->Modified();
  poly->Modified();
  progress.setValue(pillarCount + 1);
  return poly;
}

void collectHorizonExtrema(DBaseRef<DBaseVTKDataSet> dataSet, CommandSeismicHorizons* command)
{
  vtkPolyData* poly = vtkPolyData::SafeDownCast(dataSet->getVtkData());
  if (!poly)
    return;
  // The cells are read from the vertex array itself: a trace without a
  // maximum has an empty cell, which VTK's cell map refuses.
  vtkCellArray* verts = poly->GetVerts();
  const vtkIdType cells = verts ? verts->GetNumberOfCells() : 0;
  // The grid's columns are the data's crosslines when it says how many; else one row.
  vtkDataArray* nCrlArray = poly->GetFieldData()->GetArray("nCrl");
  int columns = nCrlArray && nCrlArray->GetNumberOfTuples() > 0 ? static_cast<int>(nCrlArray->GetTuple1(0)) : 0;
  if (columns <= 0)
    columns = static_cast<int>(std::max<vtkIdType>(cells, 1));
  const int rows = static_cast<int>((cells + columns - 1) / columns);
  std::vector<std::vector<Extrema>> grid(static_cast<std::size_t>(rows) * columns);
  const vtkIdType points = poly->GetNumberOfPoints();
  for (vtkIdType cell = 0; cell < cells; ++cell) {
    const int r = static_cast<int>(cell / columns), c = static_cast<int>(cell % columns);
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    verts->GetCellAtId(cell, n, ids);
    for (vtkIdType k = 0; k < n; ++k) {
      if (ids[k] < 0 || ids[k] >= points)
        continue;
      double p[3];
      poly->GetPoint(ids[k], p);
      Extrema e;
      e.inlineIndex = r;
      e.crosslineIndex = c;
      e.x = static_cast<float>(p[0]);
      e.y = static_cast<float>(p[1]);
      e.time = static_cast<float>(p[2]);
      grid[static_cast<std::size_t>(r) * columns + c].push_back(e);
    }
  }
  // The calculation takes one list per node, as contiguous extremum lists.
  std::vector<Extrema>* nodes = grid.empty() ? nullptr : grid.data();
  calculateSeismicHorizons(nodes, rows, columns, command);
}

void calculateSeismicHorizons(std::vector<Extrema>*, int, int, CommandSeismicHorizons*) {}

void calculateGeoTime(const float*, const float*, float*, float*, int, int, int) {}

} // namespace Kalvor
