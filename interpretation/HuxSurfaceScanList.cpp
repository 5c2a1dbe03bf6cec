/*
 * Loads a thinned, time-ordered selection of a surface dataset and finds the pair of neighbouring
 * start times around a given time. load leaves filtering and sorting to SQL, then steps through
 * the result and reads a grid for each visited row. indexForTime needs only the start times.
 */
#include "HuxSurfaceScanList.h"

#include "HuxDatabase.h"
#include "HuxSqlIdentifier.h"
#include "HuxTable.h"

#include <algorithm>

namespace Kalvor {
namespace HuxSurfaceScanList {

QList<HuxScanSurface> load(HuxDatabase& db, const HuxScanRequest& request,
                           const std::function<bool(int, int)>& progress, int* found)
{
  QList<HuxScanSurface> out;
  if (found)
    *found = 0;
  if (request.startTime > request.endTime || request.dataset.isEmpty())
    return out;
  // A table name cannot be a bound parameter, so it is quoted; the limits are bound.
  QString sql = QStringLiteral("SELECT id, SURFACE FROM %1 WHERE ").arg(huxQuoteIdentifier(request.dataset));
  if (request.brickCube)
    sql += QStringLiteral("BRICK_ID = -1 AND ");
  sql += QStringLiteral("SIZE > ? AND MIN_TIME BETWEEN ? AND ? ORDER BY MIN_TIME");
  if (request.bottomToTop)
    sql += QStringLiteral(" DESC");
  HuxTablePtr table = db.query(sql, {request.minimumSize, request.startTime, request.endTime});
  if (!table)
    return out;
  const int rows = table->rowCount;
  if (found)
    *found = rows;
  // An interval of 0 or less would never advance the loop. With 10 rows and interval 4, rows 0, 4
  // and 8 are visited.
  const int step = std::max(1, request.interval);
  for (int row = 0; row < rows; row += step) {
    if (progress && !progress(row, rows))
      break;
    table->seek(row);
    HuxScanSurface s;
    s.id = table->cell(0).toInt();
    s.name = table->cell(1);
    // By id: rows that share a name keep their own grids.
    s.grid = db.loadSurfaceVtkDataById(request.dataset, s.id);
    if (!s.grid)
      continue;
    double range[2] = {0.0, 0.0};
    s.grid->GetScalarRange(range);
    s.startTime = range[0];
    out << s;
  }
  return out;
}

int indexForTime(const QList<double>& startTimes, double time, int current)
{
  for (int i = 0; i + 1 < startTimes.size(); ++i) {
    // Start times fall in a bottom-to-top scan, hence min and max. For 100, 200, 300 and time 200
    // both pairs match, and the later one gives 1.
    const double lo = std::min(startTimes[i], startTimes[i + 1]);
    const double hi = std::max(startTimes[i], startTimes[i + 1]);
    if (time >= lo && time <= hi)
      current = i;
  }
  return current;
}

} // namespace HuxSurfaceScanList
} // namespace Kalvor
