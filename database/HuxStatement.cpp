/*
 * Wraps one SQLite prepared statement, from compiling its text through binding and stepping to
 * finalising it. A failed prepare leaves the handle null, and the later calls test for that and
 * return without reaching SQLite. To run the statement repeatedly, the order is bind, step, reset.
 * Prepare and step hold the connection's mutex until they have fetched the error message, which
 * SQLite keeps per connection.
 */
#include "HuxStatement.h"

#include <sqlite3.h>

namespace Kalvor {

namespace {

// Keeps the connection's message with the call that caused it when several
// threads share the connection.
class ConnectionLock {
public:
  // SQLite has a mutex to give here in serialized mode; otherwise the pointer is null and nothing
  // is locked. The mutex is recursive, so SQLite can enter it again inside the guarded calls.
  explicit ConnectionLock(sqlite3* db) : m_mutex(db ? sqlite3_db_mutex(db) : nullptr)
  {
    if (m_mutex)
      sqlite3_mutex_enter(m_mutex);
  }
  ~ConnectionLock()
  {
    if (m_mutex)
      sqlite3_mutex_leave(m_mutex);
  }

private:
  sqlite3_mutex* m_mutex;
};

int bindOne(sqlite3_stmt* stmt, int index, const QVariant& value)
{
  if (!value.isValid())
    return sqlite3_bind_null(stmt, index);
  switch (static_cast<QMetaType::Type>(value.type())) {
  case QMetaType::QByteArray: {
    const QByteArray bytes = value.toByteArray();
    // A null array becomes SQL NULL, while an empty one that is not null becomes a zero-length
    // blob.
    if (bytes.isNull())
      return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_blob(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
  }
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
    return sqlite3_bind_int64(stmt, index, value.toLongLong());
  case QMetaType::Double:
  case QMetaType::Float:
    return sqlite3_bind_double(stmt, index, value.toDouble());
  default: {
    const QByteArray text = value.toString().toUtf8();
    return sqlite3_bind_text(stmt, index, text.isNull() ? "" : text.constData(), text.size(), SQLITE_TRANSIENT);
  }
  }
}

} // namespace

HuxStatement::HuxStatement(sqlite3* db, const QString& sql) : m_db(db)
{
  const QByteArray text = sql.toUtf8();
  ConnectionLock lock(m_db);
  if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &m_stmt, nullptr) != SQLITE_OK) {
    m_error = sqlite3_errmsg(m_db);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
  } else if (!m_stmt) {
    // SQLite accepts text that holds just blanks or a comment but yields no statement, so this
    // case needs its own message.
    m_error = "empty statement";
  }
}

HuxStatement::~HuxStatement() { finalize(); }

int HuxStatement::blobIndex() const { return m_stmt ? sqlite3_bind_parameter_index(m_stmt, "@blob") : 0; }

int HuxStatement::bind(const HuxSqlValues& values, int skipIndex)
{
  if (!m_stmt)
    return SQLITE_MISUSE;
  const int count = sqlite3_bind_parameter_count(m_stmt);
  int next = 0;
  // With three parameters and skipIndex 2, two values go to parameters 1 and 3. Surplus values are
  // ignored, and parameters without a value keep what they had.
  for (int index = 1; index <= count && next < values.size(); ++index) {
    if (index == skipIndex)
      continue;
    const int rc = bindOne(m_stmt, index, values[next++]);
    if (rc != SQLITE_OK)
      return rc;
  }
  return SQLITE_OK;
}

int HuxStatement::bindStaticBlob(int index, const QByteArray& bytes, int size)
{
  if (!m_stmt || index <= 0)
    return SQLITE_RANGE;
  if (bytes.isNull())
    return sqlite3_bind_null(m_stmt, index);
  // With 10 bytes, a size of 25 binds 10 and a size of -1 binds none.
  const int n = size < 0 ? 0 : (size > bytes.size() ? bytes.size() : size);
  return sqlite3_bind_blob(m_stmt, index, bytes.constData(), n, SQLITE_STATIC);
}

void HuxStatement::reset()
{
  if (!m_stmt)
    return;
  ConnectionLock lock(m_db);
  sqlite3_reset(m_stmt);
  // A reset alone keeps the old bindings, including the pointer to a static blob.
  sqlite3_clear_bindings(m_stmt);
}

int HuxStatement::step()
{
  if (!m_stmt)
    return SQLITE_MISUSE;
  ConnectionLock lock(m_db);
  const int rc = sqlite3_step(m_stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    m_error = sqlite3_errmsg(m_db);
  return rc;
}

int HuxStatement::finalize()
{
  if (!m_stmt)
    return SQLITE_OK;
  const int rc = sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  return rc;
}

} // namespace Kalvor
