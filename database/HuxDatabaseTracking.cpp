// Tracking slice tables and brick tracking tables of the module database.

#include "HuxDatabase.h"

#include "HuxBrickTracking.h"
#include "HuxSqlIdentifier.h"

#include "VtkByteArray.h"
#include "kvVtkDataPainter.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Kalvor {

namespace {

const char* const TrackingInitFailure = "Tracking dataset cannot be initialized.";

// Missing data becomes an invalid QVariant rather than the bytes of an empty data set.
QVariant blobValue(vtkSmartPointer<vtkPolyData> data)
{
  if (!data)
    return QVariant();
  return QVariant(vtkDataSetToQByteArray(data));
}

} // namespace

// Builds the SLICE_ID under which a slice is stored: the object's name for a line, "12" for slice
// 12 of a cube, or "12-40" if it has a second id of 40. All slices of a line therefore share one
// key. Other kinds of object give an empty key, which sliceRow treats as nothing to store.
QString HuxDatabase::sliceKey(const HuxSlice& slice) const
{
  switch (m_object.kind) {
  case HuxSeismicObject::SeismicLine:
    return m_object.name;
  case HuxSeismicObject::SeismicCube:
  case HuxSeismicObject::SeismicBrickCube:
    if (slice.secondId() != -1)
      return QStringLiteral("%1-%2").arg(slice.id()).arg(slice.secondId());
    return QString::number(slice.id());
  default:
    return QString();
  }
}

// Drops an existing dataset of this name with its rows before creating the table anew.
void HuxDatabase::createTrackingTable(const QString& name)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(name);
  if (datasetNames().contains(name))
    exec(QStringLiteral("DROP TABLE %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SLICE_ID INTEGER, RAW_DATA BLOB, VTK_DATA BLOB)")
                 .arg(table),
             TrackingInitFailure);
  // Slices are looked up by SLICE_ID, which is not unique and so has no index of its own.
  addKeyIndex(name, QStringLiteral("SLICE_ID"));
}

// Stores a single slice, preparing the statement just for it. For many slices, prepare once with
// prepareSliceInsert and pass each row to insertSliceRow.
void HuxDatabase::addSlice(const QString& table, HuxSlice& slice)
{
  if (!isOpen())
    return;
  const HuxSliceRow row = sliceRow(slice);
  // An empty slice, or one without a key, is skipped without an error.
  if (row.empty())
    return;
  insertSliceRow(*prepareSliceInsert(table), row);
}

// Gathers everything an insert needs without using the connection. The result is empty for a slice
// of size 0 or without a key. The slice is not const because its display data may have to be
// created.
HuxSliceRow HuxDatabase::sliceRow(HuxSlice& slice) const
{
  HuxSliceRow row;
  if (slice.size() == 0)
    return row;
  row.key = sliceKey(slice);
  if (row.key.isEmpty())
    return row;
  const HuxWorldPosition position = m_object.worldPosition();
  slice.writeBytes(row.raw);
  // The display data's bytes straight from the horizons where they can be.
  if (!slice.writeDisplayBytes(position, row.display)) {
    // The painter is asked for its data only after this call has created it.
    slice.createDisplayData(position);
    row.display = vtkDataSetToQByteArray(slice.dataPainter()->getVtkPolyData(true));
  }
  return row;
}

// One insert with both blobs: rows of a 2D line share their key, so a later
// update by key would overwrite the display data of every row.
std::unique_ptr<HuxStatement> HuxDatabase::prepareSliceInsert(const QString& table)
{
  auto statement = std::make_unique<HuxStatement>(
      m_connection,
      QStringLiteral("INSERT INTO %1 (SLICE_ID, RAW_DATA, VTK_DATA) VALUES (?, ?, ?)").arg(huxQuoteIdentifier(table)));
  // Checked here so that the caller never receives a statement that cannot run.
  if (!statement->prepared())
    throw std::runtime_error("Blob data cannot be written into database: " + statement->error());
  return statement;
}

void HuxDatabase::insertSliceRow(HuxStatement& insert, const HuxSliceRow& row)
{
  // The blobs are bound where they lie: the row outlives the step, after
  // which the bindings are cleared.
  insert.reset();
  // The key is parameter 1, followed by the raw record as 2 and the display data as 3, in the
  // order of the columns in prepareSliceInsert.
  insert.bind({row.key});
  insert.bindStaticBlob(2, row.raw, row.raw.size());
  insert.bindStaticBlob(3, row.display, row.display.size());
  // The code is kept until after the reset, so the bindings are released on failure too and the
  // statement holds no pointers into the row.
  const int rc = insert.step();
  insert.reset();
  if (rc != SQLITE_DONE)
    throw std::runtime_error("Blob data cannot be written into database: " + insert.error());
}

