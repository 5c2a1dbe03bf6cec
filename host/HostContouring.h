#pragma once
// The host's contouring of a grid: iso-lines of its values over the cells
// whose four nodes are all defined, at levels given by an increment (every
// multiple of it strictly inside the value range) or by a count (that many levels
// evenly inside the range), and the ortho lines of a grid: its node rows and
// columns every frequency-th node, broken where a node is undefined. Lines
// lie in the grid's plane and carry the grid's values as scalars.

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

// Throws std::runtime_error for a grid without scalars or a step below 1.
std::vector<double> contourLevelsByIncrement(vtkImageData* grid, double increment);
std::vector<double> contourLevelsByCount(vtkImageData* grid, int count);
vtkSmartPointer<vtkPolyData> hostContour(vtkImageData* grid, const std::vector<double>& levels);
vtkSmartPointer<vtkPolyData> hostOrthoLines(vtkImageData* grid, int frequency);

} // namespace Kalvor
