#pragma once
// The host's surface gridding: fills the undefined nodes of a grid from its
// defined ones. Interpolation fills the nodes inside the outline of the
// defined nodes (their convex hull), linearly over their Delaunay
// triangulation, so a plane comes back exact; extrapolation fills the nodes
// outside it by inverse-distance weighting of the nearest defined nodes.
// The result has the input's geometry and one array: the gridded values under
// the name of the input's scalars. Nodes left unfilled keep their value.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

struct HostGridOptions {
  bool interpolate = false;
  bool extrapolate = false;
  int neighbours = 8; // defined nodes weighed per extrapolated node
};

// Throws std::runtime_error for a grid without scalars.
vtkSmartPointer<vtkStructuredPoints> hostGrid(vtkImageData* grid, const HostGridOptions& options);

} // namespace Kalvor
