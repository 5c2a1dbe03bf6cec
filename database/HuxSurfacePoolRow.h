#pragma once
// One map grid of an interpretation session as its surface pool row stores
// it: what the map item shows and the grid and surface it shows.

#include "HuxSurface.h"

#include <QString>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

struct HuxSurfacePoolRow {
  QString surface; // the item's name
  bool visible = true;
  int displayType = 1; // 1 monochrome, 0 map
  QString color; // #rrggbb; invalid colours store what QColor::name gives
  QString mapAttribute;
  vtkSmartPointer<vtkStructuredPoints> grid;
  HuxSurface record;
  // On load: the rotation of the database's cube, for the grid's placement.
  double rotationDegrees = 0.0;
};

} // namespace Kalvor
