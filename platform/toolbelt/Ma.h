#pragma once
// Small numeric helpers shared by the trackers, the attribute code and the
// extrema painters: positions on a straight line, the extremum of a parabola,
// the parabola itself, root mean squares and crossings of segments.

namespace Kalvor {
namespace Ma {

// Position x where the straight line through (x0, y0) and (x1, y1) reaches
// value. A flat line (y0 == y1) never reaches another value; x0 is returned.
double linearInterpolate2Values(double value, double x0, double y0, double x1, double y1);

// Position of the extremum of the parabola through the three points, whose x
// need not be evenly spaced. Collinear points have no extremum; x1 is
// returned.
double extreme_pos(double x0, double y0, double x1, double y1, double x2, double y2);

// Root mean square of n values; 0 for n <= 0.
double rms(int n, const double* values);

// The parabola y = a x^2 + b x + c through three points with distinct x.
// Points of repeated x throw std::invalid_argument.
class SecondDegPoly {
public:
  SecondDegPoly(double x0, double y0, double x1, double y1, double x2, double y2);
  double evaluateV(double x) const { return (m_a * x + m_b) * x + m_c; }
  double a() const { return m_a; }
  double b() const { return m_b; }
  double c() const { return m_c; }

private:
  double m_a = 0.0;
  double m_b = 0.0;
  double m_c = 0.0;
};

// Whether the segments a-b and c-d cross (end points included). On true,
// crossing gets the point, params[0] its position along c-d (0 at c, 1 at d)
// and params[1] its position along a-b. Parallel segments never cross, even
// when they overlap.
bool getCrossingPoint(const double a[2], const double b[2], const double c[2], const double d[2],
                      double crossing[2], double params[2]);

} // namespace Ma
} // namespace Kalvor
