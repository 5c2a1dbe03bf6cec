/*
 * Turns slice points into world coordinates and checks or names the kind of object, working from
 * values held in the object without asking the host again.
 */
#include "HuxSeismicObject.h"

#include "DBaseException.h"

#include <stdexcept>

namespace Kalvor {

HuxWorldPosition HuxSeismicObject::worldPosition() const
{
  if (kind == SeismicLine && linePosition)
    return linePosition;
  // The function gets its own copy of the geometry, so it stays usable after this object is gone.
  const HuxCubeGeometry g = geometry;
  return [g](const HuxPoint& p, double& x, double& y) {
    x = g.worldX(p.iline(), p.crossline());
    y = g.worldY(p.iline(), p.crossline());
  };
}

const HuxCubeGeometry& HuxSeismicObject::cubeGeometry() const
{
  if (!isCube())
    throw DBaseException(QStringLiteral("Failed to convert %1 to %2")
                             .arg(typeName(), QStringLiteral("DBaseSeismicBrickCube")));
  return geometry;
}

QString HuxSeismicObject::typeName() const
{
  switch (kind) {
  case SeismicCube: return QStringLiteral("DBaseSeismicCube");
  case SeismicBrickCube: return QStringLiteral("DBaseSeismicBrickCube");
  case SeismicLine: return QStringLiteral("DBaseSeismicLine");
  case Other: return hostTypeName.isEmpty() ? QStringLiteral("DBaseObject") : hostTypeName;
  case Null: break;
  }
  return QStringLiteral("null");
}

} // namespace Kalvor
