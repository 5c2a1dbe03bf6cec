/*
 * Takes the range of the first component of the point scalars, so further components have no
 * influence on the result.
 */
#include "GetScalarBounds.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

namespace Kalvor {

void GetScalarBounds(vtkSmartPointer<vtkDataSet> data, double& min, double& max)
{
  if (!data || !data->GetPointData())
    return;
  vtkDataArray* scalars = data->GetPointData()->GetScalars();
  // An array without tuples has no meaningful range, so the caller's values are kept.
  if (!scalars || scalars->GetNumberOfTuples() == 0)
    return;
  double range[2];
  scalars->GetRange(range, 0);
  min = range[0];
  max = range[1];
}

} // namespace Kalvor
