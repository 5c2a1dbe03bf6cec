// The dataset catalogue and whole-dataset operations of the module database.

#include "HuxDatabase.h"

#include "HuxConstants.h"

#include "HuxAttributeNames.h"

#include "HuxDatasetParameters.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxSqlIdentifier.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

namespace {
const QString& Catalogue = HuxDatasetDescTable;
const QString AttributesKey = QStringLiteral("ATTRIBUTES");

// Catalogue rows are UTF-8; older files wrote names as Latin-1 bytes, which
// still match through their byte form.
const QString DatasetIs = QStringLiteral("(DATASET=? OR CAST(DATASET AS BLOB)=?)");

// Gives the two values for the placeholders of DatasetIs, in their order. The second is filled
// only when the name survives the trip through Latin-1 and its bytes differ from UTF-8: "Höhe" has
// 4 Latin-1 bytes but 5 in UTF-8, so both forms are searched. "Top" is the same in both encodings
// and needs the first comparison only.
HuxSqlValues datasetKey(const QString& dataset)
{
  QByteArray latin1;
  const QByteArray bytes = dataset.toLatin1();
  if (QString::fromLatin1(bytes) == dataset && bytes != dataset.toUtf8())
    latin1 = bytes;
  return {dataset, latin1};
}
} // namespace

QString HuxDatabase::parameters(const QString& dataset)
{
  HuxTablePtr result =
      query(QStringLiteral("SELECT PARAMETERS FROM %1 WHERE %2").arg(Catalogue, DatasetIs), datasetKey(dataset));
  // A null string stands for a failed query, for no row and also for several rows, which can occur
  // when one name is stored in both encodings.
  if (!result || result->rowCount != 1)
    return QString();
  return result->cell(0);
}

// Looks for the row first, because an UPDATE that matches nothing would store nothing. In the
// UPDATE the new text is bound ahead of the key values, since its placeholder comes first in the
// statement.
void HuxDatabase::setParameters(const QString& dataset, const QString& parameters)
{
  const char* failure = "Description table can not be updated.";
  HuxTablePtr found = query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Catalogue, DatasetIs), datasetKey(dataset));
  if (found && found->rowCount > 0)
    runOrThrow(QStringLiteral("UPDATE %1 SET PARAMETERS=? WHERE %2").arg(Catalogue, DatasetIs), failure,
               HuxSqlValues{parameters} + datasetKey(dataset));
  else
    runOrThrow(QStringLiteral("INSERT INTO %1 (DATASET, PARAMETERS) VALUES (?, ?)").arg(Catalogue), failure,
               {dataset, parameters});
}

int HuxDatabase::datasetType(const QString& dataset)
{
  if (!isOpen())
    return NoDataset;
  return huxDatasetTypeFromText(getInfoValue(parameters(dataset), QStringLiteral("DATASET_TYPE")));
}

QStringList HuxDatabase::datasetNames()
{
  // Read from SQLite's own schema and not from the catalogue, so a table without a catalogue row
  // is listed too.
  QStringList names = firstColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
  names.removeAll(Catalogue);
  names.erase(std::remove_if(names.begin(), names.end(), huxIsStagingName), names.end());
  return names;
}

// The catalogue and staging tables count as absent here, as datasetNames leaves them out. Case
// matters, although SQLite ignores ASCII case in table names: "top" is not found when the table is
// "Top".
bool HuxDatabase::hasTable(const QString& name) { return datasetNames().contains(name, Qt::CaseSensitive); }

void HuxDatabase::removeDataset(const QString& dataset)
{
  exec(QStringLiteral("DROP TABLE %1").arg(huxQuoteIdentifier(dataset)));
  runOrThrow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Catalogue, DatasetIs), "Database IO error.",
             datasetKey(dataset));
}

int HuxDatabase::maxId(const QString& table)
{
  // MAX over an empty table still returns one row, holding NULL, which toInt turns into 0, the
  // same answer as for a failed query.
  HuxTablePtr result = query(QStringLiteral("SELECT MAX(id) FROM %1").arg(huxQuoteIdentifier(table)));
  if (!result)
    return 0;
  return result->cell(0).toInt();
}

void HuxDatabase::deleteRow(const QString& table, int id)
{
  exec(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(huxQuoteIdentifier(table)), {id});
}

// SQLite refuses VACUUM inside a transaction, so none may be open on this connection.
void HuxDatabase::vacuum() { exec(QStringLiteral("VACUUM")); }

// The names are all checked before anything is read or written, so one refused name leaves the
// stored list as it was.
void HuxDatabase::addAttributeNames(const QString& dataset, const QStringList& names)
{
  // A separator inside a name would split the list or end the entry.
  for (const QString& name : names)
    if (huxHoldsListSeparator(name))
      throw std::runtime_error(huxAttributeNameRefusal(name).toStdString());
  QString info = parameters(dataset);
  // The stored value starts with a separator, so "/A/B" splits into an empty part, A and B. Adding
  // B and C gives "/A/B/C": removeDuplicates keeps the first occurrence and thereby the old order,
  // and the loop below skips the empty part.
  QStringList all = getInfoValue(info, AttributesKey).split(QLatin1Char('/'), Qt::KeepEmptyParts);
  all += names;
  all.removeDuplicates();
  QString value;
  for (const QString& name : all)
    if (!name.isEmpty())
      value += QLatin1Char('/') + name;
  setInfoValue(info, AttributesKey, value);
  setParameters(dataset, info);
}

} // namespace Kalvor
