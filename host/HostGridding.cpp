/*
 * Fills undefined grid nodes from defined ones and returns a new grid, leaving the input
 * unchanged. hostGrid splits the nodes into defined ones and holes, and both filling steps work on
 * hole positions, not grid node ids. Interpolation runs first in every case, because its mask of
 * holes inside the triangulation also tells extrapolation which ones to leave alone. The options
 * then decide which results are written back through the hole list.
 */
#include "HostGridding.h"

#include "UndefinedValue.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDelaunay2D.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPointInterpolator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProbeFilter.h>
#include <vtkShepardKernel.h>

#include <stdexcept>
#include <vector>

namespace Kalvor {

namespace {

// Links nodePoints to both filling steps: the filters carry the array through under this name, and
// a step that can't find it in the output returns without filling anything.
const char* const ValueName = "value";

// Nodes as points in the map plane (z = 0), with their values when given.
vtkSmartPointer<vtkPolyData> nodePoints(vtkImageData* grid, const std::vector<vtkIdType>& nodes,
                                        vtkDataArray* values)
{
  // Point k of the result stands for nodes[k], so results per point can be traced back to grid
  // nodes. Setting z to 0 makes triangulation and distances depend on map position alone.
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(ValueName);
  for (vtkIdType node : nodes) {
    double x[3];
    grid->GetPoint(node, x);
    points->InsertNextPoint(x[0], x[1], 0.0);
    if (values)
      array->InsertNextValue(float(values->GetComponent(node, 0)));
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  // Nodes to fill carry no values: the filters pass input arrays through,
  // which would hide the computed ones.
  if (values)
    poly->GetPointData()->SetScalars(array);
  return poly;
}

// Linear values over the triangulation of the defined nodes; nodes outside it
// are left out of the returned mask.
void interpolateInside(vtkPolyData* defined, vtkPolyData* holes, std::vector<float>& values,
                       std::vector<char>& filled)
{
  // Fewer than three points make no triangle, so the mask stays empty and all holes count as
  // outside.
  if (defined->GetNumberOfPoints() < 3)
    return;
  auto delaunay = vtkSmartPointer<vtkDelaunay2D>::New();
  delaunay->SetInputData(defined);
  auto probe = vtkSmartPointer<vtkProbeFilter>::New();
  probe->SetInputData(holes);
  probe->SetSourceConnection(delaunay->GetOutputPort());
  probe->Update();
  vtkDataSet* out = probe->GetOutput();
  vtkDataArray* probed = out->GetPointData()->GetArray(ValueName);
  vtkDataArray* mask = out->GetPointData()->GetArray(probe->GetValidPointMaskArrayName());
  if (!probed || !mask)
    return;
  // The probe marks a point valid when it lies in a triangle of the source. Other points hold no
  // usable value and are skipped.
  for (vtkIdType k = 0; k < out->GetNumberOfPoints(); ++k)
    if (mask->GetComponent(k, 0) != 0.0) {
      values[k] = float(probed->GetComponent(k, 0));
      filled[k] = 1;
    }
}

void extrapolateOutside(vtkPolyData* defined, vtkPolyData* holes, int neighbours, const std::vector<char>& inside,
                        std::vector<float>& values, std::vector<char>& filled)
{
  if (defined->GetNumberOfPoints() < 1)
    return;
  // Weights are one over the distance squared: neighbours at distances 1 and 2 with values 10 and
  // 20 weigh 1 and 0.25, giving (10 + 5) / 1.25 = 12.
  auto kernel = vtkSmartPointer<vtkShepardKernel>::New();
  kernel->SetPowerParameter(2.0);
  kernel->SetKernelFootprintToNClosest();
  kernel->SetNumberOfPoints(neighbours);
  auto interpolator = vtkSmartPointer<vtkPointInterpolator>::New();
  interpolator->SetInputData(holes);
  interpolator->SetSourceData(defined);
  interpolator->SetKernel(kernel);
  interpolator->Update();
  vtkDataArray* result = interpolator->GetOutput()->GetPointData()->GetArray(ValueName);
  if (!result)
    return;
  // The filter computes a value for all holes, but those inside keep their linear value. Their
  // filled flag is also left alone, so with extrapolation alone they stay undefined.
  for (vtkIdType k = 0; k < result->GetNumberOfTuples(); ++k)
    if (!inside[k]) {
      values[k] = float(result->GetComponent(k, 0));
      filled[k] = 1;
    }
}

} // namespace

vtkSmartPointer<vtkStructuredPoints> hostGrid(vtkImageData* grid, const HostGridOptions& options)
{
  vtkDataArray* scalars = grid ? grid->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    throw std::runtime_error("grp: the active data set is not a grid with values");
  const vtkIdType count = grid->GetNumberOfPoints();
  // If nodes 0, 1 and 3 are defined and node 2 is not, holeNodes is {2}, and entry 0 of values,
  // inside and filled belongs to node 2.
  std::vector<vtkIdType> definedNodes, holeNodes;
  for (vtkIdType k = 0; k < count; ++k)
    (isUndefined(scalars->GetComponent(k, 0)) ? holeNodes : definedNodes).push_back(k);

  auto defined = nodePoints(grid, definedNodes, scalars);
  auto holes = nodePoints(grid, holeNodes, nullptr);
  std::vector<float> values(holeNodes.size(), 0.0f);
  std::vector<char> inside(holeNodes.size(), 0);
  interpolateInside(defined, holes, values, inside);
  std::vector<char> filled(holeNodes.size(), 0);
  if (options.interpolate)
    filled = inside;
  if (options.extrapolate)
    extrapolateOutside(defined, holes, options.neighbours, inside, values, filled);

  // Copying all input values first means that defined nodes and unfilled holes keep theirs. The
  // loop after it overwrites only the filled holes.
  auto out = vtkSmartPointer<vtkFloatArray>::New();
  out->SetName(scalars->GetName());
  out->SetNumberOfTuples(count);
  for (vtkIdType k = 0; k < count; ++k)
    out->SetValue(k, float(scalars->GetComponent(k, 0)));
  for (std::size_t h = 0; h < holeNodes.size(); ++h)
    if (filled[h])
      out->SetValue(holeNodes[h], values[h]);

  auto result = vtkSmartPointer<vtkStructuredPoints>::New();
  result->SetOrigin(grid->GetOrigin());
  result->SetSpacing(grid->GetSpacing());
  result->SetDimensions(grid->GetDimensions());
  result->GetPointData()->SetScalars(out);
  return result;
}

} // namespace Kalvor
