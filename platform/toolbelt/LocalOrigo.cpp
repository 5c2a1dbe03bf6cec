#include "LocalOrigo.h"

#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkNew.h>

namespace Kalvor {

namespace {

const char* const kOrigoName = "LocalOrigo";

vtkDataArray* origoArray(vtkDataSet* data)
{
  if (data == nullptr || data->GetFieldData() == nullptr)
    return nullptr;
  vtkDataArray* array = data->GetFieldData()->GetArray(kOrigoName);
  if (array == nullptr || array->GetNumberOfComponents() * array->GetNumberOfTuples() < 3)
    return nullptr;
  return array;
}

} // namespace

bool hasLocalOrigo(vtkDataSet* data) { return origoArray(data) != nullptr; }

bool getLocalOrigo(vtkDataSet* data, double origo[3])
{
  vtkDataArray* array = origoArray(data);
  for (int i = 0; i < 3; ++i)
    origo[i] = array != nullptr ? array->GetComponent(i / array->GetNumberOfComponents(),
                                                      i % array->GetNumberOfComponents())
                                : 0.0;
  return array != nullptr;
}

void setLocalOrigo(vtkDataSet* data, const double origo[3])
{
  if (data == nullptr)
    return;
  vtkNew<vtkDoubleArray> array;
  array->SetName(kOrigoName);
  array->SetNumberOfComponents(3);
  array->InsertNextTuple(origo);
  data->GetFieldData()->RemoveArray(kOrigoName);
  data->GetFieldData()->AddArray(array);
}

} // namespace Kalvor
