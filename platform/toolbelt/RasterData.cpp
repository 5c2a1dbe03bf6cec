#include "RasterData.h"

#include <vtkDoubleArray.h>

#include <cmath>
#include <vtkFieldData.h>

namespace Kalvor {

void RasterData::getDimensions(int& nx, int& ny) const
{
  nx = ny = 0;
  if (!m_image)
    return;
  int dims[3];
  m_image->GetDimensions(dims);
  nx = dims[0];
  ny = dims[1];
}

void RasterData::x_y_to_col_row(double x, double y, double& column, double& row) const
{
  column = row = -1.0;
  if (!m_image)
    return;
  double origin[3], spacing[3];
  m_image->GetOrigin(origin);
  m_image->GetSpacing(spacing);
  const double a = m_rotation * 3.14159265358979323846 / 180.0;
  const double dx = x - origin[0], dy = y - origin[1];
  const double u = dx * std::cos(a) + dy * std::sin(a);
  const double v = -dx * std::sin(a) + dy * std::cos(a);
  const auto snap = [](double value) {
    const double nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-3 ? nearest : value;
  };
  column = spacing[0] != 0.0 ? snap(u / spacing[0]) : 0.0;
  row = spacing[1] != 0.0 ? snap(v / spacing[1]) : 0.0;
}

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
