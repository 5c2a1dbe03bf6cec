/*
 * Frames the writing of one surface dataset: names are checked first, then a transaction is begun,
 * and at the end it is committed or rolled back depending on whether the output holds any surface.
 * Refusals travel as text for the user, where empty means go on, while a failed begin or commit
 * throws with the database's own message.
 */
#include "HuxSurfaceTrackingInputs.h"

#include "HuxAttributeNames.h"
#include "HuxDatabase.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"

#include <stdexcept>

namespace Kalvor {

// Both names of a pair go into a single arg call, which keeps a name containing %2 from being
// taken for the next placeholder. Entries are separated by semicolons with none after the last.
QString surfaceOutputParameters(const HuxTrackingNames& tracking, int deltaInline, int deltaCrossline,
                                int deleteSmall)
{
  return QStringLiteral("DATASET_TYPE=SURFACE;") +
         QStringLiteral("INLINE_TRACKING_DATASET=%1;CROSSLINE_TRACKING_DATASET=%2;").arg(tracking[0], tracking[1]) +
         QStringLiteral("INLINE_DIAGONAL_TRACKING_DATASET=%1;CROSSLINE_DIAGONAL_TRACKING_DATASET=%2;")
             .arg(tracking[2], tracking[3]) +
         QStringLiteral("DELTA_INLINE=%1;DELTA_CROSSLINE=%2;").arg(deltaInline).arg(deltaCrossline) +
         QStringLiteral("DELETE_SMALL=%1").arg(deleteSmall);
}

QString missingTrackingDataset(const HuxTrackingNames& tracking, const QStringList& existing)
{
  // Unnamed slots are passed over; returning one would read as nothing missing.
  for (const QString& name : tracking)
    if (!name.isEmpty() && (!existing.contains(name) || !huxDatasetNameRefusal(name).isEmpty()))
      return name;
  return QString();
}

// Applies the name rule again to tell the two causes apart, since missingTrackingDataset hands
// over only the name. A name that is both refused and absent gets the rule's message.
QString missingTrackingMessage(const QString& name)
{
  // Written into the surface dataset's parameters, such a name would end its entry early.
  const QString refused = huxDatasetNameRefusal(name);
  if (!refused.isEmpty())
    return refused + QStringLiteral(" No surface is generated.");
  return QStringLiteral("Tracking dataset \"%1\" does not exist: no surface is generated.").arg(name);
}

QString surfaceOutputClash(HuxDatabase& db, const QString& output, const HuxTrackingNames& tracking)
{
  QStringList inputs;
  for (const QString& name : tracking)
    if (!name.isEmpty())
      inputs.append(name);
  const QString clash = huxOutputNameClash(db, output, SurfaceDataset, inputs);
  return clash.isEmpty() ? clash : clash + QStringLiteral(" No surface is generated.");
}

QString surfaceInputsRefusal(HuxDatabase& db, const QString& output, const HuxTrackingNames& tracking)
{
  const QString missing = missingTrackingDataset(tracking, db.datasetNames());
  if (!missing.isEmpty())
    return missingTrackingMessage(missing);
  return surfaceOutputClash(db, output, tracking);
}

void beginSurfaceOutput(HuxDatabase& db)
{
  if (!db.beginTransaction())
    throw std::runtime_error(db.errorText());
}

void commitSurfaceOutput(HuxDatabase& db)
{
  // With no transaction open this does nothing and does not throw.
  if (db.inTransaction() && !db.commitTransaction())
    throw std::runtime_error(db.errorText());
}

QString finishSurfaceOutput(HuxDatabase& db, const QString& output, const QString& why)
{
  // Asked through the same database object while the transaction is open, so surfaces saved by
  // this run count before they are committed.
  if (!db.distinctSliceIds(output, SurfaceDataset).isEmpty()) {
    commitSurfaceOutput(db);
    return QString();
  }
  // An empty catalogued dataset would replace the earlier one and be loaded as a result.
  db.rollbackTransaction();
  return noSurfaceStoredMessage(db, output, why);
}

QString noSurfaceStoredMessage(HuxDatabase& db, const QString& output, const QString& why)
{
  // After the rollback a name still listed belongs to the earlier dataset. Asked before it, the
  // run's own empty output could be mistaken for one.
  if (db.datasetNames().contains(output))
    return why + QStringLiteral(" Nothing is stored: the earlier dataset \"%1\" is kept.").arg(output);
  return why + QStringLiteral(" Nothing is stored.");
}

} // namespace Kalvor
