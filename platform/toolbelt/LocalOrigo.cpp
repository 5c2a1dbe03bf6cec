/*
 * Keeps the origin as a single three-component tuple of doubles in the data set's field data,
 * found again by name.
 */
#include "LocalOrigo.h"

#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

namespace {
const char* const OrigoName = "LocalOrigo";
}

void getLocalOrigo(vtkDataSet* data, double origo[3])
{
  // Set first, so that each early return leaves a usable origin.
  origo[0] = origo[1] = origo[2] = 0.0;
  if (!data || !data->GetFieldData())
    return;
  vtkDataArray* array = data->GetFieldData()->GetArray(OrigoName);
  // GetTuple writes one double per component, so another component count could overrun origo.
  if (!array || array->GetNumberOfTuples() < 1 || array->GetNumberOfComponents() != 3)
    return;
  array->GetTuple(0, origo);
}

void setLocalOrigo(vtkDataSet* data, const double origo[3])
{
  if (!data)
    return;
  auto array = vtkSmartPointer<vtkDoubleArray>::New();
  array->SetName(OrigoName);
  array->SetNumberOfComponents(3);
  array->InsertNextTuple(origo);
  data->GetFieldData()->RemoveArray(OrigoName);
  data->GetFieldData()->AddArray(array);
}

} // namespace Kalvor
