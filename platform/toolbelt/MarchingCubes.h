#pragma once
// The isosurface of one brick of a bricked cube, built with VTK's flying
// edges. Each brick contours the cells from its own first sample (after the
// overlap) to the first sample of the next brick, so bricks side by side give
// every cell of the grid once and a shared border point twice, identically.

#include "RotatedCube.h"

#include <vector>

class vtkIncrementalPointLocator;

namespace Kalvor {

// Appends the triangles of the isosurface at value as three point ids each;
// the points go through the locator, in world coordinates (time as z). With
// a volume pointer, adds the brick's share of the volume enclosed by the
// whole surface, in cubed sample steps (signed: the caller sums the bricks
// and takes the magnitude).
void marchingCubes(const RotatedCube& cube, float value, vtkIncrementalPointLocator* locator,
                   std::vector<int>& triangles, double* volume);

} // namespace Kalvor
