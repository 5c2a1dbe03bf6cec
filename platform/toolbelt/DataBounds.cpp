/*
 * Asks VTK for the value range and the spatial box of a data set. Without scalars, min and max
 * keep what the caller put in them.
 */
#include "DataBounds.h"

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkPointData.h>

namespace Kalvor {

void GetScalarBounds(vtkDataSet* data, double& min, double& max)
{
  if (data == nullptr)
    return;
  vtkDataArray* scalars = data->GetPointData()->GetScalars();
  // Point scalars come first; cell scalars serve when those are absent or empty.
  if (scalars == nullptr || scalars->GetNumberOfTuples() == 0)
    scalars = data->GetCellData()->GetScalars();
  if (scalars == nullptr || scalars->GetNumberOfTuples() == 0)
    return;
  double range[2];
  scalars->GetRange(range, 0);
  min = range[0];
  max = range[1];
}

std::array<double, 6> GetDataBounds(vtkDataSet* data)
{
  // A null data set gives six zeros.
  std::array<double, 6> bounds{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  if (data != nullptr)
    data->GetBounds(bounds.data());
  return bounds;
}

} // namespace Kalvor
