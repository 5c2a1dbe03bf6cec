// The pictures of a grid: one pixel per node.

#include "GridData.h"
#include "ImageData.h"
#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkLookupTable.h>

#include <algorithm>
#include <vector>

namespace Kalvor {

namespace {

// Starting transparent means the callers paint defined nodes and simply skip the rest. A grid
// without nodes gives a null image, which they test for before painting.
QImage blankImage(int nx, int ny)
{
  if (nx < 1 || ny < 1)
    return QImage();
  QImage image(nx, ny, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

} // namespace

// Without a table or the named array the picture keeps the grid's size but stays wholly
// transparent.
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
    // Adding 0.5 rounds to the nearest step: a component of 0.5 becomes 128.
    rgb[c] = qRgba(int(v[0] * 255 + 0.5), int(v[1] * 255 + 0.5), int(v[2] * 255 + 0.5), int(v[3] * 255 + 0.5));
  }
  const double* range = table->GetTableRange();
  const double span = range[1] - range[0];
  // Table steps per unit of value. With 256 colours over 0 to 100 it is 2.55, so a value of 20
  // lands on index 51. A range without width gives 0, which sends the defined nodes to the first
  // colour instead of dividing by zero.
  const double scale = span > 0.0 ? (colours - 1) / span : 0.0;
  const int w = nx(), h = ny();
  for (int j = 0; j < h; ++j) {
    // Format_ARGB32 holds each pixel as one QRgb, so a scan line can be written as an array of
    // them.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < w; ++i) {
      const double v = array->GetComponent(vtkIdType(j) * w + i, 0);
      if (isUndefined(v))
        continue;
      const double at = (v - range[0]) * scale;
      // Values below the range take the first colour and values above it the last, which keeps the
      // index inside the table.
      line[i] = rgb[at <= 0.0 ? 0 : at >= colours - 1 ? colours - 1 : vtkIdType(at + 0.5)];
    }
  }
  return ImageData(image);
}

// The active scalars decide just which nodes are painted; their values do not alter the colour.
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
