/*
 * Wraps one SQLite connection to the file that belongs to a seismic object. open() has to come
 * first: it derives the file name, configures the connection, creates the catalogue table when
 * absent and indexes the key columns. After that, exec() and query() run text statements, while
 * the blob methods move binary cells. They all share m_connection, and without one they report
 * failure through their return value instead of touching SQLite. Failed statements in exec(),
 * query() and the SQL blob reads throw std::runtime_error, whereas writeBlob() hands back the code
 * of a failed step.
 */
#include "HuxDatabase.h"

#include "HuxConstants.h"

#include "HuxDatabaseFiles.h"
#include "HuxJobOutput.h"
#include "HuxSqlIdentifier.h"
#include "HuxUtf8.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {


QString catalogueCreation()
{
  return QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, DATASET VCHAR, PARAMETERS VCHAR, INFORMATION VCHAR)")
      .arg(HuxDatasetDescTable);
}

// Object names come from users: no character of one may lead the file out
// of the project's folder.
QString fileSafeName(QString name)
{
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return name;
}

// File names are bounded (most file systems take 255 bytes, and the
// connection adds "-wal" and "-shm" files beside it): a longer object name is
// cut and told apart by a short hash of the whole name.
const int MaxFileNameBytes = 200;

QString boundedName(const QString& projectBase, const QString& safeName, const QString& objectName,
                    const QString& suffix)
{
  // Sizes are counted in UTF-8 bytes, not characters. For the project "survey" the fixed part is 6
  // + 1 + 11 = 18 bytes, so names of up to 182 bytes stay whole; longer ones keep at most 169
  // bytes before the 13-byte hash.
  const int fixed = (projectBase + QLatin1Char('-') + suffix).toUtf8().size();
  if (fixed + safeName.toUtf8().size() <= MaxFileNameBytes)
    return safeName;
  // The hash covers the original name, not the one with replaced slashes, so long names that
  // differ only in such a character still get different files.
  const QString hash = QLatin1Char('~') + QString::fromLatin1(QCryptographicHash::hash(objectName.toUtf8(),
                                                                                       QCryptographicHash::Sha1)
                                                                  .toHex()
                                                                  .left(12));
  QString cut;
  int bytes = fixed + hash.size();
  for (int i = 0; i < safeName.size(); ++i) {
    // A character outside the basic plane takes two QChars. They are kept or dropped together,
    // since half a pair has no valid UTF-8 form.
    const bool pair = safeName[i].isHighSurrogate() && i + 1 < safeName.size();
    const QString next = safeName.mid(i, pair ? 2 : 1);
    bytes += next.toUtf8().size();
    if (bytes > MaxFileNameBytes)
      break;
    cut += next;
    i += pair ? 1 : 0;
  }
  return cut + hash;
}

QString columnText(sqlite3_stmt* stmt, int column)
{
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
    return QString();
  // The text must be fetched before its length: sqlite3_column_text() may convert the value, and
  // sqlite3_column_bytes() then gives the size of the converted form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return huxFromStoredText(text, sqlite3_column_bytes(stmt, column));
}

void requireThreadSafeLibrary()
{
  if (sqlite3_threadsafe() == 0)
    throw std::runtime_error("The SQLite library is not built thread-safe.");
}

} // namespace

HuxDatabase::HuxDatabase() = default;

HuxDatabase::HuxDatabase(const HuxSeismicObject& object) : m_object(object) {}

HuxDatabase::~HuxDatabase() { close(); }

QString HuxDatabase::fileName(const QString& projectFile, const QString& objectName)
{
  // Only the project file's own ".db" goes: a folder or a name may hold ".db" too.
  QString base = QFileInfo(projectFile).absoluteFilePath();
  // "/data/survey.db" with the object "Cube A" gives "/data/survey-Cube A-hux.sqlite".
  if (base.endsWith(QStringLiteral(".db")))
    base.chop(3);
  const QString suffix = QStringLiteral("-hux.sqlite");
  const QString name = boundedName(QFileInfo(base).fileName(), fileSafeName(objectName), objectName, suffix);
  return base + QLatin1Char('-') + name + suffix;
}

QString HuxDatabase::fileName(const HuxSeismicObject& object)
{
  if (object.isNull())
    return QString();
  return fileName(object.projectFile, object.name);
}

