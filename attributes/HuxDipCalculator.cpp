/*
 * Measures dip at a point of a tracked line as the time difference between two points a full
 * differentiation width apart.
 */
#include "HuxDipCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxDipCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Dip"), &instance), true);

} // namespace

double HuxDipCalculator::pointValue(const HuxHorizon& line, int a)
{
  const int h = m_parameters.differentiationWidth / 2;
  const int n = line.size();
  int f, l;
  // Each case spans 2h points. With h = 2 and n = 10, point 1 gives t5 - t1, point 5 gives t7 -
  // t3, and point 7, whose window touches the end, already gives t7 - t3.
  if (a - h < 0 && a + 2 * h < n) {
    f = a; l = a + 2 * h;
  } else if (a + h >= n - 1 && a - 2 * h >= 0) {
    f = a - 2 * h; l = a;
  } else if (a - h >= 0 && a + h <= n - 1) {
    f = a - h; l = a + h;
  } else {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const auto& t = line.points();
  return t.at(l).time() - t.at(f).time();
}

} // namespace Kalvor
