#include "HuxCubeRanges.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"

#include <stdexcept>

namespace Kalvor {

HuxCubeRanges cubeRanges(const DBaseRef<DBaseObject>& object)
{
  HuxCubeRanges r;
  if (object.is_a(dbase_typename<DBaseSeismicCube>())) {
    DBaseRef<DBaseSeismicCube> cube(object);
    cube->inlineRange(r.inlines);
    cube->crosslineRange(r.crosslines);
    cube->timesliceRange(r.times);
    r.flipY = cube->mustFlipY();
  } else {
    DBaseRef<DBaseSeismicBrickCube> cube(object);
    cube->inlineRange(r.inlines);
    cube->crosslineRange(r.crosslines);
    cube->timesliceRange(r.times);
    r.flipY = cube->mustFlipY();
  }
  if (r.inlines[2] == 0 || r.crosslines[2] == 0 || r.times[2] <= 0.0)
    throw std::runtime_error("The seismic cube has no valid line or time range.");
  return r;
}

std::vector<int> inlineNumbers(const int range[3])
{
  std::vector<int> lines;
  for (int y = range[0]; range[2] > 0 ? y <= range[1] : y >= range[1]; y += range[2])
    lines.push_back(y);
  return lines;
}

} // namespace Kalvor
