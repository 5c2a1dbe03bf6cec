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
#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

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

} // namespace

void findTraceMaxima(const float* s, int n, double tStart, double tStep, std::vector<HuxTraceMaximum>& out)
{
  out.clear();
  if (n <= 2)
    return;
  double a = s[0], b = s[1];
  for (int i = 2; i < n; ++i) {
    const double c = s[i];
    if (b - 1e-6 < c && c < b + 1e-6)
      continue;
    if (a < b && b > c) {
      HuxTraceMaximum m;
      m.position = Ma::extreme_pos(i - 2, a, i - 1, b, i, c);
      m.time = static_cast<float>(tStep * m.position + tStart);
      m.amplitude = static_cast<float>(b);
      out.push_back(m);
    }
    a = b;
    b = c;
  }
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
    return;
  DBaseRef<DBaseObject> folder = command->resultFolderRef_;
  if (folder.null())
    folder = commandFolderFromText(command->getResultDir());
  if (folder.null())
    throw CommandException(QStringLiteral("The result folder \"%1\" was not found.").arg(command->getResultDir()));
  DBaseRef<PolyDataObject> output(
      folder.create_child(dbase_typename<PolyDataObject>(), command->getResultName(), QString(), true));
  output->setVtkData(seismicExtremaPolyData(cube, command->geoTimeRef_));
}

vtkSmartPointer<vtkPolyData> seismicExtremaPolyData(DBaseRef<DBaseSeismicBrickCube> cube,
                                                    const DBaseRef<DBaseObject>& geoTimeRef)
{
  const HuxTraceLattice lattice(cube);
  const double* t = lattice.timeRange;
  const int nT = static_cast<int>((t[1] - t[0]) / t[2] + 1);
  const int nInl = lattice.nInl, nCrl = lattice.nCrl;
  SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), lattice.samplesPerTrace());

  kvVtkDataPainter painter(0);
  const int amplitudeField = painter.addPointField("AMPLITUDE", VTK_FLOAT);
  const int geoTimeField = painter.addPointField("GeoTime", VTK_FLOAT);

  std::vector<float> geoTimes;
  if (!geoTimeRef.null()) {
    const DBaseRef<DBaseSeismicBrickCube> geoTime(geoTimeRef);
    geoTimes.assign(static_cast<std::size_t>(nInl) * nCrl * std::max(nT, 0), HuxUndefinedGeoTime);
    readGeoTimeTraces(geoTime, lattice.inlineRange, lattice.crosslineRange, nT, geoTimes.data());
  }
  painter.appendDataFieldValue("nInl", nInl);
  painter.appendDataFieldValue("nCrl", nCrl);

  ProgressReporter progress(QStringLiteral("Seismic Extrema Generation"), 0, traces.pillarCount() + 1);
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  std::vector<std::vector<HuxTraceMaximum>> maxima;
  for (int k = 0; traces.nextPillar(pillar); ++k) {
    progress.setValue(k);
    maxima.resize(std::max(maxima.size(), pillar.size()));
    std::size_t found = 0;
    for (std::size_t j = 0; j < pillar.size(); ++j) {
      findTraceMaxima(pillar[j].samples.data(), static_cast<int>(pillar[j].samples.size()), t[0], t[2], maxima[j]);
      found += maxima[j].size();
    }
    // The first pillar tells roughly how many maxima the cube holds.
    if (k == 0)
      painter.reserve(static_cast<vtkIdType>(1.05 * static_cast<double>(found) * traces.pillarCount()) + 16,
                      static_cast<vtkIdType>(nInl) * nCrl);
    for (std::size_t j = 0; j < pillar.size(); ++j) {
      const auto& trace = pillar[j];
      double I, C, x, y;
      if (!lattice.place(trace.inlineIndex, trace.crosslineIndex, I, C, x, y))
        continue;
      painter.newCell(VTK_POLY_VERTEX);
      for (const HuxTraceMaximum& m : maxima[j]) {
        painter.appendPoint(x, y, m.time, -1);
        painter.appendPointFieldData(amplitudeField, m.amplitude);
        painter.appendPointFieldData(geoTimeField,
                                     geoTimeAt(geoTimes, nCrl, nT, trace.inlineIndex, trace.crosslineIndex, m.position));
      }
    }
  }
  return painter.getVtkPolyData(true);
}

void collectHorizonExtrema(DBaseRef<DBaseVTKDataSet> dataSet, CommandSeismicHorizons* command)
{
  vtkPolyData* poly = vtkPolyData::SafeDownCast(dataSet->getVtkData());
  if (!poly)
    return;
  const vtkIdType cells = poly->GetNumberOfCells();
  // The grid's columns are the data's crosslines when it says how many; else one row.
  vtkDataArray* nCrlArray = poly->GetFieldData()->GetArray("nCrl");
  int columns = nCrlArray && nCrlArray->GetNumberOfTuples() > 0 ? static_cast<int>(nCrlArray->GetTuple1(0)) : 0;
  if (columns <= 0)
    columns = static_cast<int>(std::max<vtkIdType>(cells, 1));
  const int rows = static_cast<int>((cells + columns - 1) / columns);
  std::vector<std::vector<Extrema>> grid(static_cast<std::size_t>(rows) * columns);
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType cell = 0; cell < cells; ++cell) {
    const int r = static_cast<int>(cell / columns), c = static_cast<int>(cell % columns);
    poly->GetCellPoints(cell, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      poly->GetPoint(ids->GetId(k), p);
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
