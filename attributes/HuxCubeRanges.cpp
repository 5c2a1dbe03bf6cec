/*
 * Reads a cube's line and time ranges into plain numbers and finds matching traces between two
 * cubes with different grids. A trace goes from line numbers to world coordinates through the
 * first cube's geometry, then back to line numbers by inverting the second cube's transform. The
 * line list turns a range into the order in which a sweep visits it.
 */
#include "HuxCubeRanges.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "HuxSeismicObject.h"

#include <cmath>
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
  // Line steps may be negative but not zero, because crosslineIndex divides by one and
  // inlineNumbers advances by the other. The time step must be positive, as sampleCount divides by
  // it.
  if (r.inlines[2] == 0 || r.crosslines[2] == 0 || r.times[2] <= 0.0)
    throw std::runtime_error("The seismic cube has no valid line or time range.");
  return r;
}

HuxExternalLattice::HuxExternalLattice(const DBaseRef<DBaseObject>& cube, const DBaseRef<DBaseObject>& external)
    : m_cube(HuxSeismicObject(cube).cubeGeometry()), m_external(HuxSeismicObject(external).cubeGeometry())
{
}

bool HuxExternalLattice::trace(int iline, int crossline, int& externalInline, int& externalCrossline) const
{
  const double x = m_cube.worldX(iline, crossline), y = m_cube.worldY(iline, crossline);
  const HuxCubeGeometry& e = m_external;
  // Determinant of the inline and crossline direction vectors; at zero they are parallel and no
  // unique trace belongs to a world position.
  const double det = e.transX[0] * e.transY[1] - e.transX[1] * e.transY[0];
  if (det == 0.0)
    return false;
  const double dx = x - e.transX[2], dy = y - e.transY[2];
  const double il = (dx * e.transY[1] - dy * e.transX[1]) / det;
  const double xl = (dy * e.transX[0] - dx * e.transY[0]) / det;
  // Within half a step of a line of the range: that line.
  const auto line = [](double f, const int range[3], int& out) {
    const int step = range[2] == 0 ? 1 : range[2];
    const double k = std::round((f - range[0]) / step);
    const double last = std::floor(double(range[1] - range[0]) / step);
    if (!(k >= 0.0 && k <= last))
      return false;
    out = range[0] + int(k) * step;
    return true;
  };
  return line(il, e.inlineRange, externalInline) && line(xl, e.crosslineRange, externalCrossline);
}

std::vector<int> inlineNumbers(const int range[3])
{
  std::vector<int> lines;
  // The step must not be zero, or the loop may never end. 10..4 by -3 gives 10, 7, 4.
  for (int y = range[0]; range[2] > 0 ? y <= range[1] : y >= range[1]; y += range[2])
    lines.push_back(y);
  return lines;
}

} // namespace Kalvor
