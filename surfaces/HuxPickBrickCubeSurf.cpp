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
#include <cmath>
#include <cstdint>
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

// For each surface the first surface of its unit: surfaces of one snap mode
// sharing more than 5 % of the smaller one's points (same position, times
// less than 0.1 apart) are one unit, and so is a chain of them.
std::vector<std::size_t> overlappingUnits(const std::vector<HuxSurface>& surfaces)
{
  std::vector<std::size_t> root(surfaces.size());
  for (std::size_t j = 0; j < root.size(); ++j)
    root[j] = j;
  auto find = [&root](std::size_t j) {
    while (root[j] != j)
      j = root[j] = root[root[j]];
    return j;
  };
  struct Entry {
    std::uint64_t cell;
    double time;
    std::size_t surface;
  };
  std::vector<Entry> entries;
  for (std::size_t j = 0; j < surfaces.size(); ++j)
    for (const HuxPoint& p : surfaces[j].points())
      entries.push_back({(std::uint64_t(std::uint32_t(p.iline())) << 32) | std::uint32_t(p.crossline()), p.time(), j});
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.cell != b.cell ? a.cell < b.cell : a.surface < b.surface; });
  std::map<std::pair<std::size_t, std::size_t>, int> shared;
  for (std::size_t first = 0, end = 0; first < entries.size(); first = end) {
    for (end = first + 1; end < entries.size() && entries[end].cell == entries[first].cell;)
      ++end;
    for (std::size_t a = first; a < end; ++a)
      for (std::size_t b = a + 1; b < end; ++b) {
        const std::size_t i = entries[a].surface, j = entries[b].surface;
        if (i != j && surfaces[i].snapMode == surfaces[j].snapMode &&
            std::fabs(entries[a].time - entries[b].time) < 0.1)
          ++shared[{i, j}];
      }
  }
  for (const auto& [pair, n] : shared)
    if (n > 0.05 * std::min(surfaces[pair.first].pointCount(), surfaces[pair.second].pointCount())) {
      const std::size_t a = find(pair.first), b = find(pair.second);
      root[std::max(a, b)] = std::min(a, b);
    }
  for (std::size_t j = 0; j < root.size(); ++j)
    root[j] = find(j);
  return root;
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
  // Merged id -> brick id -> the brick's surfaces in it.
  std::map<unsigned int, std::map<unsigned int, std::vector<HuxBrickContribution>>> open;
  std::multimap<unsigned int, unsigned int> registry; // brick id -> merged id, once per pair
  std::map<unsigned int, unsigned int> unitedInto;    // merged id -> the one it was made part of
  std::set<unsigned int> touched;
  unsigned int mergedCounter = 0;
  unsigned int surfaceCounter = 0;
  int stored = 0;                // names the merged surfaces
  std::map<int, int> storedOfMode; // the limit holds per snap mode, as on a cube

  bool full(int snapMode) const
  {
    const auto it = storedOfMode.find(snapMode);
    return (it == storedOfMode.end() ? 0 : it->second) >= maxStored;
  }
  // Whether any snap mode may still store a surface.
  bool storing() const
  {
    for (int mode = 1; mode <= 5; ++mode)
      if (!full(mode))
        return true;
    return false;
  }

  unsigned int resolve(unsigned int id) const
  {
    for (auto it = unitedInto.find(id); it != unitedInto.end(); it = unitedInto.find(id))
      id = it->second;
    return id;
  }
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
  const QString refused =
      surfaceInputsRefusal(db, outputDataset, {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset});
  if (refused.isEmpty())
    return true;
  updateMonitor(refused);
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
      for (unsigned int i = 0; i < counts[0] && run.storing(); ++i)
        runLayer(run, db, i);
      const QString why =
          run.maxStored < 1
              ? QStringLiteral("No surface was generated: the maximum number of surfaces is %1.").arg(run.maxStored)
              : QStringLiteral("No surface was generated: no merged surface has at least %1 points. Lower \"Delete "
                               "small surface\" to keep smaller ones.")
                    .arg(m_criteria.delSmall());
      const QString none = finishSurfaceOutput(db, outputDataset, why);
      db.close();
      updateMonitor(none.isEmpty() ? QStringLiteral("Done.") : none);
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

  // Per brick surface: its border and the open merged surfaces it matches.
  const std::size_t count = column.surfaces.size();
  std::vector<HuxBrickBorder> borders(count);
  std::vector<std::vector<unsigned int>> matched(count);
  // A surface below the threshold joins no surfaces together: it may only go
  // into the one it matches best (merged id, matches).
  std::vector<std::pair<unsigned int, unsigned int>> bestOfSmall(count, {0u, 0u});
  for (std::size_t j = 0; j < count; ++j) {
    const HuxSurface& s = column.surfaces[j];
    s.borderPoints(borders[j], ilLimits, xlLimits, tLimits);
    sortBorder(borders[j]);
    const bool small = s.pointCount() < threshold;
    for (int n : neighbours) {
      const auto range = run.registry.equal_range(unsigned(n));
      for (auto it = range.first; it != range.second; ++it) {
        const auto merged = run.open.find(it->second);
        if (merged == run.open.end())
          continue;
        const auto parts = merged->second.find(unsigned(n));
        if (parts == merged->second.end())
          continue;
        unsigned int matches = 0, misses = 0, shared = 0;
        for (const HuxBrickContribution& part : parts->second)
          countBorderMatches(borders[j], part.border, matches, misses, &shared);
        // Where the bricks share fewer border positions than the matches
        // asked for (a small corner brick, a strip beside a fault), all of
        // them must match.
        const unsigned int needed = std::min(unsigned(std::max(1, m_criteria.minMatchingPoints)), shared);
        if (matches == 0 || matches < needed || int(misses) > m_criteria.maxMissMatchPoints)
          continue;
        if (!small)
          matched[j].push_back(it->second);
        else if (matches > bestOfSmall[j].second)
          bestOfSmall[j] = {it->second, matches};
      }
    }
  }
  // The surfaces of one brick and snap mode that share points are parts of
  // one: the generation core may take part of a surface again in a later
  // cycle, from horizons of another kind that the first left.
  const std::vector<std::size_t> unit = overlappingUnits(column.surfaces);
  std::vector<std::vector<unsigned int>> unitMatches(count);
  for (std::size_t j = 0; j < count; ++j)
    unitMatches[unit[j]].insert(unitMatches[unit[j]].end(), matched[j].begin(), matched[j].end());
  std::vector<std::pair<unsigned int, unsigned int>> unitBestOfSmall(count, {0u, 0u});
  for (std::size_t j = 0; j < count; ++j)
    if (bestOfSmall[j].second > unitBestOfSmall[unit[j]].second)
      unitBestOfSmall[unit[j]] = bestOfSmall[j];
  for (std::size_t u = 0; u < count; ++u)
    if (unitMatches[u].empty() && unitBestOfSmall[u].second > 0)
      unitMatches[u].push_back(unitBestOfSmall[u].first);
  // A unit that continues several merged surfaces makes them one: otherwise
  // each grows on as a copy of the others, or as a part of one reflector
  // that never meets the rest.
  for (std::vector<unsigned int>& ids : unitMatches) {
    for (unsigned int& m : ids)
      m = run.resolve(m);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (std::size_t k = 1; k < ids.size(); ++k)
      uniteMerged(run, ids[0], ids[k]);
  }
  std::vector<unsigned int> target(count, 0);
  for (std::size_t j = 0; j < count; ++j) {
    unsigned int& m = target[unit[j]];
    if (m == 0)
      m = unitMatches[unit[j]].empty() ? ++run.mergedCounter : run.resolve(unitMatches[unit[j]][0]);
    HuxBrickContribution part;
    part.surface = column.surfaces[j];
    part.border = std::move(borders[j]);
    std::vector<HuxBrickContribution>& parts = run.open[m][column.brickId];
    if (parts.empty())
      run.registry.emplace(column.brickId, m);
    parts.push_back(std::move(part));
    run.touched.insert(m);
  }
}

