#pragma once
// Row order of surface grids, and the node of a surface point.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

namespace Kalvor {

// Reverses the rows of every point array in place; geometry stays.
void flipGridRows(vtkSmartPointer<vtkImageData>& grid);

// The lattice of a surface's grid: nodes counted in the surface's deltas
// from its smallest inline and crossline, rows from the largest crossline on
// a mirrored cube. Every writer of a surface grid finds a point's node here,
// so a value computed for a point lands where the point's TIME is.
struct HuxGridLattice {
  int minInline = 0, minCrossline = 0;
  int deltaInline = 1, deltaCrossline = 1;
  int nx = 0, ny = 0;
  bool flipY = false;

  // -1 outside the grid.
  vtkIdType node(int iline, int crossline) const
  {
    if (iline < minInline || crossline < minCrossline)
      return -1;
    const int i = (iline - minInline) / deltaInline;
    const int j = (crossline - minCrossline) / deltaCrossline;
    if (i >= nx || j >= ny)
      return -1;
    return vtkIdType(i) + vtkIdType(flipY ? ny - 1 - j : j) * nx;
  }
};

} // namespace Kalvor
