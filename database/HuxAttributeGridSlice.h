#pragma once
// The attribute grid of one slice of a 2D line: nx x ny values (row r,
// column c at r + ny * c) and the outline of two rows of nx points.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class HuxAttributeGridSlice {
public:
  HuxAttributeGridSlice() = default;
  // nx x ny values copied from `values` (zeros when null).
  HuxAttributeGridSlice(int nx, int ny, const double* values, vtkSmartPointer<vtkPolyData> outline);
  ~HuxAttributeGridSlice();
  HuxAttributeGridSlice(const HuxAttributeGridSlice& other);
  HuxAttributeGridSlice& operator=(const HuxAttributeGridSlice& other);

  int nx = 0;
  int ny = 0;
  double* values = nullptr; // nx * ny, owned
  vtkSmartPointer<vtkPolyData> outline;

  int valueCount() const { return nx * ny; }
};

} // namespace Kalvor