bool HuxDatabase::open(bool checkIntegrity)
{
  if (m_object.isNull())
    return false;
  // Opening again is allowed and starts with a fresh connection.
  close();
  requireThreadSafeLibrary();
  // The file name goes the way Qt's own file calls encode it, so that the
  // file can be found and deleted again under the same name.
  const QByteArray path = QFile::encodeName(fileName(m_object));
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  const int opened = sqlite3_open_v2(path.constData(), &m_connection, flags, nullptr);
  // SQLite usually hands out a handle even when opening fails. It is registered before the result
  // is checked, so that close() finds a matching entry for any handle it releases.
  if (m_connection)
    HuxDatabaseFiles::opened(m_connection, fileName(m_object));
  if (opened != SQLITE_OK)
    throw std::runtime_error("Sqlite database cannot be opened.");
  // Worker threads share the connection: it must be serialised by its own lock.
  if (!sqlite3_db_mutex(m_connection))
    throw std::runtime_error("Sqlite database cannot be opened in serialized mode.");
  // The check runs before the settings below, so a damaged file is reported before anything is
  // written to it. The connection is closed on failure so that the file is not held open.
  if (checkIntegrity) {
    try {
      requireIntact();
    } catch (...) {
      close();
      throw;
    }
  }
  // A negative cache size is in KiB, so this allows about 100 MB; a positive value would count
  // pages.
  exec(QStringLiteral("PRAGMA cache_size=%1").arg(-100000));
  // Has to precede the switch to WAL, because SQLite cannot change the page size in that mode. On
  // a file that already has content it takes no effect until a VACUUM.
  exec(QStringLiteral("PRAGMA page_size=65536"));
  // A crash (a killed job, a lost machine) may lose the transaction in
  // progress but never what earlier commits stored: a write-ahead log, synced
  // at checkpoints, or a rollback journal where the file system has no
  // shared memory for the log.
  HuxTablePtr mode = query(QStringLiteral("PRAGMA journal_mode=WAL"));
  // SQLite does not raise an error when WAL is unavailable but answers with the mode that remains
  // in force, so the answer has to be compared.
  if (!mode || mode->cell(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
  exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
  exec(QStringLiteral("PRAGMA automatic_index=OFF"));
  HuxTablePtr found = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='%1'")
                                .arg(HuxDatasetDescTable));
  if (!found || found->rowCount == 0) {
    if (exec(catalogueCreation()) != SQLITE_OK)
      throw std::runtime_error("Database cannot be initialized.");
  }
  // What a killed job staged goes, unless another connection of this process
  // may still be writing it.
  if (HuxDatabaseFiles::openCount(fileName(m_object)) == 1)
    huxDropStagedTables(*this);
  addKeyIndexes();
  return true;
}

void HuxDatabase::requireIntact()
{
  HuxTablePtr rows;
  try {
    // Heavy damage can make the check itself fail, so that error is rethrown with the file name
    // added.
    rows = query(QStringLiteral("PRAGMA integrity_check"));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("The module database " + fileName(m_object).toStdString() + " is damaged: " + e.what());
  }
  // An intact file yields exactly one row, "ok". Anything else, including no result at all, counts
  // as damage, and the first three findings go into the message.
  if (rows && rows->rowCount == 1 && rows->cell(0) == QLatin1String("ok"))
    return;
  QStringList problems;
  for (int r = 0; rows && r < rows->rowCount && r < 3; ++r)
    problems.append(rows->rows[r].value(0));
  throw std::runtime_error("The module database " + fileName(m_object).toStdString() +
                           " is damaged: " + problems.join(QStringLiteral("; ")).toStdString());
}

// Slices and bricks are read back by key: files written before the tables
// had an index on their key gain one here. A file that cannot be written
// stays as it is and is read by scanning.
void HuxDatabase::addKeyIndexes()
{
  HuxTablePtr missing;
  try {
    // Lists pairs of table and key column where no index starts with that column. The seqno=0 test
    // matters: an index that holds the key only in second place cannot serve a lookup by key
    // alone.
    missing = query(QStringLiteral(
        "SELECT m.name, c.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
        "WHERE m.type='table' AND c.name IN ('SLICE_ID', 'BRICK_ID') AND NOT EXISTS ("
        "SELECT 1 FROM pragma_index_list(m.name) l JOIN pragma_index_info(l.name) i "
        "WHERE i.seqno=0 AND i.name=c.name)"));
  } catch (const std::exception&) {
    return;
  }
  if (!missing)
    return;
  for (const QVector<QString>& row : missing->rows) {
    // Caught per table, so one failure does not keep the remaining tables from getting their
    // index.
    try {
      addKeyIndex(row.value(0), row.value(1));
    } catch (const std::exception&) {
    }
  }
}

void HuxDatabase::addKeyIndex(const QString& table, const QString& column)
{
  // The name is built from column and table, as in "hux_key:SLICE_ID:T", which keeps it unique per
  // pair and lets IF NOT EXISTS recognise an earlier run. The multi-argument arg() fills all
  // places in one pass, so a "%1" inside a table name is left alone.
  exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
           .arg(huxQuoteIdentifier(QStringLiteral("hux_key:%1:%2").arg(column, table)), huxQuoteIdentifier(table),
                huxQuoteIdentifier(column)));
}

