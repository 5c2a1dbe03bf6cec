#pragma once
// The rows of one dataset table of a module database, read through Qt's SQL
// module on a connection named after the database file. Sorting by a column
// re-runs the plain statement of the shown columns with one ORDER BY, so
// clauses never pile up, whatever the table or column names hold.

#include <QSqlQueryModel>
#include <QString>

namespace Kalvor {

class HuxTableModel : public QSqlQueryModel {
  Q_OBJECT
public:
  explicit HuxTableModel(QObject* parent = nullptr);
  ~HuxTableModel() override;

  void setTableName(const QString& name) { tableName = name; }
  // The statement of the shown columns without ordering; sorting builds on it.
  void setStatement(const QString& sql);
  const QString& statement() const { return m_statement; }
  QString lastQueryText() const;

  void sort(int column, Qt::SortOrder order) override;

  // The dataset table shown; owners set the connection's name to the module
  // database file's path, which is also the connection's database name.
  QString tableName;
  QString connectionName;

private:
  QString m_statement;
};

} // namespace Kalvor
