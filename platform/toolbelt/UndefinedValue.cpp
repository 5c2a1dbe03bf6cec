#include "UndefinedValue.h"

#include <cmath>

namespace Kalvor {

bool isUndefined(double value) { return std::isnan(value) || value > UndefinedThreshold; }

} // namespace Kalvor
