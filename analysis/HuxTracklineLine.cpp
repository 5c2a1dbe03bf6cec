/*
 * Holds the geometry that turns traces and times into positions, distances and grid indices. Both
 * factories fill the positions first and then derive the distances from them, before setting the
 * time axis.
 */
#include "HuxTracklineLine.h"

#include <vtkPointSet.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

void fillDistances(HuxTracklineLine& line)
{
  // The running sum never decreases, which the binary searches in HuxTracklineSegmentIndex rely
  // on.
  line.d.assign(line.x.size(), 0.0);
  for (std::size_t k = 1; k < line.x.size(); ++k)
    line.d[k] = line.d[k - 1] + std::hypot(line.x[k] - line.x[k - 1], line.y[k] - line.y[k - 1]);
}

} // namespace

double HuxTracklineLine::spacing() const { return std::hypot(ex(), ey()); }

// Straight distance between two traces; on a bent line it is shorter than the difference of their
// d values.
double HuxTracklineLine::mapDistance(int k1, int k2) const
{
  k1 = clampTrace(k1);
  k2 = clampTrace(k2);
  return std::hypot(x[std::size_t(k1)] - x[std::size_t(k2)], y[std::size_t(k1)] - y[std::size_t(k2)]);
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
int HuxTracklineLine::clampTrace(int k) const { return std::clamp(k, 0, std::max(traceCount() - 1, 0)); }

int HuxTracklineLine::clampSample(int s) const { return std::clamp(s, 0, std::max(nSamples - 1, 0)); }

// Cuts towards zero and does not limit the result: with t0 100 and dt 4, time 110 gives 2.
int HuxTracklineLine::sampleOf(double t) const { return int((t - t0) / dt); }

HuxTracklineLine HuxTracklineLine::fromOutline(vtkPointSet* outline, double t0, double zMax, unsigned sampleInterval)
{
  if (sampleInterval == 0)
    throw std::invalid_argument("The seismic line has a sample interval of 0");
  // A null outline or a single point counts as no traces and throws below.
  const vtkIdType traces = outline ? outline->GetNumberOfPoints() / 2 : 0;
  if (traces < 1)
    throw std::invalid_argument("The seismic line has no trace positions");
  HuxTracklineLine line;
  for (vtkIdType k = 0; k < traces; ++k) {
    double p[3];
    outline->GetPoint(k, p);
    line.x.push_back(p[0]);
    line.y.push_back(p[1]);
  }
  fillDistances(line);
  line.t0 = t0;
  line.zMax = zMax;
  line.dt = sampleInterval / 1000.0;
  // Counts both ends: 0 to 2000 at an interval of 4000 gives dt 4 and 501 samples.
  line.nSamples = std::max(int((zMax - t0) / line.dt + 1), 1);
  return line;
}

HuxTracklineLine HuxTracklineLine::straight(int traces, double spacing, double angle, double t0, double dt,
                                            int samples)
{
  HuxTracklineLine line;
  for (int k = 0; k < traces; ++k) {
    line.x.push_back(1000.0 + k * spacing * std::cos(angle));
    line.y.push_back(2000.0 + k * spacing * std::sin(angle));
  }
  fillDistances(line);
  line.t0 = t0;
  line.dt = dt;
  line.nSamples = samples;
  line.zMax = t0 + dt * (samples - 1);
  return line;
}

} // namespace Kalvor
