#include "Ma.h"

namespace Kalvor {
namespace Ma {

double linearInterpolate2Values(double value, double x0, double y0, double x1, double y1)
{
  const double dy = y1 - y0;
  if (dy == 0.0)
    return x0;
  return x0 + (value - y0) * (x1 - x0) / dy;
}

double extreme_pos(double x0, double y0, double x1, double y1, double x2, double y2)
{
  const double a = x1 - x0;
  const double b = x1 - x2;
  const double num = a * a * (y1 - y2) - b * b * (y1 - y0);
  const double den = a * (y1 - y2) - b * (y1 - y0);
  if (den == 0.0)
    return x1;
  return x1 - 0.5 * num / den;
}

} // namespace Ma
} // namespace Kalvor
