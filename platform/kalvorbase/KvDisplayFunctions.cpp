#include "KvDisplayFunctions.h"

#include <vtkCellArray.h>
#include <vtkGeometryFilter.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

#include <cmath>

namespace Kalvor {

namespace {

// The first two axes with more than one node; fewer when the image is thinner.
std::vector<int> surfaceAxes(const int dims[3])
{
  std::vector<int> axes;
  for (int axis = 0; axis < 3; ++axis)
    if (dims[axis] > 1)
      axes.push_back(axis);
  if (axes.size() > 2)
    axes.resize(2);
  return axes;
}

vtkSmartPointer<vtkCellArray> triangles(const int dims[3], const std::vector<int>& axes)
{
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  if (axes.size() < 2)
    return cells;
  const vtkIdType stride[3] = {1, dims[0], static_cast<vtkIdType>(dims[0]) * dims[1]};
  const vtkIdType su = stride[axes[0]], sv = stride[axes[1]];
  for (int v = 0; v + 1 < dims[axes[1]]; ++v)
    for (int u = 0; u + 1 < dims[axes[0]]; ++u) {
      const vtkIdType a = u * su + v * sv;
      const vtkIdType first[3] = {a, a + su, a + su + sv};
      const vtkIdType second[3] = {a, a + su + sv, a + sv};
      cells->InsertNextCell(3, first);
      cells->InsertNextCell(3, second);
    }
  return cells;
}

vtkSmartPointer<vtkCellArray> vertices(vtkIdType count)
{
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType id = 0; id < count; ++id)
    cells->InsertNextCell(1, &id);
  return cells;
}

} // namespace

vtkSmartPointer<vtkPolyData> triangulateImage2(vtkImageData* image, const double origin[3])
{
  if (!image)
    return nullptr;
  int dims[3];
  image->GetDimensions(dims);
  double spacing[3];
  image->GetSpacing(spacing);
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(image->GetNumberOfPoints());
  vtkIdType id = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i)
        points->SetPoint(id++, origin[0] + i * spacing[0], origin[1] + j * spacing[1], origin[2] + k * spacing[2]);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  const std::vector<int> axes = surfaceAxes(dims);
  if (axes.size() == 2)
    poly->SetPolys(triangles(dims, axes));
  else
    poly->SetVerts(vertices(points->GetNumberOfPoints()));
  poly->GetPointData()->PassData(image->GetPointData());
  return poly;
}

vtkSmartPointer<vtkPolyData> polyDataForDisplay(vtkDataSet* data)
{
  if (!data)
    return nullptr;
  if (auto* poly = vtkPolyData::SafeDownCast(data))
    return poly;
  if (auto* image = vtkImageData::SafeDownCast(data))
    return triangulateImage2(image, image->GetOrigin());
  auto surface = vtkSmartPointer<vtkGeometryFilter>::New();
  surface->SetInputData(data);
  surface->Update();
  return surface->GetOutput();
}

vtkLookupTable* getActiveStandardLookupTable()
{
  static vtkSmartPointer<vtkLookupTable> table = [] {
    auto made = vtkSmartPointer<vtkLookupTable>::New();
    made->SetNumberOfTableValues(256);
    made->SetHueRange(0.667, 0.0);
    made->SetRange(0.0, 1.0);
    made->Build();
    return made;
  }();
  return table;
}

void rotatePointZ(double& x, double& y, double cx, double cy, double degrees)
{
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double dx = x - cx, dy = y - cy;
  x = cx + dx * c - dy * s;
  y = cy + dx * s + dy * c;
}

} // namespace Kalvor