// Rows that share a key are not told apart: the one with the lowest id is read.
HuxSlice HuxDatabase::loadSlice(const QString& table, const QString& sliceId)
{
  QByteArray bytes;
  int size = 0;
  readBlob(QStringLiteral("SELECT RAW_DATA FROM %1 WHERE SLICE_ID=? ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table)),
           bytes, size, {sliceId});
  HuxSlice slice(-1, -1);
  slice.fromByteArray(bytes);
  return slice;
}

// The key column is a parameter, so the same query can serve slice and brick tables. It is quoted
// into the SQL because a column name cannot be bound. A failed read, an empty blob or another type
// of data set gives null.
vtkSmartPointer<vtkPolyData> HuxDatabase::loadVtkData(const QString& table, const QString& value, const QString& column)
{
  QByteArray bytes;
  int size = 0;
  const int rc = readBlob(QStringLiteral("SELECT VTK_DATA FROM %1 WHERE %2=? ORDER BY id LIMIT 1")
                              .arg(huxQuoteIdentifier(table), huxQuoteIdentifier(column)),
                          bytes, size, {value});
  if (rc != SQLITE_OK || bytes.isEmpty())
    return nullptr;
  return vtkPolyData::SafeDownCast(QByteArrayToVTKDataSet(bytes));
}

// Unlike addSlice, a closed database is an error here. The record holds display data only;
// RAW_DATA stays NULL.
void HuxDatabase::addTrackingRecord(const QString& table, const QString& sliceId, vtkSmartPointer<vtkPolyData> data)
{
  const char* failure = "Cannot add record to Tracking Table";
  if (!isOpen())
    throw std::runtime_error(failure);
  runOrThrow(QStringLiteral("INSERT INTO %1 (SLICE_ID, VTK_DATA) VALUES (?, ?)").arg(huxQuoteIdentifier(table)), failure,
             {sliceId, blobValue(data)});
}

// Does nothing for cubes or without data, so it cannot be used to clear a row. The key is the name
// of the open object, not the argument.
void HuxDatabase::updateSliceVtkData(const QString& table, const QString& /*lineName*/, vtkSmartPointer<vtkPolyData> data)
{
  if (m_object.kind != HuxSeismicObject::SeismicLine || !data)
    return;
  // The row the line's data is read from (loadVtkData takes the first), not
  // every row that shares the line's key.
  const QString quoted = huxQuoteIdentifier(table);
  const QByteArray bytes = vtkDataSetToQByteArray(data);
  // The lowest id matches the order used by loadVtkData. If the line has no row, MIN gives NULL,
  // which equals no id, and nothing is changed.
  writeBlob(QStringLiteral("UPDATE %1 SET VTK_DATA=@blob WHERE id=(SELECT MIN(id) FROM %1 WHERE SLICE_ID=?)").arg(quoted),
            bytes, bytes.size(), {m_object.name});
}

// Replaces any table of this name. Bricks are found by BRICK_ID, hence the index on it.
void HuxDatabase::createBrickTrackingTable(const QString& name)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(name);
  exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, BRICK_ID INTEGER, TRACKING_TYPE INTEGER, "
                            "RAW_DATA BLOB, VTK_DATA BLOB)")
                 .arg(table),
             TrackingInitFailure);
  addKeyIndex(name, QStringLiteral("BRICK_ID"));
}

void HuxDatabase::addBrickTracking(const QString& table, HuxBrickTracking& record)
{
  // Tested before the connection, so the wrong kind of object throws even when the database is
  // closed.
  if (m_object.kind != HuxSeismicObject::SeismicBrickCube)
    throw std::runtime_error("Only brick cubes supported.");
  if (!isOpen())
    return;
  const vtkSmartPointer<vtkPolyData> poly = record.displayData(m_object);
  // Both blobs in the row itself: a brick stored twice keeps each row's own display data.
  HuxStatement statement(m_connection,
                         QStringLiteral("INSERT INTO %1 (BRICK_ID, TRACKING_TYPE, RAW_DATA, VTK_DATA) VALUES (?, ?, ?, ?)")
                             .arg(huxQuoteIdentifier(table)));
  if (!statement.prepared())
    throw std::runtime_error("Blob data cannot be written into database: " + statement.error());
  statement.bind({record.brickId(), record.trackingType(), QVariant(record.toByteArray()), blobValue(poly)});
  statement.step();
}

// Reads the row with the lowest id for this brick and tracking type. With a closed database, out
// is left as it was.
void HuxDatabase::loadBrickTracking(const QString& table, int brickId, int trackingType, HuxBrickTracking& out)
{
  if (!isOpen())
    return;
  QByteArray bytes;
  int size = 0;
  readBlob(QStringLiteral("SELECT RAW_DATA FROM %1 WHERE BRICK_ID=? AND TRACKING_TYPE=? ORDER BY id LIMIT 1")
               .arg(huxQuoteIdentifier(table)),
           bytes, size, {brickId, trackingType});
  out.fromByteArray(bytes);
}

} // namespace Kalvor
