/*
 * Snaps a surface inline by inline: the points of one inline are gathered, a seismic section
 * around them is read and put into a lookup, and each point is searched for at its own trace and
 * time. Times become fractional sample numbers counted from the section's start and are converted
 * back the same way. A point that has no trace, finds no match or would move too far keeps its
 * time and amplitude.
 */
#include "HuxSurfaceSnap.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "HuxSeisLookup.h"
#include "HuxSurface.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kalvor {

namespace {

// Holds indexes into the surface's point list, not copies, so that results can be written back by
// index. The spans decide how much of the cube is read.
struct InlinePoints {
  std::vector<int> indexes;
  double tmin = 0.0, tmax = 0.0;
  int xmin = 0, xmax = 0;
};

// Expects first to be the inline's earliest point in the list. The scan runs to the end of the
// list, so points of the inline that are not adjacent are found too.
InlinePoints collectInline(const HuxPointList& points, int first)
{
  InlinePoints line;
  const HuxPoint& p0 = points[first];
  line.tmin = line.tmax = p0.time();
  line.xmin = line.xmax = p0.crossline();
  for (int k = first; k < points.size(); ++k) {
    const HuxPoint& p = points[k];
    if (p.iline() != p0.iline())
      continue;
    line.indexes.push_back(k);
    line.tmin = std::min(line.tmin, p.time());
    line.tmax = std::max(line.tmax, p.time());
    line.xmin = std::min(line.xmin, p.crossline());
    line.xmax = std::max(line.xmax, p.crossline());
  }
  return line;
}

void timeRange(const DBaseRef<DBaseObject>& cube, double range[3])
{
  if (DBaseSeismicCube* regular = dynamic_cast<DBaseSeismicCube*>(cube.get()))
    regular->timesliceRange(range);
  else
    DBaseRef<DBaseSeismicBrickCube>(cube)->timesliceRange(range);
}

void crosslineRange(const DBaseRef<DBaseObject>& cube, int range[3])
{
  if (DBaseSeismicCube* regular = dynamic_cast<DBaseSeismicCube*>(cube.get()))
    regular->crosslineRange(range);
  else
    DBaseRef<DBaseSeismicBrickCube>(cube)->crosslineRange(range);
  // traceOf takes a remainder by this step and divides by it, so zero must not get through.
  range[2] = std::max(1, range[2]);
}

// The section has one trace per cube crossline from the first one at or
// after the window's start, whatever the surface's own delta: the trace of
// a crossline, or -1 off the cube's lattice.
int traceOf(int crossline, int windowStart, const int range[3])
{
  if ((crossline - range[0]) % range[2] != 0)
    return -1;
  const int past = windowStart - range[0];
  // Rounds the window's start up to the cube's lattice. With the range starting at 100 by 3 and a
  // window from 104, past is 4 and first is 100 + 6 / 3 * 3 = 106, so crossline 109 is trace 1 and
  // 103 gives -1. A window starting before the cube begins at 100.
  const int first = range[0] + (past > 0 ? (past + range[2] - 1) / range[2] * range[2] : 0);
  return crossline < first ? -1 : (crossline - first) / range[2];
}

vtkSmartPointer<vtkImageData> section(const DBaseRef<DBaseObject>& cube, int il, int xmin, int xmax, double t0,
                                      double t1)
{
  if (DBaseSeismicCube* regular = dynamic_cast<DBaseSeismicCube*>(cube.get())) {
    int xlRange[3];
    regular->crosslineRange(xlRange);
    // The step passed is the cube's own, because traceOf counts traces in that step.
    return regular->iline(il, xmin, xmax, xlRange[2], t0, t1);
  }
  return DBaseRef<DBaseSeismicBrickCube>(cube)->iline(il, xmin, xmax, t0, t1);
}

bool makeLookup(vtkImageData* image, HuxSeisLookup& lookup)
{
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars)
    return false;
  int dims[3];
  image->GetDimensions(dims);
  std::vector<float> amplitudes(static_cast<std::size_t>(scalars->GetNumberOfTuples()));
  for (vtkIdType k = 0; k < scalars->GetNumberOfTuples(); ++k)
    amplitudes[k] = static_cast<float>(scalars->GetComponent(k, 0));
  lookup.setAmpGrid(amplitudes, dims[0], dims[1], std::numeric_limits<int>::max(),
                    std::numeric_limits<double>::max(), -std::numeric_limits<double>::max());
  return true;
}

