#pragma once
// One slice of an attribute grid dataset: nx x ny values, the value of row r
// and column c at index r + ny * c, and an outline of two rows of nx points.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

struct HuxAttributeGridSlice {
  int nx = 0;
  int ny = 0;
  std::vector<double> values;
  vtkSmartPointer<vtkPolyData> outline;

  double value(int row, int column) const { return values[static_cast<std::size_t>(row + ny * column)]; }
};

} // namespace Kalvor
