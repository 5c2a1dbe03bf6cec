/*
 * Deletes surface rows by id, or copies them into a newly made dataset. The copy checks the names
 * first, then works inside one transaction: create the table, widen it to the source's columns,
 * write its parameters, and insert the rows last, because the insert names each source column.
 */
#include "HuxTaggedSurfaces.h"

#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxSqlIdentifier.h"

#include <stdexcept>

namespace Kalvor {
namespace HuxTaggedSurfaces {

void remove(HuxDatabase& db, const QString& dataset, const QVector<int>& ids)
{
  for (int id : ids)
    db.deleteRow(dataset, id);
}

void copyToNewDataset(HuxDatabase& db, const QString& source, const QString& target, const QVector<int>& ids)
{
  if (target.isEmpty())
    throw std::runtime_error("The new dataset needs a name.");
  // Creating the target drops a table of its name: the source would be lost.
  if (huxTableNameKey(target) == huxTableNameKey(source))
    throw std::runtime_error("The new dataset must not be the dataset the surfaces come from.");
  if (!db.hasTable(source))
    throw std::runtime_error(QStringLiteral("Dataset %1 does not exist.").arg(source).toStdString());
  huxRequireOutputName(db, target, SurfaceDataset, {source});
  // Begun after the checks, so a refused name changes nothing; a throw further down skips the
  // commit at the end.
  HuxTransaction transaction(db);

  const QString info = db.parameters(source);
  const int deltaInline = getInfoValue(info, QStringLiteral("DELTA_INLINE")).toInt();
  const int deltaCrossline = getInfoValue(info, QStringLiteral("DELTA_CROSSLINE")).toInt();
  const QString attributes = getInfoValue(info, QStringLiteral("ATTRIBUTES"));

  db.createSurfaceTable(target);
  // The source's attribute columns come first, or the row copy has nowhere to go.
  const QStringList sourceColumns = db.tableColumns(source);
  // Read after the table is created, to add only what it lacks. The comparison ignores case
  // because SQL takes SIZE and size for the same column.
  const QStringList targetColumns = db.tableColumns(target);
  for (const QString& column : sourceColumns) {
    if (!targetColumns.contains(column, Qt::CaseInsensitive))
      db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(huxQuoteIdentifier(target), huxQuoteIdentifier(column)));
  }

  QString parameters = QStringLiteral("DATASET_TYPE=SURFACE;");
  parameters += QStringLiteral("DELTA_INLINE=%1;DELTA_CROSSLINE=%2;").arg(deltaInline).arg(deltaCrossline);
  parameters += QStringLiteral("MORTHER_DATASET=%1").arg(source);
  setInfoValue(parameters, QStringLiteral("ATTRIBUTES"), attributes);
  db.setParameters(target, parameters);

  QStringList quoted;
  for (const QString& column : sourceColumns)
    quoted << huxQuoteIdentifier(column);
  const QString list = quoted.join(QLatin1Char(','));
  // The same list fills both places of %2, so values are matched by column name whatever the order
  // in either table, and the rows keep their ids.
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE id=?")
                          .arg(huxQuoteIdentifier(target), list, huxQuoteIdentifier(source));
  // An id with no row in the source selects nothing and inserts nothing.
  for (int id : ids)
    db.exec(sql, {id});
  transaction.commit();
}

} // namespace HuxTaggedSurfaces
} // namespace Kalvor
