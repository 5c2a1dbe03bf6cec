/*
 * Tests grid values against the undefined threshold and supplies the float maximum as a double.
 */
#include "UndefinedValue.h"

#include <limits>

#include <cmath>

namespace Kalvor {

bool isUndefined(double value) { return std::isnan(value) || value > UndefinedThreshold; }

} // namespace Kalvor

namespace Kalvor {

double tilim() { return double(std::numeric_limits<float>::max()); }

} // namespace Kalvor
