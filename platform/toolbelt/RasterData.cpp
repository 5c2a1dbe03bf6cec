/*
 * Answers size, position and value queries on the grid in m_image, and converts between its nodes
 * and the world. The image itself stays unrotated: m_rotation enters when a world point is
 * converted, when rotated bounds are asked for, and as an array on the structured points. The
 * small accessors supply fallbacks for a missing image, and the bounds build on them.
 */
#include "RasterData.h"

#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>

#include <cmath>
#include <vtkFieldData.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

void RasterData::getDimensions(int& columns, int& rows) const
{
  columns = nx();
  rows = ny();
}

void RasterData::x_y_to_col_row(double x, double y, double& column, double& row) const
{
  // Without an image the result stays at -1, -1.
  column = row = -1.0;
  if (!m_image)
    return;
  double origin[3], spacing[3];
  m_image->GetOrigin(origin);
  m_image->GetSpacing(spacing);
  const double a = m_rotation * 3.14159265358979323846 / 180.0;
  const double dx = x - origin[0], dy = y - origin[1];
  // This turns the offset back by the grid's angle. At 90 degrees with spacing 10, the offset (0,
  // 20) gives u = 20 and v = 0, so column 2 and row 0; the snap removes what rounding leaves in
  // the cosine.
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
  // Only the copied field data changes, so the image keeps its own. The angle is the one at this
  // moment; a later rotation does not reach points already handed out.
  fields->RemoveArray("ROTATION_ANGLE_DEGREES");
  fields->AddArray(angle);
  points->SetFieldData(fields);
  return points;
}

int RasterData::nx() const
{
  return m_image ? m_image->GetDimensions()[0] : 0;
}

int RasterData::ny() const
{
  return m_image ? m_image->GetDimensions()[1] : 0;
}

void RasterData::spacing(double& dx, double& dy) const
{
  dx = m_image ? m_image->GetSpacing()[0] : 1.0;
  dy = m_image ? m_image->GetSpacing()[1] : 1.0;
}

void RasterData::origin(double& ox, double& oy) const
{
  ox = m_image ? m_image->GetOrigin()[0] : 0.0;
  oy = m_image ? m_image->GetOrigin()[1] : 0.0;
}

// The array still belongs to the image: callers must not delete it or use it after the image is
// gone.
vtkDataArray* RasterData::attribute(const QString& name) const
{
  if (!m_image)
    return nullptr;
  vtkPointData* pd = m_image->GetPointData();
  return name.isEmpty() ? pd->GetScalars() : pd->GetArray(name.toUtf8().constData());
}

bool RasterData::getAttributeMinMax(const QString& name, double& min, double& max) const
{
  vtkDataArray* array = attribute(name);
  if (!array)
    return false;
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (vtkIdType i = 0, n = array->GetNumberOfTuples(); i < n; ++i) {
    const double v = array->GetComponent(i, 0);
    if (isUndefined(v))
      continue;
    // With the running value as first argument, std::min and std::max keep it when v is NaN, so
    // the order matters. Only component 0 is looked at.
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The limits are still inverted when no value was counted.
  if (lo > hi)
    return false;
  min = lo;
  max = hi;
  return true;
}

void RasterData::getGridHorizontalBounds(bool rotated, double out[4]) const
{
  double ox, oy, dx, dy;
  origin(ox, oy);
  spacing(dx, dy);
  // The extent runs from first to last node: 11 nodes at spacing 5 span 50. The max keeps a
  // missing image at zero extent.
  const double w = std::max(0, nx() - 1) * dx, h = std::max(0, ny() - 1) * dy;
  const double a = rotated ? m_rotation * M_PI / 180.0 : 0.0;
  const double c = std::cos(a), s = std::sin(a);
  out[0] = out[2] = HUGE_VAL;
  out[1] = out[3] = -HUGE_VAL;
  // Any corner can become an extreme once rotated. With w = 50, h = 20 and 90 degrees about (0,
  // 0), x runs from -20 to 0 and y from 0 to 50.
  for (const auto& corner : {std::pair<double, double>{0, 0}, {w, 0}, {0, h}, {w, h}}) {
    const double x = ox + corner.first * c - corner.second * s;
    const double y = oy + corner.first * s + corner.second * c;
    out[0] = std::min(out[0], x);
    out[1] = std::max(out[1], x);
    out[2] = std::min(out[2], y);
    out[3] = std::max(out[3], y);
  }
}

} // namespace Kalvor
