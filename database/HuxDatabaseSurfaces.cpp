// Surface tables of the module database.

#include "HuxDatabase.h"

#include "HuxDatasetParameters.h"
#include "HuxDatasetType.h"
#include "HuxSqlIdentifier.h"
#include "HuxSurface.h"
#include "HuxNumericHelpers.h"
#include "HuxUtf8.h"
#include "HuxAttributeNames.h"

#include "VtkByteArray.h"

#include <vtkPointData.h>

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

const char* const SurfaceInitFailure = "Surface dataset cannot be initialized.";
const QString TemporarySurfaceTable = QStringLiteral("TMP_SUR");

// Values stored in attribute columns: general format, six significant digits.
QString numberText(double value) { return QString::number(value, 'g', 6); }

// A surface's grid step divides its extent: a dataset without one cannot be read.
int deltaOf(const QString& table, const QString& parameters, const char* key)
{
  // A missing entry, text that is no integer and a step of zero or less all end in the exception,
  // whose message shows the text found or "missing".
  bool ok = false;
  const QString text = getInfoValue(parameters, QLatin1String(key));
  const int delta = text.toInt(&ok);
  if (!ok || delta <= 0)
    throw std::runtime_error(QStringLiteral("The surface dataset \"%1\" has no valid %2 (%3) in its parameters.")
                                 .arg(table, QLatin1String(key), text.isEmpty() ? QStringLiteral("missing") : text)
                                 .toStdString());
  return delta;
}

} // namespace

// Replaces a table of the same name with all its rows. Columns for attribute ranges are not part
// of the new table; attributeColumns adds them when an attribute is first written.
void HuxDatabase::createSurfaceTable(const QString& name)
{
  if (name.isEmpty())
    return;
  const QString table = huxQuoteIdentifier(name);
  // CREATE TABLE fails while a table of this name exists, so the old one has to go first.
  if (hasTable(name))
    exec(QStringLiteral("DROP TABLE %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE VCAHR(256), SNAP_MODE INTEGER, "
                            "MIN_INLINE INTEGER, MAX_INLINE INTEGER, MIN_CROSSLINE INTEGER, MAX_CROSSLINE INTEGER, "
                            "SIZE INTEGER, BRICK_ID INTEGER, VTK_DATA BLOB, RAW_DATA BLOB)")
                 .arg(table),
             SurfaceInitFailure);
}

void HuxDatabase::createTemporarySurfaceTable()
{
  const QString table = huxQuoteIdentifier(TemporarySurfaceTable);
  if (hasTable(TemporarySurfaceTable))
    exec(QStringLiteral("DROP TABLE %1").arg(table));
  runOrThrow(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, SURFACE VCAHR(256), SIZE INTEGER, POINTS BLOB)")
                 .arg(table),
             SurfaceInitFailure);
}

// Writes a surface in three steps: the row with its grid, the raw record by the new id, and then
// the attribute ranges taken from the same grid. The raw record and the ranges depend on the id
// from the first step, so the order is fixed.
void HuxDatabase::saveSurface(const QString& table, HuxSurface& surface, vtkSmartPointer<vtkStructuredPoints> grid,
                              bool replace, int brickId)
{
  const QString quoted = huxQuoteIdentifier(table);
  const QString name = huxFromUtf8(surface.name());
  // Removes every row of this name, not just one; without replace the new row joins them.
  if (replace)
    exec(QStringLiteral("DELETE FROM %1 WHERE SURFACE=?").arg(quoted), {name});
  // Only the first four values are used here: minimum and maximum inline, then minimum and maximum
  // crossline. The return value goes into SIZE.
  double b[8];
  const int count = surface.bounds(b);
  // A caller that already has the grid passes it in and saves building it again.
  if (!grid)
    grid = surface.toStructuredPoints(m_object);
  const QByteArray gridBytes = vtkDataSetToQByteArray(grid);
  writeBlob(QStringLiteral("INSERT INTO %1 (SURFACE, SNAP_MODE, MIN_INLINE, MAX_INLINE, MIN_CROSSLINE, MAX_CROSSLINE, "
                           "SIZE, BRICK_ID, VTK_DATA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, @blob)")
                .arg(quoted),
            gridBytes, gridBytes.size(),
            {name, surface.snapMode, int(b[0]), int(b[1]), int(b[2]), int(b[3]), count, brickId});
  // A dataset may hold several surfaces of one name: the rest of the row is
  // written by its id, or an earlier row of the name would take it.
  const int id = int(sqlite3_last_insert_rowid(m_connection));
  const QByteArray raw = surface.toByteArray();
  writeBlob(QStringLiteral("UPDATE %1 SET RAW_DATA=@blob WHERE id=?").arg(quoted), raw, raw.size(), {id});
  // The TIME entry creates the MIN_TIME and MAX_TIME columns by which findSurfaceAtPoint filters
  // its rows.
  const QStringList names = {QStringLiteral("TIME"), QStringLiteral("AMP"), QStringLiteral("ABSAMP")};
  updateSurfaceAttributesById(table, id, grid, names);
  addAttributeNames(table, names);
}

