#include "GridData.h"

#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace Kalvor {

namespace {

QImage blankImage(int nx, int ny)
{
  if (nx < 1 || ny < 1)
    return QImage();
  QImage image(nx, ny, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

} // namespace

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

ImageData GridData::toImage(vtkLookupTable* table, const QString& name) const
{
  QImage image = blankImage(nx(), ny());
  vtkDataArray* array = attribute(name);
  if (image.isNull() || !table || !array)
    return ImageData(image);
  // The table's colours once, then one index per node.
  const vtkIdType colours = std::max<vtkIdType>(1, table->GetNumberOfTableValues());
  std::vector<QRgb> rgb(colours);
  for (vtkIdType c = 0; c < colours; ++c) {
    double v[4];
    table->GetTableValue(c, v);
    rgb[c] = qRgba(int(v[0] * 255 + 0.5), int(v[1] * 255 + 0.5), int(v[2] * 255 + 0.5), int(v[3] * 255 + 0.5));
  }
  const double* range = table->GetTableRange();
  const double span = range[1] - range[0];
  const double scale = span > 0.0 ? (colours - 1) / span : 0.0;
  const int w = nx(), h = ny();
  for (int j = 0; j < h; ++j) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < w; ++i) {
      const double v = array->GetComponent(vtkIdType(j) * w + i, 0);
      if (isUndefined(v))
        continue;
      const double at = (v - range[0]) * scale;
      line[i] = rgb[at <= 0.0 ? 0 : at >= colours - 1 ? colours - 1 : vtkIdType(at + 0.5)];
    }
  }
  return ImageData(image);
}

ImageData GridData::toImage(double r, double g, double b, double a) const
{
  QImage image = blankImage(nx(), ny());
  vtkDataArray* array = attribute(QString());
  if (image.isNull() || !array)
    return ImageData(image);
  const QRgb colour = qRgba(int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5));
  const int w = nx(), h = ny();
  for (int j = 0; j < h; ++j) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < w; ++i)
      if (!isUndefined(array->GetComponent(vtkIdType(j) * w + i, 0)))
        line[i] = colour;
  }
  return ImageData(image);
}

} // namespace Kalvor
