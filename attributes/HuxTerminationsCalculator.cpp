#include "HuxTerminationsCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxTerminationsCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("#Terminations"), &instance), true);

} // namespace

double HuxTerminationsCalculator::pointValue(const HuxHorizon& line, int a)
{
  if (a != 0 && a != line.size() - 1)
    return 0.0;
  const HuxPoint& point = line.points().at(a);
  const int position = m_parameters.mode == 1 ? point.iline() : point.crossline();
  return position != m_parameters.firstTrace && position != m_parameters.lastCoveredTrace ? 1.0 : 0.0;
}

} // namespace Kalvor
