#pragma once
// The smallest and largest point scalar of a data set; min and max keep their
// values when it has none.

#include <vtkDataSet.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

void GetScalarBounds(vtkSmartPointer<vtkDataSet> data, double& min, double& max);

} // namespace Kalvor
