#include "GridData.h"

#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <limits>

namespace Kalvor {

double GridData::getValue(int i, int j, bool* defined, const QString& name) const
{
  vtkDataArray* array = attribute(name);
  double value = std::numeric_limits<double>::infinity();
  if (array && i >= 0 && j >= 0 && i < nx() && j < ny())
    value = array->GetComponent(vtkIdType(j) * nx() + i, 0);
  if (defined)
    *defined = !isUndefined(value);
  return value;
}

void GridData::setUndefined(int i, int j)
{
  vtkImageData* image = getVtkImageData();
  if (!image || i < 0 || j < 0 || i >= nx() || j >= ny())
    return;
  vtkPointData* pd = image->GetPointData();
  const vtkIdType id = vtkIdType(j) * nx() + i;
  for (int a = 0; a < pd->GetNumberOfArrays(); ++a) {
    vtkDataArray* array = pd->GetArray(a);
    if (!array)
      continue;
    const double undefined = array->GetDataType() == VTK_FLOAT || array->GetDataType() == VTK_DOUBLE
                                 ? std::numeric_limits<double>::infinity()
                                 : array->GetDataTypeMax();
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
      array->SetComponent(id, c, undefined);
    array->Modified();
  }
}

} // namespace Kalvor