// Writes the same ranges to every row with this surface name; updateSurfaceAttributesById reaches
// a single row.
void HuxDatabase::updateSurfaceAttributes(const QString& table, const QString& surface, vtkSmartPointer<vtkDataSet> grid,
                                          const QStringList& names)
{
  updateAttributesWhere(table, QStringLiteral("SURFACE=?"), surface, grid, names);
}

void HuxDatabase::updateSurfaceAttributesById(const QString& table, int id, vtkSmartPointer<vtkDataSet> grid,
                                              const QStringList& names)
{
  updateAttributesWhere(table, QStringLiteral("id=?"), id, grid, names);
}

// The condition is pasted into the SQL as it stands, so it must be fixed text with exactly one
// placeholder, to which key is bound. Values from users belong in key.
void HuxDatabase::updateAttributesWhere(const QString& table, const QString& where, const QVariant& key,
                                        vtkSmartPointer<vtkDataSet> grid, const QStringList& names)
{
  const QString quoted = huxQuoteIdentifier(table);
  // Read once for all names; attributeColumns appends what it creates, so the list stays true
  // through the loop.
  QStringList columns = tableColumns(table);
  for (const QString& name : names) {
    if (name.isEmpty())
      continue;
    // Holds minimum, maximum and average, in the order of the prefixes in attributeColumns.
    // Without a grid all three are written as 0.
    double range[3] = {0.0, 0.0, 0.0};
    if (grid)
      scalarRange(huxFindArray(grid->GetPointData(), name), range);
    const QStringList added = attributeColumns(table, columns, name);
    // Each column gets its own statement, so three names lead to nine updates. The value is bound
    // before the key because SET precedes WHERE.
    for (int p = 0; p < 3; ++p)
      runOrThrow(QStringLiteral("UPDATE %1 SET %2=? WHERE %3").arg(quoted, huxQuoteIdentifier(added[p]), where),
                 "Cannot update altered SQLITE table.", {numberText(range[p]), key});
  }
}

// Returns the column names for minimum, maximum and average in that order, creating those the
// table lacks: AMP gives MIN_AMP, MAX_AMP and AVG_AMP. Callers rely on the order when they bind
// the values.
QStringList HuxDatabase::attributeColumns(const QString& table, QStringList& columns, const QString& name)
{
  const char* const prefixes[3] = {"MIN_", "MAX_", "AVG_"};
  QStringList out;
  // SQLite takes MIN_rms for MIN_RMS, and MIN_INLINE is the table's own.
  const QString clash = huxAttributeColumnClash(columns, table, name);
  // Thrown before the first ALTER TABLE, so a refused name leaves no columns behind.
  if (!clash.isEmpty())
    throw std::runtime_error(clash.toStdString());
  for (const char* prefix : prefixes) {
    // Attribute names are typed by users: the column is a quoted identifier too.
    const QString column = QLatin1String(prefix) + name;
    // An exact comparison is enough here, as names differing only in case are the business of the
    // clash check above.
    if (!columns.contains(column, Qt::CaseSensitive)) {
      runOrThrow(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 DOUBLE")
                     .arg(huxQuoteIdentifier(table), huxQuoteIdentifier(column)),
                 "Cannot alter SQLITE table.");
      columns.append(column);
    }
    out.append(column);
  }
  return out;
}

