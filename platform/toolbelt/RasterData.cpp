#include "RasterData.h"

#include <vtkDoubleArray.h>
#include <vtkFieldData.h>

namespace Kalvor {

vtkSmartPointer<vtkStructuredPoints> RasterData::getVtkStructuredPoints() const
{
  if (!m_image)
    return nullptr;
  auto points = vtkSmartPointer<vtkStructuredPoints>::New();
  points->ShallowCopy(m_image);
  // A field data of its own: the image's is shared by the shallow copy.
  auto fields = vtkSmartPointer<vtkFieldData>::New();
  fields->ShallowCopy(m_image->GetFieldData());
  auto angle = vtkSmartPointer<vtkDoubleArray>::New();
  angle->SetName("ROTATION_ANGLE_DEGREES");
  angle->InsertNextValue(m_rotation);
  fields->RemoveArray("ROTATION_ANGLE_DEGREES");
  fields->AddArray(angle);
  points->SetFieldData(fields);
  return points;
}

} // namespace Kalvor
