#include "GridData.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>

namespace Kalvor {

namespace {

bool defined(double v) { return std::isfinite(v) && v <= 1.05409e13; }

} // namespace

double GridData::getBiLinearInterpolatedValue(double x, double y, bool& valid) const
{
  valid = false;
  const vtkSmartPointer<vtkImageData> image = getVtkImageData();
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    return 0.0;
  int nx = 0, ny = 0;
  getDimensions(nx, ny);
  double column = 0.0, row = 0.0;
  x_y_to_col_row(x, y, column, row);
  if (column < 0.0 || row < 0.0 || column > nx - 1 || row > ny - 1)
    return 0.0;
  const int c0 = static_cast<int>(column), r0 = static_cast<int>(row);
  const double fc = column - c0, fr = row - r0;
  // A point on the last column or row needs no node beyond it.
  const int c1 = fc > 0.0 ? c0 + 1 : c0, r1 = fr > 0.0 ? r0 + 1 : r0;
  const vtkIdType count = scalars->GetNumberOfTuples();
  const auto node = [&](int c, int r, double& v) {
    const vtkIdType id = static_cast<vtkIdType>(r) * nx + c;
    if (id >= count)
      return false;
    v = scalars->GetComponent(id, 0);
    return defined(v);
  };
  double v00, v10, v01, v11;
  if (!node(c0, r0, v00) || !node(c1, r0, v10) || !node(c0, r1, v01) || !node(c1, r1, v11))
    return 0.0;
  valid = true;
  return (1 - fr) * ((1 - fc) * v00 + fc * v10) + fr * ((1 - fc) * v01 + fc * v11);
}

} // namespace Kalvor