// Prepares one statement that can be run for many rows by updateSurfaceGridRow. Its parameters are
// the grid first, then the three range values if an attribute is given, and the id last.
std::unique_ptr<HuxStatement> HuxDatabase::prepareSurfaceGridUpdate(const QString& table, const QString& attribute)
{
  QString sets = QStringLiteral("VTK_DATA=?");
  if (!attribute.isEmpty()) {
    QStringList columns = tableColumns(table);
    // The columns have to exist before the statement is prepared, since SQLite resolves column
    // names at that point.
    for (const QString& column : attributeColumns(table, columns, attribute))
      sets += QStringLiteral(", %1=?").arg(huxQuoteIdentifier(column));
  }
  auto update = std::make_unique<HuxStatement>(
      m_connection, QStringLiteral("UPDATE %1 SET %2 WHERE id=?").arg(huxQuoteIdentifier(table), sets));
  if (!update->prepared())
    throw std::runtime_error("Cannot update altered SQLITE table: " + update->error());
  return update;
}

void HuxDatabase::updateSurfaceGridRow(HuxStatement& update, int id, const QByteArray& gridBytes,
                                       const double range[3])
{
  // One row written once: the grid and its columns change together.
  update.reset();
  HuxSqlValues values;
  // A statement without an attribute has two parameters, grid and id; one with an attribute has
  // five. The range is ignored in the first case.
  if (sqlite3_bind_parameter_count(update.handle()) > 2)
    values = {numberText(range[0]), numberText(range[1]), numberText(range[2])};
  values << id;
  // The values start after the first parameter, which belongs to the grid: with an attribute, the
  // range takes 2 to 4 and the id 5.
  update.bind(values, 1);
  // The bytes are not copied, so gridBytes must stay alive and unchanged until the step is done.
  update.bindStaticBlob(1, gridBytes, gridBytes.size());
  // An id that matches no row also ends in SQLITE_DONE, so it raises no error.
  if (update.step() != SQLITE_DONE)
    throw std::runtime_error("Cannot update altered SQLITE table: " + update.error());
}

// Replaces the grid in every row of this name. The attribute columns keep their old ranges; they
// are updated separately.
void HuxDatabase::updateSurfaceVtkData(const QString& table, const QString& surface, vtkSmartPointer<vtkDataSet> grid)
{
  const QByteArray bytes = vtkDataSetToQByteArray(grid);
  writeBlob(QStringLiteral("UPDATE %1 SET VTK_DATA=@blob WHERE SURFACE=?").arg(huxQuoteIdentifier(table)), bytes,
            bytes.size(), {surface});
}

void HuxDatabase::updateSurfaceVtkDataById(const QString& table, int id, vtkSmartPointer<vtkDataSet> grid)
{
  const QByteArray bytes = vtkDataSetToQByteArray(grid);
  writeBlob(QStringLiteral("UPDATE %1 SET VTK_DATA=@blob WHERE id=?").arg(huxQuoteIdentifier(table)), bytes,
            bytes.size(), {id});
}

// The clause is appended as raw SQL and brings its own keyword, for example "WHERE BRICK_ID=3
// ORDER BY id". Any quoting in it is up to the caller.
QList<int> HuxDatabase::surfaceIds(const QString& table, const QString& clause)
{
  QString sql = QStringLiteral("SELECT id FROM %1").arg(huxQuoteIdentifier(table));
  if (!clause.isEmpty())
    sql += QLatin1Char(' ') + clause;
  QList<int> ids;
  for (const QString& id : firstColumn(sql))
    ids << id.toInt();
  return ids;
}

