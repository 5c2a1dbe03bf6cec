#pragma once
// Small numeric tools shared by the attribute and fault code.

#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// Values above this mark undefined grid nodes and are left out of ranges.
constexpr double HuxUndefinedThreshold = UndefinedThreshold;

// Least-squares straight line y = slope * x + intercept through n points.
void fitLine(int n, const double* x, const double* y, double* slope, double* intercept);

// Minimum, maximum and mean of the first components, undefined values left
// out; a null array leaves out unchanged. With no value counted the minimum
// and maximum keep 1e38 (as a float) and its negative, the mean 0.
void scalarRange(vtkSmartPointer<vtkDataArray> array, double out[3]);

} // namespace Kalvor
