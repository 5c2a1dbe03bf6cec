/*
 * Ends a trial in one of two ways: discard takes the trial array and its statistics out of one
 * row, while store copies the trial array under a chosen name and then clears the trial. Both do
 * their writing through inTransaction and finish in clearColumns, which therefore runs inside
 * their transaction. store checks the name and the trial array before that transaction begins, so
 * a refused call changes nothing.
 */
#include "HuxTrialAttribute.h"

#include "HuxAttributeNames.h"
#include "HuxDatabase.h"
#include "HuxSqlIdentifier.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <stdexcept>

namespace Kalvor {

const QString HuxTrialAttribute::Name = QStringLiteral("TMP_TEST_ATTRIBUTE");

namespace {

// Put before the trial name, these give its statistics columns, for example
// MIN_TMP_TEST_ATTRIBUTE.
const char* const Prefixes[3] = {"MIN_", "MAX_", "AVG_"};

// Returns only the trial columns the table really has, so clearColumns does not update or drop one
// that is absent.
QStringList trialColumns(HuxDatabase& db, const QString& table)
{
  const QStringList present = db.tableColumns(table);
  QStringList columns;
  for (const char* prefix : Prefixes) {
    const QString column = QLatin1String(prefix) + HuxTrialAttribute::Name;
    if (present.contains(column, Qt::CaseSensitive))
      columns << column;
  }
  return columns;
}

// One transaction: a failure leaves the row and the table as they were.
template <class Work>
void inTransaction(HuxDatabase& db, Work work)
{
  db.beginTransaction();
  try {
    work();
  } catch (...) {
    // Rolled back before the rethrow, so the caller gets the work's own exception with the
    // transaction already ended.
    db.exec(QStringLiteral("ROLLBACK TRANSACTION"));
    throw;
  }
  db.commitTransaction();
}

} // namespace

void HuxTrialAttribute::clearColumns(HuxDatabase& db, const QString& table, int id)
{
  const QStringList columns = trialColumns(db, table);
  // Without trial columns there is nothing to clear, and the count below would have an empty WHERE
  // clause.
  if (columns.isEmpty())
    return;
  const QString quoted = huxQuoteIdentifier(table);
  QStringList held;
  for (const QString& column : columns) {
    db.exec(QStringLiteral("UPDATE %1 SET %2=NULL WHERE id=?").arg(quoted, huxQuoteIdentifier(column)), {id});
    held << huxQuoteIdentifier(column) + QStringLiteral(" IS NOT NULL");
  }
  // Rows of earlier trials may still hold values: their columns stay.
  HuxTablePtr rest =
      db.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoted, held.join(QStringLiteral(" OR "))));
  // A count that cannot be read also keeps the columns, since dropping them could lose another
  // row's values.
  if (!rest || rest->rows.isEmpty() || rest->rows[0].value(0).toInt() > 0)
    return;
  for (const QString& column : columns)
    db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoted, huxQuoteIdentifier(column)));
}

void HuxTrialAttribute::discard(HuxDatabase& db, const QString& table, int id)
{
  inTransaction(db, [&] {
    const QByteArray name = Name.toUtf8();
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(table, id);
    // The grid is written back only if it held the trial array; a row without a grid still has its
    // columns cleared.
    if (grid && grid->GetPointData()->GetArray(name.constData())) {
      grid->GetPointData()->RemoveArray(name.constData());
      db.updateSurfaceVtkDataById(table, id, grid);
    }
    clearColumns(db, table, id);
  });
}

QString HuxTrialAttribute::refusal(const QString& name)
{
  const QString refused = huxAttributeNameRefusal(name);
  if (!refused.isEmpty())
    return refused;
  // The trial's own name.
  if (name.compare(Name, Qt::CaseInsensitive) == 0)
    return QStringLiteral("The name %1 is reserved: please choose another one.").arg(name);
  return QString();
}

void HuxTrialAttribute::store(HuxDatabase& db, const QString& table, int id, vtkDataSet* trialGrid,
                              const QString& name)
{
  QString refused = refusal(name);
  if (refused.isEmpty())
    refused = huxAttributeStoreRefusal(db, table, name);
  if (!refused.isEmpty())
    throw std::runtime_error(refused.toStdString());
  const QByteArray trialName = Name.toUtf8();
  vtkDataArray* trial = trialGrid ? trialGrid->GetPointData()->GetArray(trialName.constData()) : nullptr;
  if (!trial)
    throw std::runtime_error("No trial attribute was computed for this surface.");
  inTransaction(db, [&] {
    vtkSmartPointer<vtkStructuredPoints> stored = db.loadSurfaceVtkDataById(table, id);
    if (!stored)
      throw std::runtime_error(QStringLiteral("Surface %1 cannot be read from %2.").arg(id).arg(table).toStdString());
    // The trial must hold one tuple per stored point: a 50 by 40 grid needs 2000.
    if (stored->GetNumberOfPoints() != trial->GetNumberOfTuples())
      throw std::runtime_error(
          QStringLiteral("Surface %1 no longer matches the trial attribute's grid.").arg(id).toStdString());
    // A deep copy gets the new name, so the caller's trialGrid keeps its own array unchanged.
    // NewInstance returns a reference the caller owns; TakeReference takes it over, where a plain
    // assignment would add a second one and leak the array.
    vtkSmartPointer<vtkDataArray> kept;
    kept.TakeReference(trial->NewInstance());
    kept->DeepCopy(trial);
    const QByteArray keptName = name.toUtf8();
    kept->SetName(keptName.constData());
    vtkPointData* points = stored->GetPointData();
    points->RemoveArray(trialName.constData());
    points->RemoveArray(keptName.constData());
    points->AddArray(kept);
    db.updateSurfaceVtkDataById(table, id, stored);
    db.updateSurfaceAttributesById(table, id, stored, {name});
    db.addAttributeNames(table, {name});
    clearColumns(db, table, id);
  });
}

} // namespace Kalvor