// When several rows match, the one with the lowest id is read. The steps between lines are not
// filled in here; surfaceFromRow does that.
HuxSurface HuxDatabase::recordFromRow(const QString& table, const QString& where, const HuxSqlValues& key)
{
  QByteArray bytes;
  int size = 0;
  readBlob(QStringLiteral("SELECT RAW_DATA FROM %1 WHERE %2 ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table), where),
           bytes, size, key);
  HuxSurface surface;
  surface.fromByteArray(bytes);
  return surface;
}

HuxSurface HuxDatabase::surfaceFromRow(const QString& table, const QString& where, const HuxSqlValues& key)
{
  HuxSurface surface = recordFromRow(table, where, key);
  // Uses the same condition, order and limit as recordFromRow, so that the id belongs to the row
  // the record came from. A change to one query has to be made in the other.
  const HuxTablePtr id =
      query(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table), where), key);
  // Without a single row to ask, the steps of the whole dataset are used.
  if (id && id->rowCount == 1)
    rowDeltas(table, id->cell(0).toLongLong(), surface.deltaInline, surface.deltaCrossline);
  else
    surfaceDeltas(table, surface.deltaInline, surface.deltaCrossline);
  return surface;
}

void HuxDatabase::gridDeltas(const QString& surface, const double spacing[2], int& deltaInline,
                             int& deltaCrossline) const
{
  const HuxCubeGeometry& g = m_object.cubeGeometry();
  const double step[2] = {g.inlineStepLength(), g.crosslineStepLength()};
  int out[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    // A cube without a positive line distance gives 0 lines, which the test below rejects.
    const double lines = step[axis] > 0.0 ? spacing[axis] / step[axis] : 0.0;
    const long whole = std::lround(lines);
    // Rows written with six digits come within a few parts in a million.
    if (whole < 1 || std::fabs(lines - double(whole)) > 1e-3 * double(whole))
      throw std::runtime_error(QStringLiteral("The grid of surface %1 has a spacing of %2 by %3 m, which is no whole "
                                              "number of the cube's lines.")
                                   .arg(surface)
                                   .arg(spacing[0], 0, 'g', 10)
                                   .arg(spacing[1], 0, 'g', 10)
                                   .toStdString());
    out[axis] = int(whole);
  }
  // Set only once both axes have passed, so an exception leaves the caller's values as they were.
  deltaInline = out[0];
  deltaCrossline = out[1];
}

// Starts from the dataset's steps and replaces them with those of the row's own grid if its header
// can be read. An unreadable header keeps the dataset's steps, whereas a spacing that fits no
// whole number of lines throws.
void HuxDatabase::rowDeltas(const QString& table, qint64 row, int& deltaInline, int& deltaCrossline)
{
  surfaceDeltas(table, deltaInline, deltaCrossline);
  if (!m_object.isCube())
    return;
  // The header lines come first; data set arrays ahead of them are rare and
  // short.
  QByteArray head;
  // Reading only the first 4096 bytes avoids loading a whole grid for one header line.
  if (!readBlobCellHead(table, QStringLiteral("VTK_DATA"), row, 4096, head))
    return;
  const int at = head.indexOf("\nSPACING ");
  const int end = at < 0 ? -1 : head.indexOf('\n', at + 1);
  // Also taken when the line is cut off at the end of the bytes read, as a shortened number could
  // still parse.
  if (end < 0)
    return;
  // The searched text is 9 characters long, line break and trailing space included, so the numbers
  // start at at + 9. "50 25 1" gives three words, of which the first two are used.
  const QList<QByteArray> words = head.mid(at + 9, end - at - 9).split(' ');
  bool okX = false, okY = false;
  const double spacing[2] = {words.value(0).toDouble(&okX), words.value(1).toDouble(&okY)};
  if (!okX || !okY)
    return;
  // Needed only for the message of a failed gridDeltas.
  QString name;
  surfaceName(table, int(row), name);
  gridDeltas(name, spacing, deltaInline, deltaCrossline);
}