void HuxDatabase::close()
{
  // Makes a second call harmless; open() and the destructor both call this without knowing the
  // state.
  if (!m_connection)
    return;
  sqlite3_close(m_connection);
  HuxDatabaseFiles::closed(m_connection);
  m_connection = nullptr;
}

void HuxDatabase::setObject(const HuxSeismicObject& object)
{
  m_object = object;
  m_connection = nullptr;
}

int HuxDatabase::exec(const QString& sql, const HuxSqlValues& values)
{
  // 1 equals SQLITE_ERROR, so callers that compare with SQLITE_OK see a missing connection as a
  // failure.
  if (!m_connection)
    return 1;
  // Without values the text goes to sqlite3_exec(), which also runs several statements separated
  // by semicolons. With values a single statement is prepared and bound.
  if (values.isEmpty()) {
    char* error = nullptr;
    const int rc = sqlite3_exec(m_connection, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (error) {
      // Copied first because SQLite allocated the text and it must be freed before the throw
      // leaves this block.
      const std::string message(error);
      sqlite3_free(error);
      throw std::runtime_error(message);
    }
    return rc;
  }
  HuxStatement statement(m_connection, sql);
  if (!statement.prepared())
    throw std::runtime_error(statement.error());
  statement.bind(values);
  const int stepped = statement.step();
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
    throw std::runtime_error(statement.error());
  return statement.finalize();
}

bool HuxDatabase::beginTransaction()
{
  if (!m_connection)
    return false;
  // A BEGIN that SQLite rejects, for instance inside an open transaction, throws from exec(); it
  // does not come back as false.
  return exec(QStringLiteral("BEGIN TRANSACTION")) == SQLITE_OK;
}

bool HuxDatabase::commitTransaction()
{
  if (!m_connection)
    return false;
  return exec(QStringLiteral("COMMIT TRANSACTION")) == SQLITE_OK;
}

bool HuxDatabase::rollbackTransaction()
{
  // SQLite ends a transaction by itself after some errors, and a further ROLLBACK would then fail.
  // The direct sqlite3_exec() call reports through its code and does not throw, which suits use in
  // error handling.
  if (!inTransaction())
    return false;
  return sqlite3_exec(m_connection, "ROLLBACK TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLite leaves autocommit mode from BEGIN until the transaction ends.
bool HuxDatabase::inTransaction() const { return m_connection && !sqlite3_get_autocommit(m_connection); }

std::string HuxDatabase::errorText() const { return m_connection ? sqlite3_errmsg(m_connection) : std::string(); }

HuxTablePtr HuxDatabase::query(const QString& sql, const HuxSqlValues& values)
{
  if (!m_connection)
    return HuxTablePtr();
  HuxTablePtr result(new HuxTable);
  HuxStatement statement(m_connection, sql);
  if (!statement.prepared())
    throw std::runtime_error(statement.error());
  if (statement.bind(values) != SQLITE_OK)
    throw std::runtime_error(errorText());
  HuxTable table;
  int rc;
  while ((rc = statement.step()) == SQLITE_ROW) {
    sqlite3_stmt* stmt = statement.handle();
    // Column names are read with the first row, so a result without rows carries none.
    if (table.rowCount == 0) {
      table.columnCount = sqlite3_column_count(stmt);
      for (int c = 0; c < table.columnCount; ++c)
        table.columnNames.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    QVector<QString> row(table.columnCount);
    for (int c = 0; c < table.columnCount; ++c)
      row[c] = columnText(stmt, c);
    table.rows.append(row);
    ++table.rowCount;
  }
  // A query that fails is an error: a damaged table must not read as empty.
  if (rc != SQLITE_DONE)
    throw std::runtime_error(statement.error());
  // The current row starts at the first row, or at -1 when there is none.
  table.currentRow = table.rowCount > 0 ? 0 : -1;
  *result = std::move(table);
  return result;
}

QStringList HuxDatabase::select(const QString& table, const QStringList& columns, const QString& condition)
{
  if (m_object.isNull())
    throw std::runtime_error("Database should be opened first.");
  // Only the table name is quoted; columns and condition enter as SQL, so they may be expressions.
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), huxQuoteIdentifier(table));
  if (!condition.isEmpty())
    sql += QStringLiteral(" WHERE ") + condition;
  QStringList cells;
  HuxTablePtr result = query(sql);
  if (!result)
    return cells;
  // The cells come out flat, row after row: two columns and three rows give six entries, and the
  // caller has to know the column count to regroup them.
  for (const QVector<QString>& row : result->rows)
    for (const QString& cell : row)
      cells.append(cell);
  return cells;
}

QStringList HuxDatabase::tableColumns(const QString& table)
{
  QStringList names;
  HuxTablePtr result = query(QStringLiteral("PRAGMA table_info(%1)").arg(huxQuoteIdentifier(table)));
  if (!result)
    return names;
  // Column 1 of the table_info answer is the column's name.
  for (const QVector<QString>& row : result->rows)
    names.append(row.value(1));
  return names;
}

int HuxDatabase::readBlob(const QString& sql, QByteArray& bytes, int& size, const HuxSqlValues& values)
{
  // When no row matches, the lambda never runs: bytes and size keep their former values and the
  // result is still SQLITE_OK. A row with a NULL or empty cell sets both to empty.
  return readBlobInto(
      sql,
      [&](const char* data, int n) {
        bytes = data ? QByteArray(data, n) : QByteArray();
        size = bytes.size();
      },
      values);
}

int HuxDatabase::readBlobInto(const QString& sql, const std::function<void(const char*, int)>& use,
                              const HuxSqlValues& values)
{
  if (!m_connection)
    return 1;
  for (;;) {
    HuxStatement statement(m_connection, sql);
    if (!statement.prepared())
      throw std::runtime_error("Blob data cannot be loaded: " + statement.error());
    statement.bind(values);
    if (statement.step() == SQLITE_ROW) {
      sqlite3_stmt* stmt = statement.handle();
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      // The pointer belongs to the statement and ends with it, so the callback must copy or
      // consume the bytes before it returns. It may get null for an empty cell.
      use(data, sqlite3_column_bytes(stmt, 0));
    }
    // Fetched before finalize() releases the statement.
    const std::string error = statement.error();
    const int rc = statement.finalize();
    // The schema changed under the prepared statement, so it is prepared anew in the next round.
    if (rc == SQLITE_SCHEMA)
      continue;
    // A read that fails is an error, not a missing blob.
    if (rc != SQLITE_OK)
      throw std::runtime_error("Blob data cannot be loaded: " + error);
    return rc;
  }
}

bool HuxDatabase::readBlobCell(const QString& table, const QString& column, qint64 row, QByteArray& bytes)
{
  return readBlobCellHead(table, column, row, std::numeric_limits<int>::max(), bytes);
}

bool HuxDatabase::readBlobCellHead(const QString& table, const QString& column, qint64 row, int maxBytes,
                                   QByteArray& bytes)
{
  if (!m_connection)
    return false;
  // Names, not SQL: SQLite looks them up as they are.
  const QByteArray tableName = table.toUtf8(), columnName = column.toUtf8();
  sqlite3_blob* blob = nullptr;
  // The row is the table's rowid and the 0 asks for read access only. Opening also fails for a
  // missing row or a NULL cell, which gives false and leaves bytes as they were.
  if (sqlite3_blob_open(m_connection, "main", tableName.constData(), columnName.constData(), row, 0, &blob) !=
      SQLITE_OK) {
    sqlite3_blob_close(blob);
    return false;
  }
  // A cell of 10 bytes with a limit of 4 yields the first 4. A negative limit counts as 0 and
  // succeeds with empty bytes.
  const int n = std::min(sqlite3_blob_bytes(blob), std::max(maxBytes, 0));
  bytes.resize(n);
  const bool read = n == 0 || sqlite3_blob_read(blob, bytes.data(), n, 0) == SQLITE_OK;
  sqlite3_blob_close(blob);
  return read;
}

int HuxDatabase::writeBlob(const QString& sql, const QByteArray& bytes, int size, const HuxSqlValues& values)
{
  if (!m_connection)
    return 1;
  for (;;) {
    HuxStatement statement(m_connection, sql);
    if (!statement.prepared())
      throw std::runtime_error("Blob data cannot be written into database: " + statement.error());
    // Falls back to the first parameter when the statement names no blob position; the other
    // values are bound with that position passed along.
    const int blob = statement.blobIndex() > 0 ? statement.blobIndex() : 1;
    statement.bind(values, blob);
    statement.bindStaticBlob(blob, bytes, size);
    // The step's result is not looked at here because finalize() returns the same failure. Unlike
    // a failed prepare, it reaches the caller as a code.
    statement.step();
    const int rc = statement.finalize();
    if (rc != SQLITE_SCHEMA)
      return rc;
  }
}

void HuxDatabase::runOrThrow(const QString& sql, const char* failure, const HuxSqlValues& values)
{
  // SQL errors already throw from exec() with SQLite's own text; the given text covers failures
  // that arrive only as a code, such as a missing connection.
  if (exec(sql, values) != SQLITE_OK)
    throw std::runtime_error(failure);
}

QStringList HuxDatabase::firstColumn(const QString& sql, const HuxSqlValues& values)
{
  QStringList cells;
  HuxTablePtr result = query(sql, values);
  if (!result)
    return cells;
  for (const QVector<QString>& row : result->rows)
    cells.append(row.value(0));
  return cells;
}

} // namespace Kalvor
