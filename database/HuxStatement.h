#pragma once
// One prepared statement of the module database with its values bound;
// finalised when it goes out of scope. Each operation prepares its own, so
// threads sharing a connection never share a statement.

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Kalvor {

// Values bound in parameter order: QByteArray as a blob, integers and bools as
// integers, floating numbers as reals, an invalid QVariant as NULL and
// anything else as UTF-8 text.
using HuxSqlValues = QVariantList;

class HuxStatement {
public:
  // Prepares the statement; prepared() tells whether that worked and
  // error() gives SQLite's message when it did not.
  HuxStatement(sqlite3* db, const QString& sql);
  ~HuxStatement();
  HuxStatement(const HuxStatement&) = delete;
  HuxStatement& operator=(const HuxStatement&) = delete;

  bool prepared() const { return m_stmt != nullptr; }
  const std::string& error() const { return m_error; }
  // Index of the "@blob" parameter, 0 when the statement has none.
  int blobIndex() const;
  // Binds values to the parameters in index order, skipping skipIndex.
  int bind(const HuxSqlValues& values, int skipIndex = 0);
  // Binds the first size bytes without copying; they must outlive the statement.
  int bindStaticBlob(int index, const QByteArray& bytes, int size);
  // Makes the statement ready to run again with new values.
  void reset();
  // Steps once; a failure's message is kept in error().
  int step();
  sqlite3_stmt* handle() const { return m_stmt; }
  // Finalises now and returns SQLite's code for the statement's last step.
  int finalize();

private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_error;
};

} // namespace Kalvor
