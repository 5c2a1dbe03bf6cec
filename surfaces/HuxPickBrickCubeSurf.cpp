#include "HuxPickBrickCubeSurf.h"

#include "HuxSurfaceTrackingInputs.h"

#include "HuxBrickContribution.h"
#include "HuxBrickMerge.h"
#include "HuxDatasetParameters.h"
#include "HuxHorizonLookup.h"
#include "HuxTrackingParameters.h"
#include "HuxHostCommands.h"
#include "HuxScopedDatabase.h"
#include "HuxSurfaceGeneration.h"
#include "HuxSurfaceSnap.h"

#include "GridData.h"
#include "Streamer3DGridReader.h"

#include <QObject>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <stdexcept>

namespace Kalvor {

namespace {

const char* const KindNames[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};

// The core's lookups search horizons by line key; brick slices come by slice
// index, which need not follow the key along the diagonals.
void sortByLineKey(int kind, QList<HuxHorizon>& horizons, const HuxLineGrid& grid)
{
  auto key = [kind, &grid](const HuxHorizon& h) {
    const HuxPoint& p = h.points().first();
    return horizonLineKey(kind, p.iline(), p.crossline(), grid);
  };
  std::stable_sort(horizons.begin(), horizons.end(),
                   [&key](const HuxHorizon& a, const HuxHorizon& b) { return key(a) < key(b); });
}

int griddingMode(const HuxSurfGenCriteria& c)
{
  if (c.extrapolateBrickSurfaces && c.interpolateBrickSurfaces)
    return 2;
  if (c.extrapolateBrickSurfaces)
    return 1;
  return c.interpolateBrickSurfaces ? 0 : -1;
}

} // namespace

struct HuxPickBrickCubeSurf::Column {
  unsigned int brickId = 0;
  vec<unsigned int, 3> position;
  std::vector<HuxSurface> surfaces;
};

struct HuxPickBrickCubeSurf::MergeRun {
  std::shared_ptr<Streamer3DGridReader> reader;
  int core = 0;
  int il[3] = {0, 0, 1}, xl[3] = {0, 0, 1};
  double t[3] = {0.0, 0.0, 1.0};
  int maxStored = 0;
  std::vector<vec<unsigned int, 2>> order;
  std::vector<Column> columns;
  std::map<unsigned int, std::map<unsigned int, HuxBrickContribution>> open;
  std::multimap<unsigned int, unsigned int> registry; // brick id -> merged id
  std::set<unsigned int> touched;
  unsigned int mergedCounter = 0;
  unsigned int surfaceCounter = 0;
  int stored = 0;
};

HuxPickBrickCubeSurf::HuxPickBrickCubeSurf(DBaseRef<DBaseObject> object, std::string sliceInfo)
    : HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube>(object), std::move(sliceInfo))
{
}

HuxPickBrickCubeSurf::~HuxPickBrickCubeSurf() = default;

QString HuxPickBrickCubeSurf::outputParameters() const
{
  return surfaceOutputParameters({inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset},
                                 inlineRange()[2], crosslineRange()[2], m_criteria.delSmall());
}

// A missing tracking dataset would end the run after the output was dropped:
// check before anything is written.
bool HuxPickBrickCubeSurf::inputsPresent(HuxScopedDatabase& db)
{
  const QString missing = missingTrackingDataset(
      {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset}, db.datasetNames());
  if (!missing.isEmpty()) {
    updateMonitor(missingTrackingMessage(missing));
    return false;
  }
  const QString clash =
      surfaceOutputClash(db, outputDataset, {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset});
  if (clash.isEmpty())
    return true;
  updateMonitor(clash);
  return false;
}

void HuxPickBrickCubeSurf::prepareOutput(HuxScopedDatabase& db)
{
  beginSurfaceOutput(db);
  db.createSurfaceTable(outputDataset);
  db.setParameters(outputDataset, outputParameters());
  // The table of temporary surfaces only when they are to be stored.
  if (m_criteria.storeTemps() || m_criteria.storeTemporaryBrickSurfaces)
    db.createTemporarySurfaceTable();
}

