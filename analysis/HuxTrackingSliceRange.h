#pragma once
// The slices of a cube's inline or crossline tracking dataset: first, last
// and step from its parameters.

#include <QString>

namespace Kalvor {

class HuxDatabase;

struct HuxTrackingSliceRange {
  int first = 0;
  int last = -1;
  int step = 1;
};

// False for a dataset of another type. Throws std::invalid_argument when the
// step is not positive, which would never end the slice loop.
bool trackingSliceRange(HuxDatabase& database, const QString& dataset, HuxTrackingSliceRange& range);

} // namespace Kalvor
