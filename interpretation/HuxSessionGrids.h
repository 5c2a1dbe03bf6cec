#pragma once
// The map grids and the selection pool of an interpretation session in its
// module database: grid items to and from their surface pool rows, the pool
// to and from its session row.

#include <QList>
#include <QString>

#include <boost/shared_ptr.hpp>

namespace Kalvor {

class HuxDatabase;
class HuxSurfacePool;
class Plot2DItemGrid;
struct HuxSurfacePoolRow;

HuxSurfacePoolRow poolRowOf(const Plot2DItemGrid& item);
// A new item the caller owns: a map item when the row is no monochrome row
// and names an attribute, else a monochrome item (black for an invalid colour).
Plot2DItemGrid* gridItemOf(const HuxSurfacePoolRow& row);

// The map's grids in the order of their pool entries, depth first, then
// those no entry holds: the order in which opening binds entries to grids.
QList<Plot2DItemGrid*> gridsInPoolOrder(const HuxSurfacePool& pool, const QList<Plot2DItemGrid*>& mapGrids);

void saveSurfacePool(HuxDatabase& db, const QString& session, const QList<Plot2DItemGrid*>& items);
// The stored rows keep no grid steps: each record takes them from its grid's
// node spacing on the database's cube, or else from the surface dataset's
// parameters, so that every edit works on it as on a new grid.
QList<Plot2DItemGrid*> loadSurfacePool(HuxDatabase& db, const QString& session,
                                       const QString& surfaceDataset = QString());

void saveSessionInfo(HuxDatabase& db, const QString& session, const QString& surfaceStorage,
                     const QString& surfaceDataset, boost::shared_ptr<HuxSurfacePool> pool);
// Fills the pool from the session row; the texts stay as they were without one.
void loadSessionInfo(HuxDatabase& db, const QString& session, QString& surfaceStorage, QString& surfaceDataset,
                     boost::shared_ptr<HuxSurfacePool> pool);

} // namespace Kalvor