// Moves the contributions of merged surface from into merged surface into.
void HuxPickBrickCubeSurf::uniteMerged(MergeRun& run, unsigned int into, unsigned int from)
{
  auto& target = run.open[into];
  for (auto& [brickId, parts] : run.open[from]) {
    std::vector<HuxBrickContribution>& kept = target[brickId];
    const bool listed = !kept.empty();
    kept.insert(kept.end(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    const auto range = run.registry.equal_range(brickId);
    for (auto it = range.first; it != range.second;) {
      if (it->second != from) {
        ++it;
      } else if (listed) {
        it = run.registry.erase(it);
      } else {
        it->second = into;
        ++it;
      }
    }
  }
  run.open.erase(from);
  if (run.touched.erase(from))
    run.touched.insert(into);
  run.unitedInto[from] = into;
}

void HuxPickBrickCubeSurf::completeMerged(MergeRun& run, HuxScopedDatabase& db, unsigned int mergedId)
{
  HuxSurface merged;
  std::set<std::pair<int, int>> cells;
  std::vector<HuxPoint> onNextBricks;
  bool first = true;
  for (const auto& [brickId, parts] : run.open[mergedId]) {
    int ilBounds[2], xlBounds[2];
    double tBounds[2];
    brickBounds(run.reader->id2pos(BrickKey(0, brickId)), run.core, run.il, run.xl, run.t, ilBounds, xlBounds,
                tBounds);
    // Within a brick the larger surfaces first: where two disagree, the cell
    // keeps the time of the larger.
    std::vector<const HuxBrickContribution*> order;
    for (const HuxBrickContribution& part : parts)
      order.push_back(&part);
    std::stable_sort(order.begin(), order.end(), [](const HuxBrickContribution* a, const HuxBrickContribution* b) {
      return a->surface.pointCount() > b->surface.pointCount();
    });
    for (const HuxBrickContribution* part : order) {
      if (first) {
        merged = part->surface;
        merged.setPoints(HuxPointList());
        first = false;
      }
      // The upper bounds are the next bricks' first own lines: their points
      // come from those bricks, or from this one where no next brick has the
      // cell (a strip beside a fault that the next brick's surfaces miss).
      for (const HuxPoint& pt : part->surface.points()) {
        if (pt.iline() == ilBounds[1] || pt.crossline() == xlBounds[1])
          onNextBricks.push_back(pt);
        else if (cells.emplace(pt.iline(), pt.crossline()).second)
          merged.appendPoint(pt);
      }
    }
  }
  for (const HuxPoint& pt : onNextBricks)
    if (cells.emplace(pt.iline(), pt.crossline()).second)
      merged.appendPoint(pt);
  if (merged.pointCount() < m_criteria.delSmall() || run.full(merged.snapMode))
    return;
  finishSurface(merged);
  ++run.storedOfMode[merged.snapMode];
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
