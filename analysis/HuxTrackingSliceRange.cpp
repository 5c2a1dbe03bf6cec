/*
 * Builds the parameter keys from the dataset type: type 0 reads START_INLINE, END_INLINE and
 * INT_INLINE, type 1 the CROSSLINE ones. Other types leave the range untouched.
 */
#include "HuxTrackingSliceRange.h"

#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"

#include <stdexcept>

namespace Kalvor {

bool trackingSliceRange(HuxDatabase& database, const QString& dataset, HuxTrackingSliceRange& range)
{
  const int type = database.datasetType(dataset);
  if (type != 0 && type != 1)
    return false;
  const QString info = database.parameters(dataset);
  const QString axis = type == 0 ? QStringLiteral("INLINE") : QStringLiteral("CROSSLINE");
  range.first = getInfoValue(info, QStringLiteral("START_") + axis).toInt();
  range.last = getInfoValue(info, QStringLiteral("END_") + axis).toInt();
  range.step = getInfoValue(info, QStringLiteral("INT_") + axis).toInt();
  // toInt() gives 0 for text that is not a whole number, so an unreadable step is refused here as
  // well.
  if (range.step <= 0)
    throw std::invalid_argument("The tracking dataset's slice step must be positive.");
  return true;
}

} // namespace Kalvor
