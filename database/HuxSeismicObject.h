#pragma once
// What the module database needs to know of the host seismic object whose
// datasets it holds: its kind, its name, the project file beside which the
// database lives, and its geometry.

#include "HuxCubeGeometry.h"

#include "HuxSlice.h"

#include <QString>

namespace Kalvor {

struct HuxSeismicObject {
  enum Kind { Null, SeismicCube, SeismicBrickCube, SeismicLine, Other };

  Kind kind = Null;
  QString projectFile; // the host project database file
  QString name;
  HuxCubeGeometry geometry;
  // World position of the points of a 2D line; the cube geometry when unset.
  HuxWorldPosition linePosition;

  bool isNull() const { return kind == Null; }
  bool isCube() const { return kind == SeismicCube || kind == SeismicBrickCube; }
  // Where the points of a slice on this object stand in the world.
  HuxWorldPosition worldPosition() const;
  // The object as a cube or bricked cube; throws for any other kind.
  const HuxCubeGeometry& cubeGeometry() const;
  // Type name as the host spells it, for messages.
  QString typeName() const;
};

} // namespace Kalvor
