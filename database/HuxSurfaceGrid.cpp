// A surface to and from its grid: a vtkStructuredPoints on the cube's lattice
// whose nodes without a point hold positive infinity.

#include "HuxSurface.h"

#include "HuxGridRows.h"

#include <vtkDataArray.h>
#include <vtkDataObject.h>
#include <vtkFloatArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageToStructuredPoints.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {

// Builds a one-component float array in which each of the count values already exists. The callers
// write by index with SetValue, which does not grow an array, so the length has to be complete
// before the first point is stored.
vtkSmartPointer<vtkFloatArray> filledArray(const char* name, vtkIdType count, float fill)
{
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name);
  array->SetNumberOfComponents(1);
  array->Allocate(count, 1000);
  for (vtkIdType k = 0; k < count; ++k)
    array->InsertNextValue(fill);
  return array;
}

// Gives the grid its world origin and spacing without touching node order or values, then converts
// the vtkImageData that comes out of the first filter to vtkStructuredPoints.
vtkSmartPointer<vtkStructuredPoints> placeInWorld(vtkSmartPointer<vtkImageData> grid, const double origin[3],
                                                  const double spacing[3])
{
  vtkNew<vtkImageChangeInformation> change;
  change->SetInputData(grid);
  change->SetOutputSpacing(spacing[0], spacing[1], spacing[2]);
  change->SetOutputOrigin(origin[0], origin[1], origin[2]);
  change->Update();
  vtkNew<vtkImageToStructuredPoints> toPoints;
  toPoints->SetInputConnection(change->GetOutputPort());
  toPoints->Update();
  vtkStructuredPoints* out = toPoints->GetStructuredPointsOutput();
  if (!out)
    throw std::logic_error("Failed to cast null pointer to vtkStructuredPoints");
  // The smart pointer made here takes its own reference, so the output outlives the two filters,
  // which are destroyed on return.
  return out;
}

// Nodes that hold no point: the fill value of a new grid (positive infinity)
// or the largest value of the grid's scalar type, as attribute fills use.
bool isUndefined(float v, float typeMax) { return v == typeMax || v == std::numeric_limits<float>::infinity(); }

} // namespace

// Spreads the surface's points over a regular grid with inlines along x and crosslines along y. An
// object that is not a cube gives an empty grid, not a null pointer. The work is done in line
// numbers first; only the last step moves the result to world coordinates.
vtkSmartPointer<vtkStructuredPoints> HuxSurface::toStructuredPoints(const HuxSeismicObject& cube) const
{
  if (!cube.isCube())
    return vtkSmartPointer<vtkStructuredPoints>::New();
  // A step of 0 would size the grid by a division by zero.
  if (deltaInline <= 0 || deltaCrossline <= 0)
    throw std::runtime_error("The surface " + name() + " has no grid step (inline step " + std::to_string(deltaInline) +
                             ", crossline step " + std::to_string(deltaCrossline) + ").");
  const HuxCubeGeometry& g = cube.geometry;
  double b[8];
  bounds(b);
  // Both end lines count, hence the 1: inlines 100 to 110 at step 2 give 10 / 2 + 1 = 6 nodes.
  const int nx = int((b[1] - b[0]) / deltaInline) + 1;
  const int ny = int((b[3] - b[2]) / deltaCrossline) + 1;
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  // Line numbers serve as coordinates for now; placeInWorld replaces this origin and spacing.
  grid->SetOrigin(b[0], b[2], 0.0);
  grid->SetSpacing(deltaInline, deltaCrossline, 0.0);
  grid->SetDimensions(nx, ny, 1);

  const vtkIdType count = vtkIdType(nx) * ny;
  // A grid without scalars reports the double maximum, which as a float is +inf.
  const float fill = static_cast<float>(grid->GetScalarTypeMax());
  auto time = filledArray("TIME", count, fill);
  auto amp = filledArray("AMP", count, fill);
  auto absAmp = filledArray("ABSAMP", count, fill);
  const int minIl = int(b[0]), minXl = int(b[2]);
  HuxGridLattice lattice;
  lattice.minInline = minIl;
  lattice.minCrossline = minXl;
  lattice.deltaInline = deltaInline;
  lattice.deltaCrossline = deltaCrossline;
  lattice.nx = nx;
  lattice.ny = ny;
  lattice.flipY = g.mustFlipY;
  for (const HuxPoint& p : m_points) {
    // A negative node means that the point has no place on the lattice, and it is left out. When
    // two points share a node, the later one overwrites the earlier.
    const vtkIdType k = lattice.node(p.iline(), p.crossline());
    if (k < 0)
      continue;
    time->SetValue(k, float(p.time()));
    amp->SetValue(k, p.amplitude());
    absAmp->SetValue(k, std::fabs(p.amplitude()));
  }
  // Announces float scalars to the pipeline in place of the default double; -1 leaves the
  // component count as it is.
  vtkDataObject::SetPointDataActiveScalarInfo(grid->GetInformation(), VTK_FLOAT, -1);
  // The time is the active scalar array, which is the one fromGrid reads back. The other two are
  // reached by name.
  grid->GetPointData()->SetScalars(time);
  grid->GetPointData()->AddArray(amp);
  grid->GetPointData()->AddArray(absAmp);

  const double spacing[3] = {g.inlineStepLength() * deltaInline, g.crosslineStepLength() * deltaCrossline, 0.0};
  // In a flipped cube row 0 is the highest crossline, so the origin has to be taken there: with
  // crosslines 200 to 210 it lies on 210 and the rows count down.
  const int originXl = g.mustFlipY ? int(b[3]) : minXl;
  const double origin[3] = {g.worldX(minIl, originXl), g.worldY(minIl, originXl), 0.0};
  return placeInWorld(grid, origin, spacing);
}

