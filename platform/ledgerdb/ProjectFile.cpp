/*
 * Reads and writes the rows of one SQLite table over a single connection, which open must
 * establish before any other call. Each operation prepares its own statement, binds or reads by
 * column number, steps it and lets Statement finalize it, also when an exception leaves the
 * function. SQLite errors become std::runtime_error with the path in the text. Changes are grouped
 * by savepoints: remove sets its own, while insert and update rely on the caller's begin and
 * commit.
 */
#include "ProjectFile.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace Kalvor {

namespace {

// Owns one prepared statement.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

void bindText(sqlite3_stmt* s, int i, const QString& text)
{
  // SQLITE_TRANSIENT makes SQLite copy the text, since this buffer is gone when the function
  // returns and the statement runs later.
  const QByteArray utf8 = text.toUtf8();
  sqlite3_bind_text(s, i, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Through SQLite's UTF-16: Qt's UTF-8 decoder would drop a leading
// byte-order mark of a name.
QString textColumn(sqlite3_stmt* s, int i)
{
  // The text call comes first because it converts the value, so that the size then counts UTF-16
  // bytes: "abc" gives 6, hence 3 QChars.
  const void* text = sqlite3_column_text16(s, i);
  const int bytes = sqlite3_column_bytes16(s, i);
  return text ? QString(static_cast<const QChar*>(text), bytes / 2) : QString();
}

// Bound in place: the row outlives the statement, and a data blob can be
// hundreds of megabytes.
void bindBlob(sqlite3_stmt* s, int i, const QByteArray& blob)
{
  // A null array is stored as NULL, an empty one as a blob of length zero. SQLite returns a null
  // pointer for both, so columnBlob reads either back as a null array.
  if (blob.isNull())
    sqlite3_bind_null(s, i);
  else
    sqlite3_bind_blob(s, i, blob.constData(), blob.size(), SQLITE_STATIC);
}

QByteArray columnBlob(sqlite3_stmt* s, int i)
{
  const void* p = sqlite3_column_blob(s, i);
  const int n = sqlite3_column_bytes(s, i);
  return p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

// IF NOT EXISTS lets open with create run on an existing project and keep its rows. An INTEGER
// PRIMARY KEY is SQLite's rowid, which is why insert can return the last rowid as the new id.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS \"objects\" ("
    "\"id\" INTEGER PRIMARY KEY, \"parent\" INTEGER, \"type\" TEXT NOT NULL, \"name\" TEXT NOT NULL, "
    "\"position\" INTEGER NOT NULL, \"attributes\" BLOB, \"data\" BLOB)";

} // namespace

ProjectFile::~ProjectFile() { close(); }

void ProjectFile::open(const QString& path, bool create)
{
  // An object can be reopened on another file; the former connection is released first, even if
  // the new open then fails.
  close();
  m_path = path;
  if (!create && !QFile::exists(path))
    throw std::runtime_error(QStringLiteral("Project file %1 does not exist").arg(path).toStdString());
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still leaves a handle, which holds the message and has to be closed.
    // The text is copied before close makes it invalid.
    const QString error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    close();
    throw std::runtime_error(QStringLiteral("Could not open project %1: %2").arg(path, error).toStdString());
  }
  try {
    if (create) {
      exec(kSchema);
    } else {
      // SQLite reads the file only when first needed, so a file that is no database fails at this
      // prepare. An empty file is a valid empty database and is turned down by the missing table
      // instead.
      Statement st;
      if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='objects'", -1, &st.stmt,
                             nullptr) != SQLITE_OK)
        fail(QStringLiteral("Could not open project"));
      if (sqlite3_step(st.stmt) != SQLITE_ROW)
        throw std::runtime_error(QStringLiteral("%1 is not a project file").arg(path).toStdString());
    }
  } catch (...) {
    // Leaves isOpen false after a failure, so no half-opened project remains.
    close();
    throw;
  }
}

void ProjectFile::close()
{
  // May be called repeatedly. m_path is kept, and a transaction still open on the connection is
  // rolled back rather than committed.
  if (m_db)
    sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void ProjectFile::exec(const char* sql) const
{
  char* error = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite allocates the message, so it is copied and then freed before the throw.
    const QString text = QString::fromUtf8(error ? error : "unknown error");
    sqlite3_free(error);
    throw std::runtime_error(QStringLiteral("Project %1: %2").arg(m_path, text).toStdString());
  }
}

// Reads the connection's latest error, so call it right after the failing call, before another one
// replaces the message.
void ProjectFile::fail(const QString& what) const
{
  throw std::runtime_error(
      QStringLiteral("%1 %2: %3").arg(what, m_path, QString::fromUtf8(sqlite3_errmsg(m_db))).toStdString());
}

