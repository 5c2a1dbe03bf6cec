/*
 * Registers a calculator under the name "Dip Segmentwise" whose cellValue returns -1.0 for every
 * column, row and value index, reading no trace data.
 */
#include "HuxDipPerLineCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxDipPerLineCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Dip Segmentwise"), &instance), true);

} // namespace

double HuxDipPerLineCalculator::cellValue(int, int, int)
{
  return -1.0;
}

} // namespace Kalvor
