/*
 * Turns a grid upside down by swapping values between mirrored rows of its point arrays, passing
 * over arrays with too few tuples.
 */
#include "HuxGridRows.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

namespace Kalvor {

void flipGridRows(vtkSmartPointer<vtkImageData>& grid)
{
  if (!grid)
    return;
  int dims[3];
  grid->GetDimensions(dims);
  const vtkIdType nx = dims[0], ny = dims[1];
  vtkPointData* pd = grid->GetPointData();
  for (int a = 0; a < pd->GetNumberOfArrays(); ++a) {
    vtkDataArray* array = pd->GetArray(a);
    if (!array || array->GetNumberOfTuples() < nx * ny)
      continue;
    // Rows swap in pairs until they meet: with ny = 5, row 0 with 4 and 1 with 3, while row 2
    // stays.
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
      for (vtkIdType j = 0; j < ny - 1 - j; ++j)
        for (vtkIdType i = 0; i < nx; ++i) {
          const vtkIdType low = i + nx * j, high = i + nx * (ny - 1 - j);
          const double v = array->GetComponent(low, c);
          array->SetComponent(low, c, array->GetComponent(high, c));
          array->SetComponent(high, c, v);
        }
  }
}

} // namespace Kalvor
