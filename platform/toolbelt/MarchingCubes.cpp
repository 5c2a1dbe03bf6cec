/*
 * Contours one brick of a cube at a value and appends the triangles to a list that can be shared
 * by many bricks. The brick's own cells are copied into an image placed at global grid indices,
 * and VTK's flying edges filter extracts the surface. Its points are then moved to world
 * coordinates and merged through the caller's locator, whose ids the triangles use. The volume is
 * summed separately, from the grid coordinates.
 */
#include "MarchingCubes.h"

#include <vtkCellArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkIncrementalPointLocator.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>

namespace Kalvor {

namespace {

// The brick's cells to contour, as a VTK extent over local indices (time,
// crossline, inline as x, y, z); false when the brick has none.
bool contourExtent(const RotatedCube& c, int extent[6])
{
  // RotatedCube axes run inline, crossline, time; the image's x is time.
  const int axisOf[3] = {2, 1, 0};
  for (int x = 0; x < 3; ++x) {
    const int a = axisOf[x];
    // With 64 points, overlap 1 and all points valid, the range is 1 to 63; with only 40 valid it
    // ends at 39. The dims - 1 limit matters when overlap is 0, where dims - overlap would lie one
    // past the end.
    const int last = std::min({c.dims[a] - c.overlap, c.validPoints[a] - 1, c.dims[a] - 1});
    extent[2 * x] = c.overlap;
    extent[2 * x + 1] = last;
    // A single point along an axis spans no cell.
    if (last <= c.overlap)
      return false;
  }
  return true;
}

vtkSmartPointer<vtkImageData> brickImage(const RotatedCube& c, const int extent[6])
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetExtent(const_cast<int*>(extent));
  // Global grid indices, so that neighbouring bricks agree on shared points.
  image->SetOrigin(static_cast<double>(c.firstIndex[2]), static_cast<double>(c.firstIndex[1]),
                   static_cast<double>(c.firstIndex[0]));
  image->SetSpacing(1.0, 1.0, 1.0);
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  const vtkIdType n = static_cast<vtkIdType>(extent[1] - extent[0] + 1) * (extent[3] - extent[2] + 1) *
                      (extent[5] - extent[4] + 1);
  scalars->SetNumberOfTuples(n);
  float* to = scalars->GetPointer(0);
  // VTK expects x to vary fastest, so time is the innermost loop whatever the brick's own strides
  // are.
  for (int i = extent[4]; i <= extent[5]; ++i)
    for (int j = extent[2]; j <= extent[3]; ++j) {
      const float* from = c.samples + i * c.strides[0] + j * c.strides[1];
      for (int k = extent[0]; k <= extent[1]; ++k)
        *to++ = from[k * c.strides[2]];
    }
  image->GetPointData()->SetScalars(scalars);
  return image;
}

// Signed volume under the triangle, by the divergence theorem.
double tetraVolume(const double a[3], const double b[3], const double d[3])
{
  // The sign follows the corner order, and one triangle's value depends on where the origin is.
  // Only the sum over a closed, consistently oriented surface is a volume.
  return (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
          a[2] * (b[0] * d[1] - b[1] * d[0])) /
         6.0;
}

} // namespace

// The locator must already be set up for point insertion. Returning early leaves triangles and
// volume as they were.
void marchingCubes(const RotatedCube& cube, float value, vtkIncrementalPointLocator* locator,
                   std::vector<int>& triangles, double* volume)
{
  int extent[6];
  if (!cube.samples || !locator || !contourExtent(cube, extent))
    return;
  auto contour = vtkSmartPointer<vtkFlyingEdges3D>::New();
  contour->SetInputData(brickImage(cube, extent));
  contour->SetValue(0, value);
  // Only positions and polygons are read below, so the other outputs would be wasted work.
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  contour->Update();
  vtkPolyData* out = contour->GetOutput();
  vtkPoints* points = out->GetPoints();
  if (!points || out->GetNumberOfPolys() == 0)
    return;

  // Grid index (sample, crossline, inline) to world coordinates.
  std::vector<vtkIdType> ids(static_cast<std::size_t>(points->GetNumberOfPoints()));
  for (vtkIdType p = 0; p < points->GetNumberOfPoints(); ++p) {
    double g[3];
    points->GetPoint(p, g);
    const double il = cube.firstInline + g[2] * cube.inlineStep;
    const double xl = cube.firstCrossline + g[1] * cube.crosslineStep;
    const double world[3] = {cube.transX[0] * il + cube.transX[1] * xl + cube.transX[2],
                             cube.transY[0] * il + cube.transY[1] * xl + cube.transY[2],
                             cube.firstTime + g[0] * cube.timeStep};
    // A point already in the locator yields its existing id, which joins the surfaces of
    // neighbouring bricks. ids maps this brick's point numbers to those shared ids.
    locator->InsertUniquePoint(world, ids[static_cast<std::size_t>(p)]);
  }

  vtkCellArray* polys = out->GetPolys();
  double share = 0.0;
  vtkIdType n = 0;
  const vtkIdType* pts = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, pts);) {
    if (n != 3)
      continue;
    for (int k = 0; k < 3; ++k)
      triangles.push_back(static_cast<int>(ids[static_cast<std::size_t>(pts[k])]));
    // Uses the grid points, not the world ones, so the result counts grid cells. The global
    // indices give all bricks of a cube the same origin, which lets their shares be added.
    if (volume) {
      double a[3], b[3], d[3];
      points->GetPoint(pts[0], a);
      points->GetPoint(pts[1], b);
      points->GetPoint(pts[2], d);
      share += tetraVolume(a, b, d);
    }
  }
  // Added to, not assigned, so the caller must zero it before the first brick.
  if (volume)
    *volume += share;
}

} // namespace Kalvor
