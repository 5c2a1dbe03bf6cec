#pragma once
// The contour of a bricked cube (typically a geobody's arrival times): the
// isosurface at a value built brick by brick, the points of all bricks
// merged through one locator, and the surface made from it: optionally only
// the piece nearest a point, cleaned, optionally decimated.

#include "DBaseRef.h"

#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

class vtkMergePoints;
class vtkPolyData;

namespace Kalvor {

class DBaseObject;

// Told the inline row of bricks about to be contoured and the number of
// rows; returns false to cancel.
using GeobodyContourProgress = std::function<bool(int row, int rows)>;

// Appends the isosurface triangles (three point ids each) of every defined
// brick to triangles, the points going through the locator. With a volume
// pointer, sets it to the volume enclosed by the surface in cube units
// (map distance between lines times the time step). False when cancelled.
// Throws std::invalid_argument when the cube is not a bricked cube whose
// file can be read, or when its bricks leave no samples of their own.
bool contourBrickCube(const DBaseRef<DBaseObject>& cube, float value, vtkMergePoints* locator,
                      std::vector<int>& triangles, double* volume, const GeobodyContourProgress& progress = {});

struct GeobodyContourOptions {
  bool connectivity = false;
  double closestPoint[3] = {0.0, 0.0, 0.0};
  bool decimate = true;
};

// The locator's points and the triangles as poly data, reduced to the piece
// nearest the closest point when asked, cleaned and decimated when asked.
vtkSmartPointer<vtkPolyData> geobodyContourSurface(vtkMergePoints* locator, const std::vector<int>& triangles,
                                                   const GeobodyContourOptions& options);

// A locator over float points spanning the cube's bounds, ready for insertion.
vtkSmartPointer<vtkMergePoints> geobodyContourLocator(const DBaseRef<DBaseObject>& cube);

} // namespace Kalvor
