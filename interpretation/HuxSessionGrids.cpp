#include "HuxSessionGrids.h"

#include "HuxDatabase.h"
#include "HuxSurfaceElementGroup.h"
#include "HuxSurfacePool.h"
#include "HuxSurfacePoolRow.h"
#include "Plot2DItemGrid.h"

#include <functional>

namespace Kalvor {

HuxSurfacePoolRow poolRowOf(const Plot2DItemGrid& item)
{
  HuxSurfacePoolRow row;
  row.surface = item.name();
  row.visible = item.isVisible();
  row.displayType = item.displayType();
  row.color = item.color().name();
  row.mapAttribute = item.attributeName().isNull() ? QString("") : item.attributeName();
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

QList<Plot2DItemGrid*> loadSurfacePool(HuxDatabase& db, const QString& session)
{
  QList<Plot2DItemGrid*> items;
  for (const HuxSurfacePoolRow& row : db.loadSurfacePool(session))
    items << gridItemOf(row);
  return items;
}

void saveSessionInfo(HuxDatabase& db, const QString& session, const QString& surfaceStorage,
                     const QString& surfaceDataset, boost::shared_ptr<HuxSurfacePool> pool)
{
  db.saveSessionInfo(session, surfaceStorage, surfaceDataset, pool ? pool->toBytes() : QByteArray());
}

void loadSessionInfo(HuxDatabase& db, const QString& session, QString& surfaceStorage, QString& surfaceDataset,
                     boost::shared_ptr<HuxSurfacePool> pool)
{
  const QByteArray bytes = db.loadSessionInfo(session, surfaceStorage, surfaceDataset);
  if (pool)
    pool->fromBytes(bytes);
}

} // namespace Kalvor
