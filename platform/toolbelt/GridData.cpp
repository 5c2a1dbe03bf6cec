/*
 * Reads, writes and interpolates the node values of a grid stored as a one-layer VTK image. Node
 * (i, j) is tuple j * nx + i of each point array, so columns run fastest. An undefined node is
 * marked by a special value in the array itself, which the reading methods test with isUndefined.
 * Plain writes go to the active scalars, while making a node undefined reaches all point arrays.
 */
#include "GridData.h"

#include "UndefinedValue.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <limits>

namespace Kalvor {

double GridData::getValue(int i, int j, bool* defined, const QString& name) const
{
  vtkDataArray* array = attribute(name);
  // Infinity remains the result when the array is missing or the node lies outside, so such a
  // request reads as undefined.
  double value = std::numeric_limits<double>::infinity();
  if (array && i >= 0 && j >= 0 && i < nx() && j < ny())
    value = array->GetComponent(vtkIdType(j) * nx() + i, 0);
  if (defined)
    *defined = !isUndefined(value);
  return value;
}

void GridData::setValue(int i, int j, double value)
{
  vtkDataArray* array = attribute(QString());
  if (!array || i < 0 || j < 0 || i >= nx() || j >= ny())
    return;
  array->SetComponent(vtkIdType(j) * nx() + i, 0, value);
  // SetComponent does not mark the array as changed; without this, VTK could go on using a cached
  // range or an old picture.
  array->Modified();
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
    // Integer arrays cannot hold infinity, so they take the largest value of their type, such as
    // 255 for unsigned char.
    const double undefined = array->GetDataType() == VTK_FLOAT || array->GetDataType() == VTK_DOUBLE
                                 ? std::numeric_limits<double>::infinity()
                                 : array->GetDataTypeMax();
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
      array->SetComponent(id, c, undefined);
    array->Modified();
  }
}

double GridData::getBiLinearInterpolatedValue(double x, double y, bool& valid) const
{
  valid = false;
  const vtkSmartPointer<vtkImageData> image = getVtkImageData();
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    return 0.0;
  int nx = 0, ny = 0;
  getDimensions(nx, ny);
  double column = 0.0, row = 0.0;
  x_y_to_col_row(x, y, column, row);
  if (column < 0.0 || row < 0.0 || column > nx - 1 || row > ny - 1)
    return 0.0;
  // Negative positions were refused above, so truncation is the same as rounding down.
  const int c0 = static_cast<int>(column), r0 = static_cast<int>(row);
  // The fractions are the weights of the far nodes. At column 2.25 and row 1, fc is 0.25 and fr is
  // 0, giving 0.75 of node (2, 1) plus 0.25 of node (3, 1).
  const double fc = column - c0, fr = row - r0;
  // A point on the last column or row needs no node beyond it.
  const int c1 = fc > 0.0 ? c0 + 1 : c0, r1 = fr > 0.0 ? r0 + 1 : r0;
  const vtkIdType count = scalars->GetNumberOfTuples();
  const auto node = [&](int c, int r, double& v) {
    const vtkIdType id = static_cast<vtkIdType>(r) * nx + c;
    // Guards against a scalar array shorter than the grid's dimensions imply.
    if (id >= count)
      return false;
    v = scalars->GetComponent(id, 0);
    return !isUndefined(v);
  };
  double v00, v10, v01, v11;
  // A single undefined node refuses the point: an infinite value would swamp the sum however small
  // its weight.
  if (!node(c0, r0, v00) || !node(c1, r0, v10) || !node(c0, r1, v01) || !node(c1, r1, v11))
    return 0.0;
  valid = true;
  return (1 - fr) * ((1 - fc) * v00 + fc * v10) + fr * ((1 - fc) * v01 + fc * v11);
}

namespace {

// Any type other than VTK_DOUBLE becomes float. The fill is needed because AllocateScalars does
// not initialise the values.
vtkSmartPointer<vtkImageData> newImage(double x0, double y0, double dx, double dy, int nx, int ny, int scalarType)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetOrigin(x0, y0, 0.0);
  image->SetSpacing(dx, dy, 1.0);
  image->SetDimensions(nx, ny, 1);
  image->AllocateScalars(scalarType == VTK_DOUBLE ? VTK_DOUBLE : VTK_FLOAT, 1);
  image->GetPointData()->GetScalars()->Fill(0.0);
  return image;
}

} // namespace

GridData::GridData(double x0, double y0, double dx, double dy, int nx, int ny, double angle, int scalarType)
  : RasterData(newImage(x0, y0, dx, dy, nx, ny, scalarType))
{
  setRotationAngleDegrees(angle);
}

void GridData::setAllValues(double value)
{
  if (vtkDataArray* scalars = attribute(QString()))
    scalars->Fill(value);
}

} // namespace Kalvor
