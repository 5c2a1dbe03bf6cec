#pragma once
// Bounds of VTK data sets, for callers that only need the numbers.

#include <array>

class vtkDataSet;

namespace Kalvor {

// The smallest and largest value of the data set's active point scalars, or of
// its cell scalars when it has no point scalars. min and max are left as they
// are when the data set is null or has no scalars.
void GetScalarBounds(vtkDataSet* data, double& min, double& max);

// xmin, xmax, ymin, ymax, zmin, zmax of the data set's points; all 0 for a null
// data set. A data set without points gives VTK's empty bounds (min above max).
std::array<double, 6> GetDataBounds(vtkDataSet* data);

} // namespace Kalvor
