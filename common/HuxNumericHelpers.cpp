#include "HuxNumericHelpers.h"

#include <vtkFloatArray.h>

namespace Kalvor {

void fitLine(int n, const double* x, const double* y, double* slope, double* intercept)
{
  double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
    sxy += x[i] * y[i];
    sxx += x[i] * x[i];
  }
  const double h = sx * sx - n * sxx;
  *slope = (sx * sy - n * sxy) / h;
  *intercept = (sxy * sx - sy * sxx) / h;
}

void scalarRange(vtkSmartPointer<vtkDataArray> array, double out[3])
{
  if (!array)
    return;
  const double start = static_cast<double>(1.0e38f);
  double minimum = start, maximum = -start, sum = 0.0;
  int count = 0;
  const int components = array->GetNumberOfComponents();
  const vtkIdType tuples = components > 0 ? (array->GetMaxId() + 1) / components : 0;
  // Float arrays (every attribute grid's) read straight from their values.
  auto* floats = vtkFloatArray::FastDownCast(array);
  const float* values = floats ? floats->GetPointer(0) : nullptr;
  for (vtkIdType t = 0; t < tuples; ++t) {
    const double v = values ? values[t * components] : array->GetComponent(t, 0);
    if (v > HuxUndefinedThreshold)
      continue;
    if (v < minimum)
      minimum = v;
    if (v > maximum)
      maximum = v;
    sum += v;
    ++count;
  }
  out[0] = minimum;
  out[1] = maximum;
  out[2] = count > 0 ? sum / count : 0.0;
}

} // namespace Kalvor
