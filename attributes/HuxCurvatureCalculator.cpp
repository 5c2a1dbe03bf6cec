/*
 * Estimates curvature at a point of a tracked line as the second difference of three times, spaced
 * half the differentiation width apart.
 */
#include "HuxCurvatureCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxCurvatureCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Curvature"), &instance), true);

} // namespace

double HuxCurvatureCalculator::pointValue(const HuxHorizon& line, int a)
{
  const int h = m_parameters.differentiationWidth / 2;
  const int n = line.size();
  int f, m, l;
  // Centred where it fits, else backward, else forward. With h = 2 and n = 10, point 5 uses 3, 5,
  // 7, point 9 uses 5, 7, 9 and point 1 uses 1, 3, 5; a line too short for these gives NaN.
  if (a - h >= 0 && a + h <= n - 1) {
    f = a - h; m = a; l = a + h;
  } else if (a - h >= 0) {
    if (a - 2 * h < 0)
      return std::numeric_limits<double>::quiet_NaN();
    f = a - 2 * h; m = a - h; l = a;
  } else {
    if (a + 2 * h >= n)
      return std::numeric_limits<double>::quiet_NaN();
    f = a; m = a + h; l = a + 2 * h;
  }
  const auto& t = line.points();
  return t.at(l).time() + t.at(f).time() - 2.0 * t.at(m).time();
}

} // namespace Kalvor
