/*
 * Closed-form helpers that keep no shared state; only the parabola class stores its coefficients.
 * Degenerate input is detected by exact comparison, so nearly flat or nearly parallel input still
 * goes through the division.
 */
#include "Ma.h"

#include <cmath>
#include <stdexcept>

namespace Kalvor {
namespace Ma {

double linearInterpolate2Values(double value, double x0, double y0, double x1, double y1)
{
  const double dy = y1 - y0;
  if (dy == 0.0)
    return x0;
  // Not clamped to the two points: value 15 on the line through (0, 10) and (1, 12) gives 2.5.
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
  // The vertex as an offset from the middle point, for maximum and minimum alike. Points (0, 0),
  // (1, 3), (2, 2) give num = -2 and den = 4, hence 1.25.
  return x1 - 0.5 * num / den;
}

double rms(int n, const double* values)
{
  if (n <= 0)
    return 0.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i)
    sum += values[i] * values[i];
  return std::sqrt(sum / n);
}

SecondDegPoly::SecondDegPoly(double x0, double y0, double x1, double y1, double x2, double y2)
{
  if (x0 == x1 || x1 == x2 || x0 == x2)
    throw std::invalid_argument("SecondDegPoly needs three distinct x");
  // Divided differences of the Newton form, then expanded.
  const double d01 = (y1 - y0) / (x1 - x0);
  const double d12 = (y2 - y1) / (x2 - x1);
  m_a = (d12 - d01) / (x2 - x0);
  m_b = d01 - m_a * (x0 + x1);
  m_c = y0 - (m_a * x0 + m_b) * x0;
}

bool getCrossingPoint(const double a[2], const double b[2], const double c[2], const double d[2],
                      double crossing[2], double params[2])
{
  const double rx = b[0] - a[0], ry = b[1] - a[1];
  const double sx = d[0] - c[0], sy = d[1] - c[1];
  // Cross product of the two directions; it is also zero when a segment has no length. On a false
  // return crossing and params are left untouched.
  const double den = rx * sy - ry * sx;
  if (den == 0.0)
    return false;
  const double qx = c[0] - a[0], qy = c[1] - a[1];
  const double t = (qx * sy - qy * sx) / den; // along a-b
  const double u = (qx * ry - qy * rx) / den; // along c-d
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
    return false;
  crossing[0] = a[0] + t * rx;
  crossing[1] = a[1] + t * ry;
  params[0] = u;
  params[1] = t;
  return true;
}

} // namespace Ma
} // namespace Kalvor
