/*
 * Turns down a blank name, the source's own name, a clashing name and an empty result before it
 * writes anything. Parameters, table and record then go in under one transaction, and an empty
 * string reports success.
 */
#include "HuxFilteredTracking.h"

#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"

#include <vtkPolyData.h>

namespace Kalvor {

QString storeFilteredTracking(const HuxSeismicObject& line, const QString& lineName, const QString& source,
                              QString name, vtkPolyData* filtered)
{
  name = name.trimmed();
  if (name.isEmpty())
    return QStringLiteral("The tracking needs a name");
  // Keys are compared, not spellings, so a name written differently that shares the source's key
  // is refused too.
  if (huxTableNameKey(name) == huxTableNameKey(source))
    return QStringLiteral("The filtered tracking cannot replace its source %1: choose another name").arg(name);
  HuxScopedDatabase database(line);
  database.open(false);
  if (const QString clash = huxOutputNameClash(database, name, database.datasetType(source), {source});
      !clash.isEmpty())
    return clash;
  // An empty tracking would replace an earlier one with nothing.
  if (!filtered || filtered->GetNumberOfCells() == 0)
    return QStringLiteral("No trackline passes the filter: nothing is stored, %1 is left as it was. Widen the "
                          "filter to keep some tracklines.")
        .arg(name);
  const QString parameters = database.parameters(source);
  // Opened after every early return, so a refusal never starts a transaction; an exception in the
  // three writes skips commit().
  HuxTransaction transaction(database);
  database.setParameters(name, parameters);
  database.createTrackingTable(name);
  database.addTrackingRecord(name, lineName, filtered);
  transaction.commit();
  return QString();
}

} // namespace Kalvor
