/*
 * Converts between line numbers and world coordinates through the affine map held in transX and
 * transY. The forward direction evaluates the map directly; inL() and crL() invert it through
 * lineOf() and round the result.
 */
#include "HuxCubeGeometry.h"

#include <cmath>

namespace Kalvor {

namespace {

// Solves the 2 by 2 affine map for (inline, crossline); a degenerate map
// gives the origin's lines.
void lineOf(const HuxCubeGeometry& g, double x, double y, double& iline, double& crossline)
{
  const double det = g.transX[0] * g.transY[1] - g.transX[1] * g.transY[0];
  if (det == 0.0) {
    iline = crossline = 0.0;
    return;
  }
  const double dx = x - g.transX[2];
  const double dy = y - g.transY[2];
  // Cramer's rule: with transX {25, 0, 1000} and transY {0, 10, 2000}, det is 250, and the point
  // (1050, 2030) gives inline 50 * 10 / 250 = 2 and crossline 30 * 25 / 250 = 3.
  iline = (dx * g.transY[1] - dy * g.transX[1]) / det;
  crossline = (dy * g.transX[0] - dx * g.transY[0]) / det;
}

} // namespace

double HuxCubeGeometry::worldX(double iline, double crossline) const
{
  return transX[0] * iline + transX[1] * crossline + transX[2];
}

double HuxCubeGeometry::worldY(double iline, double crossline) const
{
  return transY[0] * iline + transY[1] * crossline + transY[2];
}

int HuxCubeGeometry::inL(double x, double y) const
{
  double il = 0.0, xl = 0.0;
  lineOf(*this, x, y, il, xl);
  return static_cast<int>(std::lround(il));
}

int HuxCubeGeometry::crL(double x, double y) const
{
  double il = 0.0, xl = 0.0;
  lineOf(*this, x, y, il, xl);
  return static_cast<int>(std::lround(xl));
}

double HuxCubeGeometry::inlineStepLength() const { return std::hypot(transX[0], transY[0]); }

double HuxCubeGeometry::crosslineStepLength() const { return std::hypot(transX[1], transY[1]); }

} // namespace Kalvor