void HuxPickBrickCubeSurf::generateBrickSurfaces(int brickId, const vec<unsigned int, 3>& position, int core,
                                                 HuxScopedDatabase& db, unsigned int& surfaceCounter,
                                                 std::vector<HuxSurface>& out)
{
  const int* il = inlineRange();
  const int* xl = crosslineRange();
  const int first[2] = {il[0] + il[2] * int(position[2]) * core, xl[0] + xl[2] * int(position[1]) * core};
  const int ilSpan[3] = {first[0], std::min(il[1], first[0] + il[2] * core), il[2]};
  const int xlSpan[3] = {first[1], std::min(xl[1], first[1] + xl[2] * core), xl[2]};

  const QString names[4] = {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset};
  QMap<int, QList<HuxHorizon>> maps[4];
  for (int kind = 0; kind < 4; ++kind) {
    if (names[kind].isEmpty())
      continue;
    HuxBrickTracking record;
    db.loadBrickTracking(names[kind], brickId, kind, record);
    QList<HuxHorizon> horizons;
    record.horizons(horizons);
    for (const HuxHorizon& h : horizons)
      if (h.size() > 0) // the lookups take a horizon's key from its points
        maps[kind][h.snapMode()].append(h);
  }
  out.clear();

  int stride = 1;
  if (!inlineDataset.isEmpty())
    stride = HuxTrackingParameters::fromText(db.parameters(inlineDataset)).lineStride();
  for (int mode = 1; mode <= 5; ++mode) {
    HuxHorizonsByKind byKind;
    for (int kind = 0; kind < 4; ++kind) {
      byKind[kind] = maps[kind].value(mode);
      sortByLineKey(kind, byKind[kind], HuxLineGrid(ilSpan, xlSpan));
    }
    generateSurfacesFromHorizons(byKind, m_criteria, ilSpan, xlSpan, stride, mode, out, surfaceCounter);
  }
}

void HuxPickBrickCubeSurf::mergeSurfaces()
{
  const DBaseRef<DBaseSeismicBrickCube> brickCube = cube();
  HuxScopedDatabase db{HuxSeismicObject(brickCube)};
  MergeRun run;
  run.maxStored = m_criteria.maxSurfs();
  m_criteria.setMaxSurfs(INT_MAX);
  try {
    run.reader = brickCube->get_brick_reader();
    if (!run.reader)
      throw std::runtime_error(QStringLiteral("The bricks of %1 cannot be read.").arg(brickCube.name()).toStdString());
    const Info3DGrid& grid = run.reader->info();
    run.core = int(grid.core());
    db.open(false);
    if (inputsPresent(db)) {
      prepareOutput(db);
      updateMonitor(QStringLiteral("Surface generation and merge ..."));
      brickCube->inlineRange(run.il);
      brickCube->crosslineRange(run.xl);
      brickCube->timesliceRange(run.t);
      const vec<unsigned int, 3> counts = grid.brickCount();
      spiralBrickOrder(vec<unsigned int, 2>(counts[2], counts[1]), run.order);
      for (unsigned int i = 0; i < counts[0] && run.stored < run.maxStored; ++i)
        runLayer(run, db, i);
      commitSurfaceOutput(db);
      db.close();
      updateMonitor(QStringLiteral("Done."));
    }
  } catch (const std::exception& error) {
    db.rollbackTransaction();
    const QString text = QString::fromLocal8Bit(error.what());
    updateMonitor(text.isEmpty() ? QStringLiteral("Unknown exception") : text);
  }
  m_criteria.setMaxSurfs(run.maxStored);
}

void HuxPickBrickCubeSurf::runLayer(MergeRun& run, HuxScopedDatabase& db, unsigned int layer)
{
  const unsigned int layers = run.reader->info().brickCount()[0];
  updateMonitor(QStringLiteral("%1 % done").arg(double(float(layer) * 100.0f / float(layers)), 0, 'g', -1));
  run.columns.assign(run.order.size(), Column());
  for (std::size_t k = 0; k < run.order.size(); ++k) {
    Column& c = run.columns[k];
    c.position = vec<unsigned int, 3>(layer, run.order[k][1], run.order[k][0]);
    c.brickId = run.reader->pos2id(c.position, 0);
    generateBrickSurfaces(int(c.brickId), c.position, run.core, db, run.surfaceCounter, c.surfaces);
  }
  if (m_criteria.storeTemporaryBrickSurfaces)
    for (Column& c : run.columns)
      for (HuxSurface& s : c.surfaces)
        db.saveSurface(outputDataset, s, nullptr, false, int(c.brickId));

  run.touched.clear();
  for (const Column& c : run.columns)
    mergeColumn(run, c);
  run.columns.clear(); // one layer of brick surfaces at a time
  if (layer + 1 == layers)
    run.touched.clear();
  std::vector<unsigned int> done;
  for (const auto& entry : run.open)
    if (!run.touched.count(entry.first))
      done.push_back(entry.first);
  for (unsigned int id : done) {
    completeMerged(run, db, id);
    run.open.erase(id);
  }
}

