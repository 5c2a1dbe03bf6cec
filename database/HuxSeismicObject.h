#pragma once
// What the module database needs to know of the host seismic object whose
// datasets it holds: its kind, its name, the project file beside which the
// database lives, and its geometry.

#include "HuxCubeGeometry.h"

#include "HuxSlice.h"

#include <QString>

namespace Kalvor {

class DBaseRefIFace;

struct HuxSeismicObject {
  HuxSeismicObject() = default;
  // The module's view of a host object: its kind, project file, name,
  // geometry and (for a 2D line) trace positions, copied so that worker
  // threads never reach back into the host. Deliberately implicit: every
  // operation that takes the object accepts a host reference.
  HuxSeismicObject(const DBaseRefIFace& ref);

  enum Kind { Null, SeismicCube, SeismicBrickCube, SeismicLine, Other };

  Kind kind = Null;
  QString projectFile; // the host project database file
  QString name;
  QString hostTypeName; // the host's type name of an object of another kind
  HuxCubeGeometry geometry;
  // World position of the points of a 2D line; the cube geometry when unset.
  HuxWorldPosition linePosition;

  bool isNull() const { return kind == Null; }
  bool isCube() const { return kind == SeismicCube || kind == SeismicBrickCube; }
  // Where the points of a slice on this object stand in the world.
  HuxWorldPosition worldPosition() const;
  // The object as a cube or bricked cube; throws DBaseException for any other kind.
  const HuxCubeGeometry& cubeGeometry() const;
  // Type name as the host spells it, for messages.
  QString typeName() const;
};

} // namespace Kalvor
