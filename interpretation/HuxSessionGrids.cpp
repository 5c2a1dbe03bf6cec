/*
 * Converts map grids to surface pool rows and back, and passes those rows and the pool's own bytes
 * to and from the module database. Saving writes rows in the order of the list it is given, which
 * gridsInPoolOrder can supply from the pool tree. Loading first settles the line steps of each
 * row's record and only then builds the grid item, since the item is handed the record as it
 * stands at that moment. The functions share no state: all they need comes in as arguments.
 */
#include "HuxSessionGrids.h"

#include "HuxDatabase.h"
#include "HuxSurfaceElementGroup.h"
#include "HuxSurfacePool.h"
#include "HuxSurfacePoolRow.h"
#include "Plot2DItemGrid.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace Kalvor {

namespace {

// Lines between two grid nodes: the node spacing over the world length of one
// line step; 0 when that is no whole number of lines.
int linesPerNode(double spacing, double lineLength)
{
  // Written as a negated comparison so that a NaN line length is refused along with zero and
  // negative ones.
  if (!(lineLength > 0.0) || !std::isfinite(spacing))
    return 0;
  const double lines = std::fabs(spacing) / lineLength;
  const double whole = std::round(lines);
  if (whole < 1.0 || whole > 1e6 || std::fabs(lines - whole) > 1e-6 * whole)
    return 0;
  return int(whole);
}

} // namespace

HuxSurfacePoolRow poolRowOf(const Plot2DItemGrid& item)
{
  HuxSurfacePoolRow row;
  row.surface = item.name();
  row.visible = item.isVisible();
  row.displayType = item.displayType();
  row.color = item.color().name();
  row.mapAttribute = item.attributeName().isNull() ? QString("") : item.attributeName();
  // An item without grid data leaves row.grid null; loadSurfacePool tests for that before it reads
  // the spacing.
  if (item.grid())
    row.grid = item.grid()->getVtkStructuredPoints();
  row.record = item.surface();
  return row;
}

Plot2DItemGrid* gridItemOf(const HuxSurfacePoolRow& row)
{
  boost::shared_ptr<GridData> grid(new GridData(row.grid));
  grid->setRotationAngleDegrees(row.rotationDegrees);
  Plot2DItemGrid* item = nullptr;
  if (row.displayType != Plot2DItemGrid::MonochromeDisplay && !row.mapAttribute.isEmpty()) {
    item = new Plot2DItemGrid(grid, attributeLookupTable(*grid, row.mapAttribute));
    item->setAttributeName(row.mapAttribute);
    // The picture of the stored attribute, not of the active scalars.
    item->setMapDisplay(item->lookupTable(), row.mapAttribute);
  } else {
    const QColor colour(row.color);
    item = new Plot2DItemGrid(grid, colour.isValid() ? colour : QColor(Qt::black));
  }
  item->setName(row.surface);
  item->setSurface(row.record);
  item->setVisible(row.visible);
  return item;
}

QList<Plot2DItemGrid*> gridsInPoolOrder(const HuxSurfacePool& pool, const QList<Plot2DItemGrid*>& mapGrids)
{
  QList<Plot2DItemGrid*> ordered;
  // Groups are entered but not listed themselves. An entry counts only if its item is a grid of
  // this map, and a grid held by two entries keeps its first place.
  std::function<void(const HuxSurfaceElement&)> walk = [&](const HuxSurfaceElement& element) {
    if (const HuxSurfaceElementGroup* group = element.asGroup()) {
      for (const auto& child : group->children())
        walk(*child);
      return;
    }
    auto* grid = qobject_cast<Plot2DItemGrid*>(element.item());
    if (grid && mapGrids.contains(grid) && !ordered.contains(grid))
      ordered << grid;
  };
  for (int i = 0; i < pool.size(); ++i)
    walk(*pool.at(i));
  // With a pool of B and a group holding A, and a map of A, B and C, the result is B, A, C.
  for (Plot2DItemGrid* grid : mapGrids)
    if (!ordered.contains(grid))
      ordered << grid;
  return ordered;
}

void saveSurfacePool(HuxDatabase& db, const QString& session, const QList<Plot2DItemGrid*>& items)
{
  QList<HuxSurfacePoolRow> rows;
  for (const Plot2DItemGrid* item : items)
    if (item)
      rows << poolRowOf(*item);
  db.saveSurfacePool(session, rows);
}

QList<Plot2DItemGrid*> loadSurfacePool(HuxDatabase& db, const QString& session, const QString& surfaceDataset)
{
  QList<HuxSurfacePoolRow> rows = db.loadSurfacePool(session);
  if (rows.isEmpty())
    return {};
  const HuxCubeGeometry& cube = db.object().cubeGeometry();
  int datasetSteps[2] = {0, 0};
  bool datasetRead = false;
  QList<Plot2DItemGrid*> items;
  for (HuxSurfacePoolRow& row : rows) {
    HuxSurface& record = row.record;
    record.deltaInline = record.deltaCrossline = 0;
    if (row.grid) {
      const double* spacing = row.grid->GetSpacing();
      record.deltaInline = linesPerNode(spacing[0], cube.inlineStepLength());
      record.deltaCrossline = linesPerNode(spacing[1], cube.crosslineStepLength());
    }
    // If either step is missing, both are taken from the dataset, so the pair comes from one
    // source.
    if (record.deltaInline <= 0 || record.deltaCrossline <= 0) {
      if (!datasetRead && !surfaceDataset.isEmpty() && db.hasTable(surfaceDataset)) {
        try {
          db.surfaceDeltas(surfaceDataset, datasetSteps[0], datasetSteps[1]);
        } catch (const std::runtime_error&) {
          // A dataset without steps leaves the record without them: its edits say so.
        }
      }
      // Set even when the read was skipped or failed, so the dataset is asked at most once per
      // load and later rows reuse its steps.
      datasetRead = true;
      record.deltaInline = datasetSteps[0];
      record.deltaCrossline = datasetSteps[1];
    }
    items << gridItemOf(row);
  }
  return items;
}

void saveSessionInfo(HuxDatabase& db, const QString& session, const QString& surfaceStorage,
                     const QString& surfaceDataset, boost::shared_ptr<HuxSurfacePool> pool)
{
  // Without a pool the session row gets empty bytes.
  db.saveSessionInfo(session, surfaceStorage, surfaceDataset, pool ? pool->toBytes() : QByteArray());
}

void loadSessionInfo(HuxDatabase& db, const QString& session, QString& surfaceStorage, QString& surfaceDataset,
                     boost::shared_ptr<HuxSurfacePool> pool)
{
  const QByteArray bytes = db.loadSessionInfo(session, surfaceStorage, surfaceDataset);
  // A caller that passes no pool still gets the two texts.
  if (pool)
    pool->fromBytes(bytes);
}

} // namespace Kalvor