void HuxPickBrickCubeSurf::mergeColumn(MergeRun& run, const Column& column)
{
  const vec<unsigned int, 3>& p = column.position;
  int ilLimits[2], xlLimits[2];
  double tBounds[2];
  brickBounds(p, run.core, run.il, run.xl, run.t, ilLimits, xlLimits, tBounds);
  const double tLimits[2] = {tBounds[0] + 2.0 * run.t[2], tBounds[1] - 2.0 * run.t[2]};

  const Info3DGrid& grid = run.reader->info();
  const int core = run.core;
  const int area = std::min(int(grid.size[2]) - core * int(p[2]), core) *
                   std::min(int(grid.size[1]) - core * int(p[1]), core);
  const int threshold = int(float(area) * float(m_criteria.ignoreSmallBrickPercent) / 100.0f);
  std::vector<int> neighbours;
  brickNeighbours(*run.reader, p, neighbours);

  std::map<unsigned int, std::pair<int, unsigned int>> best; // merged id -> (surface, matches)
  std::set<int> used;
  for (int j = 0; j < int(column.surfaces.size()); ++j) {
    const HuxSurface& s = column.surfaces[std::size_t(j)];
    if (s.pointCount() < threshold)
      continue;
    HuxBrickBorder border;
    s.borderPoints(border, ilLimits, xlLimits, tLimits);
    for (int n : neighbours) {
      const auto range = run.registry.equal_range(unsigned(n));
      for (auto it = range.first; it != range.second; ++it) {
        const auto merged = run.open.find(it->second);
        if (merged == run.open.end())
          continue;
        const auto part = merged->second.find(unsigned(n));
        if (part == merged->second.end())
          continue;
        unsigned int matches = 0, misses = 0;
        countBorderMatches(border, part->second.border, matches, misses);
        if (int(matches) >= m_criteria.minMatchingPoints && int(misses) <= m_criteria.maxMissMatchPoints &&
            matches > best[it->second].second)
          best[it->second] = {j, matches};
      }
    }
  }
  for (const auto& [m, choice] : best) {
    if (choice.second == 0)
      continue;
    HuxBrickContribution part;
    part.surface = column.surfaces[std::size_t(choice.first)];
    part.surface.borderPoints(part.border, ilLimits, xlLimits, tLimits);
    used.insert(choice.first);
    run.touched.insert(m);
    run.registry.emplace(column.brickId, m);
    run.open[m][column.brickId] = std::move(part);
  }
  for (int j = 0; j < int(column.surfaces.size()); ++j) {
    if (used.count(j))
      continue;
    const unsigned int n = ++run.mergedCounter;
    HuxBrickContribution part;
    part.surface = column.surfaces[std::size_t(j)];
    part.surface.borderPoints(part.border, ilLimits, xlLimits, tLimits);
    run.touched.insert(n);
    run.registry.emplace(column.brickId, n);
    run.open[n][column.brickId] = std::move(part);
  }
}

void HuxPickBrickCubeSurf::completeMerged(MergeRun& run, HuxScopedDatabase& db, unsigned int mergedId)
{
  HuxSurface merged;
  std::set<std::pair<int, int>> cells;
  bool first = true;
  for (const auto& [brickId, part] : run.open[mergedId]) {
    int ilBounds[2], xlBounds[2];
    double tBounds[2];
    brickBounds(run.reader->id2pos(BrickKey(0, brickId)), run.core, run.il, run.xl, run.t, ilBounds, xlBounds,
                tBounds);
    // The upper bounds are the next bricks' first own lines.
    HuxPointList points = part.surface.points();
    removeBoundaryPoints(points, ilBounds[1], xlBounds[1]);
    if (first) {
      merged = part.surface;
      merged.setPoints(points);
      for (const HuxPoint& pt : points)
        cells.emplace(pt.iline(), pt.crossline());
      first = false;
      continue;
    }
    for (const HuxPoint& pt : points)
      if (cells.emplace(pt.iline(), pt.crossline()).second)
        merged.appendPoint(pt);
  }
  if (merged.pointCount() < m_criteria.delSmall() || run.stored >= run.maxStored)
    return;
  finishSurface(merged);
  merged.setName(QStringLiteral("merge_surf_%1").arg(++run.stored).toStdString());
  db.saveSurface(outputDataset, merged, nullptr, false, -1);
  updateMonitor(QStringLiteral("%1 has been saved in database; size = %2.")
                    .arg(QString::fromStdString(merged.name()))
                    .arg(merged.pointCount()));
}

// Gridding and snapping of a merged surface, as the criteria ask.
void HuxPickBrickCubeSurf::finishSurface(HuxSurface& surface)
{
  const HuxSeismicObject object(cube());
  const int mode = griddingMode(m_criteria);
  if (mode >= 0) {
    GridData raster(surface.toStructuredPoints(object));
    raster.setRotationAngleDegrees(cube()->angle());
    const vtkSmartPointer<vtkStructuredPoints> gridded = hostGridDataSet(mode, raster.getVtkStructuredPoints());
    if (gridded)
      surface.fromGrid(gridded, object);
    else
      updateMonitor(QStringLiteral("The host could not grid a merged surface: it is kept as tracked."));
  }
  if (m_criteria.snapBrickSurfaces)
    snapSurfaceToExtrema(surface, DBaseRef<DBaseObject>(cube()), m_criteria.snapTolerance);
}

} // namespace Kalvor