// Throws if either step is missing or not positive, so callers need a dataset with valid
// parameters even when a grid has its own steps.
void HuxDatabase::surfaceDeltas(const QString& table, int& deltaInline, int& deltaCrossline)
{
  const QString info = parameters(table);
  deltaInline = deltaOf(table, info, "DELTA_INLINE");
  deltaCrossline = deltaOf(table, info, "DELTA_CROSSLINE");
}

// Names may repeat within a dataset; the row with the lowest id is loaded. Use loadSurfaceById for
// a particular one.
HuxSurface HuxDatabase::loadSurface(const QString& table, const QString& surface)
{
  return surfaceFromRow(table, QStringLiteral("SURFACE=?"), {surface});
}

HuxSurface HuxDatabase::loadSurfaceById(const QString& table, int id)
{
  return surfaceFromRow(table, QStringLiteral("id=?"), {id});
}

// Gives null when the read fails or the row has no grid stored. As with the records, the lowest id
// wins among several matches.
vtkSmartPointer<vtkStructuredPoints> HuxDatabase::gridFromRow(const QString& table, const QString& where,
                                                              const HuxSqlValues& key)
{
  QByteArray bytes;
  int size = 0;
  const int rc =
      readBlob(QStringLiteral("SELECT VTK_DATA FROM %1 WHERE %2 ORDER BY id LIMIT 1").arg(huxQuoteIdentifier(table), where),
               bytes, size, key);
  if (rc != SQLITE_OK || bytes.isEmpty())
    return nullptr;
  vtkSmartPointer<vtkStructuredPoints> grid = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(bytes));
  huxNormaliseArrayNames(grid);
  return grid;
}

vtkSmartPointer<vtkStructuredPoints> HuxDatabase::loadSurfaceVtkData(const QString& table, const QString& surface)
{
  return gridFromRow(table, QStringLiteral("SURFACE=?"), {surface});
}

vtkSmartPointer<vtkStructuredPoints> HuxDatabase::loadSurfaceVtkDataById(const QString& table, int id)
{
  return gridFromRow(table, QStringLiteral("id=?"), {id});
}

// Returns false and leaves name untouched when the row is missing or its name is empty.
bool HuxDatabase::surfaceName(const QString& table, int id, QString& name)
{
  QByteArray bytes;
  int size = 0;
  readBlob(QStringLiteral("SELECT SURFACE FROM %1 WHERE id=?").arg(huxQuoteIdentifier(table)), bytes, size, {id});
  if (bytes.isEmpty())
    return false;
  name = huxFromStoredText(bytes.constData(), bytes.size());
  return true;
}

// Gives one entry per row, so a repeated name appears repeatedly; distinctSliceIds lists each name
// once. The clause is raw SQL, as in surfaceIds.
QStringList HuxDatabase::surfaceNames(const QString& table, const QString& clause)
{
  QString sql = QStringLiteral("SELECT SURFACE FROM %1").arg(huxQuoteIdentifier(table));
  if (!clause.isEmpty())
    sql += QLatin1Char(' ') + clause;
  return firstColumn(sql);
}

// The direction comes from two fixed words because SQL cannot take it as a bound value. Types
// other than surfaces give an empty list.
QStringList HuxDatabase::orderedKeys(const QString& table, const QString& orderColumn, bool ascending, int datasetType)
{
  if (datasetType != SurfaceDataset)
    return QStringList();
  return firstColumn(QStringLiteral("SELECT SURFACE FROM %1 ORDER BY %2 %3")
                         .arg(huxQuoteIdentifier(table), huxQuoteIdentifier(orderColumn),
                              ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
}

QStringList HuxDatabase::distinctSliceIds(const QString& table, int datasetType)
{
  if (datasetType != SurfaceDataset)
    return QStringList();
  return firstColumn(QStringLiteral("SELECT SURFACE FROM %1 GROUP BY SURFACE").arg(huxQuoteIdentifier(table)));
}

} // namespace Kalvor