HuxSeisLookup::TimeAmplitude search(const HuxSeisLookup& lookup, int snapMode, int trace, float s)
{
  switch (snapMode) {
  case 1: return lookup.getMinNear(trace, s);
  case 2: return lookup.getMaxNear(trace, s);
  // Min to Zero follows the rising crossing that ends a trough, Max to Zero
  // the falling one that ends a peak, as tracking does.
  case 4: return lookup.near(HuxSeisLookup::RisingZeros, trace, s);
  case 5: return lookup.near(HuxSeisLookup::FallingZeros, trace, s);
  default: return HuxSeisLookup::invalid();
  }
}

void snapInline(HuxSurface& surface, const InlinePoints& line, const HuxSeisLookup& lookup, double t0, double dt,
                const int crosslines[3], int tolerance)
{
  for (int k : line.indexes) {
    HuxPoint p = surface.points()[k];
    const int trace = traceOf(p.crossline(), line.xmin, crosslines);
    if (trace < 0)
      continue;
    // With t0 = 808 and dt = 4, a point at 890 ms gives s = 20.5. A match at sample 21.25 lies at
    // 4 * 21.25 + 808 = 893 ms, a move of 3 ms that a tolerance of 4 accepts; a move equal to the
    // tolerance passes too.
    const float s = static_cast<float>((p.time() - t0) / dt);
    const HuxSeisLookup::TimeAmplitude found = search(lookup, surface.snapMode, trace, s);
    if (HuxSeisLookup::invalidTimeAmplitude(found))
      continue;
    const double time = dt * found.first + t0;
    if (std::fabs(p.time() - time) > tolerance)
      continue;
    p.setTime(time);
    p.setAmplitude(found.second);
    surface.setPoint(k, p);
  }
}

} // namespace

// With start 8 and dt 4, 21 becomes 20, 23 becomes 24 and the halfway 22 becomes 20. For a t
// before start fmod gives no positive remainder, so t comes back unchanged.
double snapTimeToSampleGrid(double t, double start, double dt)
{
  const double r = std::fmod(t - start, dt);
  if (r > 0.0)
    return r <= dt / 2.0 ? t - r : t + dt - r;
  return t;
}

void snapSurfaceToExtrema(HuxSurface& surface, DBaseRef<DBaseObject> cube, int tolerance)
{
  const int n = surface.pointCount();
  int crosslines[3] = {0, 0, 1};
  // Asked before the loop, so that an unusable cube throws while the surface is still untouched.
  // An empty surface does not query the cube at all.
  if (n > 0)
    crosslineRange(cube, crosslines);
  QSet<int> handled;
  for (int a = 0; a < n; ++a) {
    const int il = surface.points()[a].iline();
    if (handled.contains(il))
      continue;
    // Marked before the section is read, so an inline without a usable section is not tried again
    // for each of its points.
    handled.insert(il);
    const InlinePoints line = collectInline(surface.points(), a);
    double range[3];
    timeRange(cube, range);
    const double dt = range[2];
    // snapInline takes t0 as the time of sample 0, so it has to lie on the cube's sample grid.
    // Limiting it to the cube's first time beforehand keeps the remainder from going negative.
    const double t0 = snapTimeToSampleGrid(std::max(line.tmin - 20.0 * dt, range[0]), range[0], dt);
    const double t1 = snapTimeToSampleGrid(std::min(line.tmax + 20.0 * dt, range[1]), range[0], dt);
    vtkSmartPointer<vtkImageData> image = section(cube, il, line.xmin, line.xmax, t0, t1);
    HuxSeisLookup lookup;
    if (!image || !makeLookup(image, lookup))
      continue;
    snapInline(surface, line, lookup, t0, dt, crosslines, tolerance);
  }
}

} // namespace Kalvor
