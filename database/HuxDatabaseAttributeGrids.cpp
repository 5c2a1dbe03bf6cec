// Attribute grid tables and the polygon and session tables of interpretation
// sessions in the module database.

#include "HuxDatabase.h"

#include "HuxAttributeGridSlice.h"
#include "HuxPolygonBlob.h"
#include "HuxSqlIdentifier.h"

#include "VtkByteArray.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace Kalvor {

// Any earlier table of this name is dropped with its rows, so a call on a filled dataset empties
// it; without a connection nothing happens. SLICE_ID is not declared unique, so one slice id may
// have several rows, and loadAttributeGridSlice settles that by reading the lowest id.
void HuxDatabase::createAttributeGridTable(const QString& name)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(name);
  exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SLICE_ID INTEGER, RAW_DATA BLOB, "
                            "VTK_OUTLINE BLOB)")
                 .arg(table),
             "AttributeGridSlice dataset cannot be initialized.");
}

void HuxDatabase::addAttributeGridSlice(const QString& table, int sliceId, const HuxAttributeGridSlice& slice)
{
  // Widened to size_t before multiplying, so the product is not limited to the range of int.
  // Negative sizes would wrap to a huge count, but the check below rejects them before count is
  // used. A slice of 3 by 4 needs 12 values and stores 96 bytes; values beyond count are not
  // stored.
  const std::size_t count = static_cast<std::size_t>(slice.nx) * static_cast<std::size_t>(slice.ny);
  if (slice.nx < 0 || slice.ny < 0 || slice.values.size() < count)
    throw std::invalid_argument("Attribute grid slice holds fewer values than its size.");
  QByteArray raw(static_cast<int>(count * sizeof(double)), Qt::Uninitialized);
  // An empty vector may return a null pointer from data(), which memcpy must not be given even for
  // 0 bytes.
  if (count)
    std::memcpy(raw.data(), slice.values.data(), count * sizeof(double));
  const QVariant outline = slice.outline ? QVariant(vtkDataSetToQByteArray(slice.outline)) : QVariant();
  // One insert: the row is never seen without its outline.
  runOrThrow(QStringLiteral("INSERT INTO %1 (SLICE_ID, RAW_DATA, VTK_OUTLINE) VALUES (?, ?, ?)")
                 .arg(huxQuoteIdentifier(table)),
             "Cannot add record to AttributeGridSlice Table", {sliceId, QVariant(raw), outline});
}

// The table has no columns for nx and ny, so both are worked out again from the outline's points
// and the number of raw bytes. This gives back the stored shape only when the outline has exactly
// two points for each step of nx.
std::unique_ptr<HuxAttributeGridSlice> HuxDatabase::loadAttributeGridSlice(const QString& table, int sliceId)
{
  const QString quoted = huxQuoteIdentifier(table);
  QByteArray outlineBytes, raw;
  int size = 0;
  readBlob(QStringLiteral("SELECT VTK_OUTLINE FROM %1 WHERE SLICE_ID=? ORDER BY id LIMIT 1").arg(quoted),
           outlineBytes, size, {sliceId});
  // The same condition and order as the query above, so that outline and values come from one row
  // when a slice id occurs more than once.
  readBlob(QStringLiteral("SELECT RAW_DATA FROM %1 WHERE SLICE_ID=? ORDER BY id LIMIT 1").arg(quoted), raw, size,
           {sliceId});
  // SafeDownCast gives null for a data set that is not poly data, which then counts as no outline.
  vtkSmartPointer<vtkPolyData> outline =
      outlineBytes.isEmpty() ? nullptr : vtkPolyData::SafeDownCast(QByteArrayToVTKDataSet(outlineBytes));
  // Without a row or an outline the record is empty, never null.
  auto slice = std::make_unique<HuxAttributeGridSlice>();
  slice->outline = outline;
  // An outline of 6 points gives nx = 3, and 96 raw bytes then give ny = 96 / (8 * 3) = 4. The
  // integer division drops an incomplete last row, so the copy below cannot read past the end of
  // raw. The test on nx also keeps the division away from 0.
  slice->nx = outline ? static_cast<int>(outline->GetNumberOfPoints() / 2) : 0;
  slice->ny = slice->nx > 0 ? static_cast<int>(raw.size() / (8 * slice->nx)) : 0;
  slice->values.resize(static_cast<std::size_t>(slice->nx) * static_cast<std::size_t>(slice->ny));
  if (!slice->values.empty())
    std::memcpy(slice->values.data(), raw.constData(), slice->values.size() * sizeof(double));
  return slice;
}

void HuxDatabase::createInterpretationSession(const QString& session)
{
  if (!isOpen())
    return;
  const QString table = huxQuoteIdentifier(session);
  // The suffix is joined before quoting so that it becomes part of the identifier: session S1
  // gives the table S1_surfacepool.
  const QString pool = huxQuoteIdentifier(session + QStringLiteral("_surfacepool"));
  const QString polygons = huxQuoteIdentifier(session + QStringLiteral("_polygon"));
  exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
  exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE_STORAGE VCHAR(256), "
                      "SURFACE_DATASET VCHAR(256), SELECTION_POOL BLOB)")
           .arg(table));
  exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(pool));
  exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE VCHAR(256), VISIBILITY BOOLEAN, "
                      "DISPLAY_TYPE INTEGER, COLOR VCHAR(256), MAP_ATTRIBUTE VCHAR(256), VTK_DATA BLOB, "
                      "RAW_DATA BLOB)")
           .arg(pool));
  // Polygons outlive a session that is stored again.
  runOrThrow(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, NAME VCHAR(256), POLYGON BLOB)")
                 .arg(polygons),
             "Interpretation session cannot be initialized.");
}

void HuxDatabase::savePolygon(const QString& session, const QString& name, const QVector<QPointF>& polygon)
{
  if (!isOpen())
    return;
  runOrThrow(QStringLiteral("INSERT INTO %1 (NAME, POLYGON) VALUES (?, ?)")
                 .arg(huxQuoteIdentifier(session + QStringLiteral("_polygon"))),
             "Cannot add polygon to interpretation session.", {name, QVariant(polygonToBytes(polygon))});
}

QVector<QPointF> HuxDatabase::loadPolygon(const QString& table, const QString& name)
{
  QByteArray bytes;
  int size = 0;
  // Names are not unique in this table; of several polygons with one name, the one with the lowest
  // id is read.
  readBlob(QStringLiteral("SELECT POLYGON FROM %1 WHERE NAME=? ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table)),
           bytes, size, {name});
  // The blob's count is checked against its bytes before anything is allocated.
  return polygonFromBytes(bytes);
}

} // namespace Kalvor
