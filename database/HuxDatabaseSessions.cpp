// The session row and the map grids of interpretation sessions in the module
// database.

#include "HuxDatabase.h"

#include "HuxSqlIdentifier.h"
#include "HuxSurfacePoolRow.h"
#include "HuxTable.h"

#include "VtkByteArray.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Kalvor {

namespace {

QString poolTable(const QString& session) { return session + QStringLiteral("_surfacepool"); }
QString polygonTable(const QString& session) { return session + QStringLiteral("_polygon"); }

} // namespace

void HuxDatabase::saveSessionInfo(const QString& session, const QString& surfaceStorage,
                                  const QString& surfaceDataset, const QByteArray& selectionPool)
{
  writeBlob(QStringLiteral("INSERT INTO %1 (SURFACE_STORAGE, SURFACE_DATASET, SELECTION_POOL) VALUES (?, ?, @blob)")
                .arg(huxQuoteIdentifier(session)),
            selectionPool, selectionPool.size(), {surfaceStorage, surfaceDataset});
}

QByteArray HuxDatabase::loadSessionInfo(const QString& session, QString& surfaceStorage, QString& surfaceDataset)
{
  if (!isOpen())
    return QByteArray();
  const QString table = huxQuoteIdentifier(session);
  if (HuxTablePtr rows = query(QStringLiteral("SELECT SURFACE_STORAGE, SURFACE_DATASET FROM %1").arg(table))) {
    for (const QVector<QString>& row : rows->rows) {
      surfaceStorage = row.value(0);
      surfaceDataset = row.value(1);
    }
  }
  QByteArray pool;
  int size = 0;
  readBlob(QStringLiteral("SELECT SELECTION_POOL FROM %1 ORDER BY id LIMIT 1").arg(table), pool, size);
  return pool;
}

void HuxDatabase::saveSurfacePool(const QString& session, const QList<HuxSurfacePoolRow>& rows)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(poolTable(session));
  for (const HuxSurfacePoolRow& row : rows) {
    const QByteArray grid = vtkDataSetToQByteArray(row.grid);
    writeBlob(QStringLiteral("INSERT INTO %1 (SURFACE, VISIBILITY, DISPLAY_TYPE, COLOR, MAP_ATTRIBUTE, VTK_DATA) "
                             "VALUES (?, ?, ?, ?, ?, @blob)")
                  .arg(table),
              grid, grid.size(),
              {row.surface, row.visible ? 1 : 0, row.displayType, row.color,
               row.mapAttribute.isNull() ? QString("") : row.mapAttribute});
    // The row just inserted: two grids of one name keep a record each.
    const QByteArray raw = row.record.toByteArray();
    writeBlob(QStringLiteral("UPDATE %1 SET RAW_DATA=@blob WHERE id=last_insert_rowid()").arg(table), raw, raw.size(),
              {});
  }
}

QList<HuxSurfacePoolRow> HuxDatabase::loadSurfacePool(const QString& session)
{
  QList<HuxSurfacePoolRow> out;
  // Throws the conversion error for an object that is not a cube.
  const double angle = m_object.cubeGeometry().angle;
  const QString pool = poolTable(session);
  HuxTablePtr rows = query(QStringLiteral("SELECT SURFACE, VISIBILITY, DISPLAY_TYPE, COLOR, MAP_ATTRIBUTE, id FROM %1 "
                                          "ORDER BY id")
                               .arg(huxQuoteIdentifier(pool)));
  if (!rows)
    return out;
  for (const QVector<QString>& cells : rows->rows) {
    HuxSurfacePoolRow row;
    row.surface = cells.value(0);
    row.visible = cells.value(1).toInt() != 0;
    row.displayType = cells.value(2).toInt();
    row.color = cells.value(3);
    row.mapAttribute = cells.value(4);
    // By row: names repeat.
    const int id = cells.value(5).toInt();
    row.grid = gridFromRow(pool, QStringLiteral("id=?"), {id});
    // A pool table has no catalogue row: its records have no grid steps (0),
    // and a grid made from one is refused rather than sized by a division by 0.
    row.record = recordFromRow(pool, QStringLiteral("id=?"), {id});
    row.record.deltaInline = row.record.deltaCrossline = 0;
    row.rotationDegrees = angle;
    out.append(row);
  }
  return out;
}

QStringList HuxDatabase::polygonNames(const QString& session)
{
  const QString table = polygonTable(session);
  if (!isOpen() || !hasTable(table))
    return QStringList();
  return firstColumn(QStringLiteral("SELECT NAME FROM %1 ORDER BY id").arg(huxQuoteIdentifier(table)));
}

} // namespace Kalvor
