/*
 * Supplies a point's amplitude without its sign, through one shared instance registered by name
 * during static initialization.
 */
#include "HuxAmplitudeCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxAmplitudeCalculator instance;
// Objects of one source file are initialized in order, so instance must stay defined above.
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Average absolute amplitude"), &instance), true);

} // namespace

double HuxAmplitudeCalculator::pointValue(const HuxHorizon& line, int pointIndex)
{
  return std::fabs(double(line.points().at(pointIndex).amplitude()));
}

} // namespace Kalvor
