/*
 * Gives a point the number of points on its tracked line, so all points of one line share the same
 * value.
 */
#include "HuxLengthCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxLengthCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Length of Tracklines"), &instance), true);

} // namespace

double HuxLengthCalculator::pointValue(const HuxHorizon& line, int)
{
  return line.size();
}

} // namespace Kalvor
