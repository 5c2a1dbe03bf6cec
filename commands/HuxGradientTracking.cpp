/*
 * Rebuilds a cube's tracking table inside one transaction, committed only after a slice for the
 * last inline has been added.
 */
#include "HuxGradientTracking.h"

#include "HuxDatabase.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxSeismicObject.h"

#include "HuxHorizon.h"
#include "HuxSlice.h"

namespace Kalvor {

void writeGradientTracking(const DBaseRef<DBaseSeismicCube>& cube)
{
  int range[3];
  cube->inlineRange(range);
  const QString table = QStringLiteral("GradientTracking");
  HuxDatabase db{HuxSeismicObject(DBaseRef<DBaseObject>(cube))};
  db.open(false);
  // A dataset of the user's whose name differs only in case is never replaced.
  huxRequireOutputName(db, table, NoDataset);
  HuxTransaction transaction(db);
  db.createTrackingTable(table);
  // A step of 0 would keep the loop on one line forever. A range of 100, 110, 5 gives slices 100,
  // 105 and 110.
  const int step = range[2] == 0 ? 1 : range[2];
  for (int line = range[0]; line <= range[1]; line += step) {
    HuxSlice slice(line, -1);
    slice.horizons().append(HuxHorizon());
    db.addSlice(table, slice);
  }
  transaction.commit();
}

} // namespace Kalvor
