#pragma once
// What the trackline attributes need of a 2D line: the map position and the
// along-line distance of every trace, and its time axis.

#include <QString>

#include <vector>

class vtkPointSet;

namespace Kalvor {

struct HuxTracklineLine {
  std::vector<double> x, y; // map position of trace k (counted from 0)
  std::vector<double> d;    // along-line distance of trace k, d[0] = 0
  double t0 = 0.0;
  double zMax = 0.0;
  double dt = 0.0;
  int nSamples = 0;

  int traceCount() const { return int(x.size()); }
  // Trace spacing vector: trace 1 minus trace 0 (0 for a one-trace line).
  double ex() const { return x.size() > 1 ? x[1] - x[0] : 0.0; }
  double ey() const { return y.size() > 1 ? y[1] - y[0] : 0.0; }
  double spacing() const;
  double mapDistance(int k1, int k2) const;
  // A trace index held inside the line.
  int clampTrace(int k) const;
  int clampSample(int s) const;
  int sampleOf(double t) const;

  // From the line's outline (two points per trace, the first half the trace
  // positions), its first time, last time and sample interval in
  // microseconds. Throws std::invalid_argument for a sample interval of 0 or
  // an outline without traces.
  static HuxTracklineLine fromOutline(vtkPointSet* outline, double t0, double zMax, unsigned sampleInterval);
  // A straight line of traces spacing apart from (x0, y0) along angle
  // (radians, from the x axis); for tests and synthetic lines.
  static HuxTracklineLine straight(int traces, double spacing, double angle, double t0, double dt, int samples);
};

} // namespace Kalvor
