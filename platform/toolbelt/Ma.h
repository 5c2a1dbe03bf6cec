#pragma once
// Small numeric helpers shared by the trackers: positions on a straight line
// and the extremum of a parabola, both through given sample points.

namespace Kalvor {
namespace Ma {

// Position x where the straight line through (x0, y0) and (x1, y1) reaches
// value. A flat line (y0 == y1) never reaches another value; x0 is returned.
double linearInterpolate2Values(double value, double x0, double y0, double x1, double y1);

// Position of the extremum of the parabola through the three points, whose x
// need not be evenly spaced. Collinear points have no extremum; x1 is
// returned.
double extreme_pos(double x0, double y0, double x1, double y1, double x2, double y2);

} // namespace Ma
} // namespace Kalvor
