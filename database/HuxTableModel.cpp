/*
 * Sorts by querying the database again instead of reordering rows in memory. Both the connection
 * name and the unordered statement must be set beforehand, or a sort request does nothing.
 */
#include "HuxTableModel.h"

#include "HuxSqlIdentifier.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Kalvor {

HuxTableModel::HuxTableModel(QObject* parent) : QSqlQueryModel(parent) {}

HuxTableModel::~HuxTableModel() = default;

void HuxTableModel::setStatement(const QString& sql) { m_statement = sql; }

QString HuxTableModel::lastQueryText() const { return query().lastQuery(); }

void HuxTableModel::sort(int column, Qt::SortOrder order)
{
  if (connectionName.isNull() || m_statement.isEmpty())
    return;
  // Opens the connection if it is closed. For a name that is no longer registered the handle is
  // invalid and not open, so the rows shown stay as they are.
  QSqlDatabase db = QSqlDatabase::database(connectionName, true);
  if (!db.isOpen())
    return;
  const QString name = headerData(column, Qt::Horizontal).toString();
  if (name.isEmpty())
    return;
  const QString sql = m_statement + QStringLiteral(" ORDER BY ") + huxQuoteIdentifier(name) +
                      (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  setQuery(sql, db);
}

} // namespace Kalvor