// Adds a point for each defined node that falls inside the cube's line ranges. Points already in
// the surface stay and win over the grid, and the surface's own steps turn node numbers into
// lines, so they must be set to match the grid beforehand.
void HuxSurface::fromGrid(vtkSmartPointer<vtkImageData> grid, const HuxSeismicObject& cube)
{
  const HuxCubeGeometry& g = cube.cubeGeometry();
  if (!grid || !grid->GetPointData()->GetScalars())
    return;
  double origin[3], spacing[3];
  int dims[3];
  grid->GetOrigin(origin);
  grid->GetSpacing(spacing);
  grid->GetDimensions(dims);
  const int il0 = g.inL(origin[0], origin[1]);
  const int xl0 = g.crL(origin[0], origin[1]);
  const float typeMax = static_cast<float>(grid->GetScalarTypeMax());
  vtkDataArray* scalars = grid->GetPointData()->GetScalars();
  const vtkIdType available = scalars->GetNumberOfTuples();
  for (int j = 0; j < dims[1]; ++j)
    for (int i = 0; i < dims[0]; ++i) {
      const vtkIdType k = vtkIdType(j) * dims[0] + i;
      // The index only grows, so once the scalars run out no later node can have a value either.
      if (k >= available)
        return;
      const float v = static_cast<float>(scalars->GetComponent(k, 0));
      if (isUndefined(v, typeMax))
        continue;
      double world[3];
      grid->GetPoint(k, world);
      // World distance over spacing gives the node number, times the step the line offset. Adding
      // 0.5 rounds to the nearest line: from inline 100 at step 2, node 3 may come out as 5.9999,
      // which must give 106 and not 105.
      const int iline = il0 + int((world[0] - origin[0]) / spacing[0] * deltaInline + 0.5);
      if (iline < g.inlineRange[0] || iline > g.inlineRange[1])
        continue;
      const double d = (world[1] - origin[1]) / spacing[1] * deltaCrossline + 0.5;
      // Mirrors the flip in toStructuredPoints: from crossline 210 at step 2, row 3 is 204 when
      // flipped and 216 otherwise.
      const int crossline = g.mustFlipY ? xl0 - int(d) : xl0 + int(d);
      if (crossline < g.crosslineRange[0] || crossline > g.crosslineRange[1])
        continue;
      if (findPoint(iline, crossline, false) < 0)
        appendPoint(HuxPoint(iline, crossline, v));
    }
}

} // namespace Kalvor
