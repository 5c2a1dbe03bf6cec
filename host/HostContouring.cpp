/*
 * Turns a grid's defined nodes into line geometry: iso-lines in hostContour, node rows and columns
 * in hostOrthoLines. A caller gets levels from one of the two level functions and passes them to
 * hostContour with the same grid. Both line builders start from nodesOf, which keeps one point per
 * grid node, so cells can use plain grid node ids. Undefined nodes stay in the point list, but no
 * cell refers to them, which keeps their values out of the lines.
 */
#include "HostContouring.h"

#include "UndefinedValue.h"

#include <vtkCellArray.h>
#include <vtkContourFilter.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

// The public functions call this first, so a null grid or one without scalars ends in an exception
// before anything else is read from it.
vtkDataArray* valuesOf(vtkImageData* grid)
{
  vtkDataArray* scalars = grid ? grid->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    throw std::runtime_error("ssc: the active data set is not a grid with values");
  return scalars;
}

// The range starts inverted, so a grid without defined values leaves the minimum above the maximum
// and gives false. A flat grid has both ends equal and gives true.
bool definedRange(vtkDataArray* values, double range[2])
{
  range[0] = HUGE_VAL;
  range[1] = -HUGE_VAL;
  for (vtkIdType k = 0; k < values->GetNumberOfTuples(); ++k) {
    const double v = values->GetComponent(k, 0);
    if (isUndefined(v))
      continue;
    range[0] = std::min(range[0], v);
    range[1] = std::max(range[1], v);
  }
  return range[0] <= range[1];
}

// The grid's nodes (in its plane) with their values; undefined values are kept
// so node ids match the grid's.
vtkSmartPointer<vtkPolyData> nodesOf(vtkImageData* grid, vtkDataArray* values)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(values->GetName() ? values->GetName() : "value");
  for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k) {
    points->InsertNextPoint(grid->GetPoint(k));
    array->InsertNextValue(float(values->GetComponent(k, 0)));
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->GetPointData()->SetScalars(array);
  return poly;
}

// Two triangles per cell whose four nodes are defined.
vtkSmartPointer<vtkPolyData> definedTriangles(vtkImageData* grid, vtkDataArray* values)
{
  auto poly = nodesOf(grid, values);
  int dims[3];
  grid->GetDimensions(dims);
  auto triangles = vtkSmartPointer<vtkCellArray>::New();
  auto defined = [&](vtkIdType k) { return !isUndefined(values->GetComponent(k, 0)); };
  for (int j = 0; j + 1 < dims[1]; ++j)
    for (int i = 0; i + 1 < dims[0]; ++i) {
      // Corners run around the cell, so a-c is the diagonal both triangles share. With 4 nodes per
      // row, j = 1 and i = 2 give a = 6, b = 7, c = 11, d = 10.
      const vtkIdType a = vtkIdType(j) * dims[0] + i, b = a + 1, c = a + dims[0] + 1, d = a + dims[0];
      if (!(defined(a) && defined(b) && defined(c) && defined(d)))
        continue;
      const vtkIdType t1[3] = {a, b, c}, t2[3] = {a, c, d};
      triangles->InsertNextCell(3, t1);
      triangles->InsertNextCell(3, t2);
    }
  poly->SetPolys(triangles);
  return poly;
}

// A run of one node has no segment and is dropped. The cell array copies the ids, so the list can
// be emptied and reused for the next run.
void addRun(vtkCellArray* lines, vtkIdList* run)
{
  if (run->GetNumberOfIds() >= 2)
    lines->InsertNextCell(run);
  run->Reset();
}

// Lines through the nodes k = first + n * stride, n < count, broken at undefined nodes.
void addNodeLine(vtkCellArray* lines, vtkDataArray* values, vtkIdType first, vtkIdType stride, int count)
{
  // With first = 10, stride = 1, count = 5 and node 12 undefined, the runs are 10-11 and 13-14.
  auto run = vtkSmartPointer<vtkIdList>::New();
  for (int n = 0; n < count; ++n) {
    const vtkIdType k = first + n * stride;
    if (isUndefined(values->GetComponent(k, 0)))
      addRun(lines, run);
    else
      run->InsertNextId(k);
  }
  // No undefined node follows the last run to close it, so it is added here.
  addRun(lines, run);
}

} // namespace

std::vector<double> contourLevelsByIncrement(vtkImageData* grid, double increment)
{
  vtkDataArray* values = valuesOf(grid);
  // The negated test also refuses NaN. A zero increment would keep the level loop from advancing.
  if (!(increment > 0.0))
    throw std::runtime_error("ssc: the contour increment must be positive");
  // Starts at the first multiple strictly above the minimum: values 3 to 17 with increment 5 give
  // 5, 10, 15, while 5 to 20 give only 10 and 15. A flat grid gives none.
  std::vector<double> levels;
  double range[2];
  if (!definedRange(values, range))
    return levels;
  // A level at the range's very end would only touch the grid.
  for (double level = std::floor(range[0] / increment + 1.0) * increment; level < range[1]; level += increment)
    levels.push_back(level);
  return levels;
}

std::vector<double> contourLevelsByCount(vtkImageData* grid, int count)
{
  vtkDataArray* values = valuesOf(grid);
  if (count < 1)
    throw std::runtime_error("ssc: the number of contour levels must be at least 1");
  std::vector<double> levels;
  double range[2];
  if (!definedRange(values, range))
    return levels;
  // Dividing by count + 1 keeps the levels off both ends: values 0 to 10 with count 4 give 2, 4,
  // 6, 8.
  for (int k = 1; k <= count; ++k)
    levels.push_back(range[0] + (range[1] - range[0]) * k / (count + 1));
  return levels;
}

vtkSmartPointer<vtkPolyData> hostContour(vtkImageData* grid, const std::vector<double>& levels)
{
  vtkDataArray* values = valuesOf(grid);
  auto contour = vtkSmartPointer<vtkContourFilter>::New();
  contour->SetInputData(definedTriangles(grid, values));
  contour->SetNumberOfContours(int(levels.size()));
  for (std::size_t k = 0; k < levels.size(); ++k)
    contour->SetValue(int(k), levels[k]);
  contour->Update();
  vtkSmartPointer<vtkPolyData> lines = contour->GetOutput();
  return lines;
}

vtkSmartPointer<vtkPolyData> hostOrthoLines(vtkImageData* grid, int frequency)
{
  vtkDataArray* values = valuesOf(grid);
  // A frequency of 0 would keep the loops below from advancing.
  if (frequency < 1)
    throw std::runtime_error("ssc: the ortho line frequency must be at least 1");
  int dims[3];
  grid->GetDimensions(dims);
  auto poly = nodesOf(grid, values);
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  // Counting starts at row 0, so the last row is drawn only when the step lands on it: frequency 3
  // takes rows 0, 3, 6 of seven, but 0 and 3 of six.
  for (int j = 0; j < dims[1]; j += frequency)
    addNodeLine(lines, values, vtkIdType(j) * dims[0], 1, dims[0]);
  for (int i = 0; i < dims[0]; i += frequency)
    addNodeLine(lines, values, i, dims[0], dims[1]);
  poly->SetLines(lines);
  return poly;
}

} // namespace Kalvor
