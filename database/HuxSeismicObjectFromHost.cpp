// Building the module's view of a host seismic object from a host reference.

#include "HuxSeismicObject.h"

#include "DBase.h"
#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Kalvor {

namespace {

// One body serves plain and bricked cubes, as long as both classes offer these calls.
template <class Cube> HuxCubeGeometry geometryOf(const Cube& cube)
{
  HuxCubeGeometry g;
  cube.inlineRange(g.inlineRange);
  cube.crosslineRange(g.crosslineRange);
  cube.timesliceRange(g.timeRange);
  cube.transX(g.transX);
  cube.transY(g.transY);
  g.angle = cube.geometry().angle();
  g.mustFlipY = cube.mustFlipY();
  return g;
}

// Trace positions of a 2D line; a point's crossline is its trace index from 0.
HuxWorldPosition linePositions(const DBaseSeismicLine& line)
{
  // Shared, so copies of the returned function use one array of positions instead of each
  // duplicating it.
  auto xy = std::make_shared<std::vector<double>>();
  const unsigned n = line.traceCount();
  xy->reserve(2 * std::size_t(n));
  // The host counts traces from 1, the array from 0: trace 1 fills entries 0 and 1 and answers to
  // crossline 0.
  for (unsigned trace = 1; trace <= n; ++trace) {
    xy->push_back(line.x(trace));
    xy->push_back(line.y(trace));
  }
  return [xy](const HuxPoint& p, double& x, double& y) {
    const std::size_t traces = xy->size() / 2;
    if (traces == 0) {
      x = y = 0.0;
      return;
    }
    // Crosslines off the line take the nearest end: with 100 traces, 120 becomes index 99 and
    // reads entries 198 and 199, while -5 becomes 0.
    const std::size_t i = std::size_t(std::clamp<long>(p.crossline(), 0, long(traces) - 1));
    x = (*xy)[2 * i];
    y = (*xy)[2 * i + 1];
  };
}

} // namespace

HuxSeismicObject::HuxSeismicObject(const DBaseRefIFace& ref)
{
  // A null reference leaves the defaults, so isNull() is true and the name and project file stay
  // empty.
  if (ref.null())
    return;
  name = ref.name();
  if (DBase* project = ref.dbase())
    projectFile = project->filename();
  if (ref.is_a(dbase_typename<DBaseSeismicCube>())) {
    kind = SeismicCube;
    geometry = geometryOf(*DBaseRef<DBaseSeismicCube>(ref).operator->());
  } else if (ref.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
    kind = SeismicBrickCube;
    geometry = geometryOf(*DBaseRef<DBaseSeismicBrickCube>(ref).operator->());
  } else if (ref.is_a(dbase_typename<DBaseSeismicLine>())) {
    kind = SeismicLine;
    linePosition = linePositions(*DBaseRef<DBaseSeismicLine>(ref).operator->());
  } else {
    kind = Other;
    hostTypeName = ref.type_name_no_throw();
  }
}

} // namespace Kalvor
