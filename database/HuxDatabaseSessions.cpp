// Interpretation sessions (the session row, its map grids and its polygons)
// and attribute grid tables of the module database.

#include "HuxDatabase.h"

#include "HuxAttributeGridSlice.h"
#include "HuxPolygonBlob.h"
#include "HuxSqlIdentifier.h"
#include "HuxSurfacePoolRow.h"
#include "HuxTable.h"

#include "VtkByteArray.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace Kalvor {

namespace {

const char* const SessionInitFailure = "Interpretation session cannot be initialized.";
const char* const AttributeGridInitFailure = "AttributeGridSlice dataset cannot be initialized.";

QString poolTable(const QString& session) { return session + QStringLiteral("_surfacepool"); }
QString polygonTable(const QString& session) { return session + QStringLiteral("_polygon"); }

} // namespace

void HuxDatabase::createInterpretationSession(const QString& session)
{
  if (!isOpen())
    return;
  const QString pool = poolTable(session), polygons = polygonTable(session);
  if (hasTable(session))
    exec(QStringLiteral("DROP TABLE %1").arg(huxQuoteIdentifier(session)));
  exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE_STORAGE VCHAR(256), "
                      "SURFACE_DATASET VCHAR(256), SELECTION_POOL BLOB)")
           .arg(huxQuoteIdentifier(session)));
  if (hasTable(pool))
    exec(QStringLiteral("DROP TABLE %1").arg(huxQuoteIdentifier(pool)));
  int rc = exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE VCHAR(256), VISIBILITY BOOLEAN, "
                               "DISPLAY_TYPE INTEGER, COLOR VCHAR(256), MAP_ATTRIBUTE VCHAR(256), VTK_DATA BLOB, "
                               "RAW_DATA BLOB)")
                    .arg(huxQuoteIdentifier(pool)));
  // The polygons of an earlier session of the same name stay.
  if (!hasTable(polygons))
    rc = exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, NAME VCHAR(256), POLYGON BLOB)")
                  .arg(huxQuoteIdentifier(polygons)));
  if (rc != SQLITE_OK)
    throw std::runtime_error(SessionInitFailure);
}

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
    const QByteArray raw = row.record.toByteArray();
    writeBlob(QStringLiteral("UPDATE %1 SET RAW_DATA=@blob WHERE SURFACE=?").arg(table), raw, raw.size(),
              {row.surface});
  }
}

QList<HuxSurfacePoolRow> HuxDatabase::loadSurfacePool(const QString& session)
{
  QList<HuxSurfacePoolRow> out;
  // Throws the conversion error for an object that is not a cube.
  const double angle = m_object.cubeGeometry().angle;
  const QString pool = poolTable(session);
  HuxTablePtr rows = query(QStringLiteral("SELECT SURFACE, VISIBILITY, DISPLAY_TYPE, COLOR, MAP_ATTRIBUTE FROM %1")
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
    row.grid = gridFromRow(pool, QStringLiteral("SURFACE=?"), {row.surface});
    row.record = loadSurface(pool, row.surface);
    row.rotationDegrees = angle;
    out.append(row);
  }
  return out;
}

void HuxDatabase::savePolygon(const QString& session, const QString& name, const QVector<QPointF>& polygon)
{
  if (!isOpen())
    return;
  const QByteArray bytes = polygonToBytes(polygon);
  writeBlob(QStringLiteral("INSERT INTO %1 (NAME, POLYGON) VALUES (?, @blob)")
                .arg(huxQuoteIdentifier(polygonTable(session))),
            bytes, bytes.size(), {name});
}

QVector<QPointF> HuxDatabase::loadPolygon(const QString& table, const QString& name)
{
  if (!isOpen() || !hasTable(table))
    return QVector<QPointF>();
  QByteArray bytes;
  int size = 0;
  readBlob(QStringLiteral("SELECT POLYGON FROM %1 WHERE NAME=? ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table)),
           bytes, size, {name});
  return polygonFromBytes(bytes);
}

QStringList HuxDatabase::polygonNames(const QString& session)
{
  const QString table = polygonTable(session);
  if (!isOpen() || !hasTable(table))
    return QStringList();
  return firstColumn(QStringLiteral("SELECT NAME FROM %1 ORDER BY id").arg(huxQuoteIdentifier(table)));
}

void HuxDatabase::createAttributeGridTable(const QString& name)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(name);
  if (hasTable(name))
    exec(QStringLiteral("DROP TABLE %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SLICE_ID INTEGER, RAW_DATA BLOB, "
                            "VTK_OUTLINE BLOB)")
                 .arg(table),
             AttributeGridInitFailure);
}

void HuxDatabase::addAttributeGridSlice(const QString& table, int sliceId, const HuxAttributeGridSlice& grid)
{
  const QString quoted = huxQuoteIdentifier(table);
  const QByteArray raw(reinterpret_cast<const char*>(grid.values), int(grid.valueCount() * sizeof(double)));
  writeBlob(QStringLiteral("INSERT INTO %1 (SLICE_ID, RAW_DATA) VALUES (?, @blob)").arg(quoted), raw, raw.size(),
            {sliceId});
  const QByteArray outline = vtkDataSetToQByteArray(grid.outline);
  writeBlob(QStringLiteral("UPDATE %1 SET VTK_OUTLINE=@blob WHERE SLICE_ID=?").arg(quoted), outline, outline.size(),
            {sliceId});
}

HuxAttributeGridSlice* HuxDatabase::loadAttributeGridSlice(const QString& table, int sliceId)
{
  const QString quoted = huxQuoteIdentifier(table);
  QByteArray raw, outlineBytes;
  int rawSize = 0, outlineSize = 0;
  readBlob(QStringLiteral("SELECT RAW_DATA FROM %1 WHERE SLICE_ID=? ORDER BY id LIMIT 1").arg(quoted), raw, rawSize,
           {sliceId});
  readBlob(QStringLiteral("SELECT VTK_OUTLINE FROM %1 WHERE SLICE_ID=? ORDER BY id LIMIT 1").arg(quoted),
           outlineBytes, outlineSize, {sliceId});
  auto outline = vtkPolyData::SafeDownCast(QByteArrayToVTKDataSet(outlineBytes));
  // Without an outline of two rows there is no grid; a short value blob
  // gives the whole rows it holds.
  const int nx = outline ? int(outline->GetNumberOfPoints() / 2) : 0;
  const int ny = nx > 0 ? int(raw.size() / (8 * qint64(nx))) : 0;
  auto* grid = new HuxAttributeGridSlice(nx, ny, nullptr, outline);
  if (grid->valueCount() > 0)
    std::memcpy(grid->values, raw.constData(), std::size_t(grid->valueCount()) * sizeof(double));
  return grid;
}

} // namespace Kalvor