std::vector<ProjectFile::Row> ProjectFile::readAll() const
{
  std::vector<Row> rows;
  Statement st;
  // NULL parents sort first in SQLite, so root rows lead; siblings then follow by position, with
  // the id settling ties.
  if (sqlite3_prepare_v2(m_db,
                         "SELECT \"id\", \"parent\", \"type\", \"name\", \"position\", \"attributes\", \"data\" "
                         "FROM \"objects\" ORDER BY \"parent\", \"position\", \"id\"",
                         -1, &st.stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("Could not read project"));
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    Row row;
    row.id = sqlite3_column_int64(st.stmt, 0);
    // NULL in the file and 0 in a Row both mean no parent; insert does the reverse mapping.
    row.parent = sqlite3_column_type(st.stmt, 1) == SQLITE_NULL ? 0 : sqlite3_column_int64(st.stmt, 1);
    row.type = textColumn(st.stmt, 2);
    row.name = textColumn(st.stmt, 3);
    row.position = sqlite3_column_int(st.stmt, 4);
    row.attributes = columnBlob(st.stmt, 5);
    row.data = columnBlob(st.stmt, 6);
    rows.push_back(std::move(row));
  }
  // The loop also ends on an error; throwing here keeps a partly read tree from passing as the
  // whole project.
  if (rc != SQLITE_DONE)
    fail(QStringLiteral("Could not read project"));
  return rows;
}

// row.id is ignored, as SQLite assigns the id. The row's blobs are bound without a copy and must
// stay unchanged until the step is done.
qint64 ProjectFile::insert(const Row& row)
{
  Statement st;
  if (sqlite3_prepare_v2(m_db,
                         "INSERT INTO \"objects\" (\"parent\", \"type\", \"name\", \"position\", \"attributes\", \"data\") "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         -1, &st.stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("Could not write project"));
  if (row.parent == 0)
    sqlite3_bind_null(st.stmt, 1);
  else
    sqlite3_bind_int64(st.stmt, 1, row.parent);
  bindText(st.stmt, 2, row.type);
  bindText(st.stmt, 3, row.name);
  sqlite3_bind_int(st.stmt, 4, row.position);
  bindBlob(st.stmt, 5, row.attributes);
  bindBlob(st.stmt, 6, row.data);
  if (sqlite3_step(st.stmt) != SQLITE_DONE)
    fail(QStringLiteral("Could not write project"));
  return sqlite3_last_insert_rowid(m_db);
}

// Parent and type are not written, so a changed value there is not stored. An id that matches no
// row changes nothing and raises no error.
void ProjectFile::update(const Row& row)
{
  Statement st;
  if (sqlite3_prepare_v2(m_db,
                         "UPDATE \"objects\" SET \"name\" = ?, \"position\" = ?, \"attributes\" = ?, \"data\" = ? "
                         "WHERE \"id\" = ?",
                         -1, &st.stmt, nullptr) != SQLITE_OK)
    fail(QStringLiteral("Could not write project"));
  bindText(st.stmt, 1, row.name);
  sqlite3_bind_int(st.stmt, 2, row.position);
  bindBlob(st.stmt, 3, row.attributes);
  bindBlob(st.stmt, 4, row.data);
  sqlite3_bind_int64(st.stmt, 5, row.id);
  if (sqlite3_step(st.stmt) != SQLITE_DONE)
    fail(QStringLiteral("Could not write project"));
}

// Savepoints may share a name: RELEASE and ROLLBACK TO act on the innermost one, which is what
// makes nested pairs work.
void ProjectFile::begin() { exec("SAVEPOINT change"); }

void ProjectFile::commit() { exec("RELEASE change"); }

// ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE must follow to end
// this level. Results are ignored, so remove can rethrow its original exception.
void ProjectFile::rollback()
{
  sqlite3_exec(m_db, "ROLLBACK TO change", nullptr, nullptr, nullptr);
  sqlite3_exec(m_db, "RELEASE change", nullptr, nullptr, nullptr);
}

// Deletes just the listed rows; descendants must be in the list too. Unknown ids are passed over,
// and one failure restores all rows deleted by this call.
void ProjectFile::remove(const std::vector<qint64>& ids)
{
  begin();
  try {
    for (qint64 id : ids) {
      Statement st;
      if (sqlite3_prepare_v2(m_db, "DELETE FROM \"objects\" WHERE \"id\" = ?", -1, &st.stmt, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Could not write project"));
      sqlite3_bind_int64(st.stmt, 1, id);
      if (sqlite3_step(st.stmt) != SQLITE_DONE)
        fail(QStringLiteral("Could not write project"));
    }
    commit();
  } catch (...) {
    rollback();
    throw;
  }
}

} // namespace Kalvor
