#pragma once
// A regular grid of values in the map plane with the rotation by which it is
// laid out in the world. The grid's nodes stay in its own unrotated frame;
// the rotation travels with its structured points as the field array
// "ROTATION_ANGLE_DEGREES", so a consumer can place it and the node frame is
// never resampled.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

class RasterData {
public:
  virtual ~RasterData() = default;

  void setRotationAngleDegrees(double degrees) { m_rotation = degrees; }
  // The same rotation in radians.
  void setRotationAngle(double radians) { m_rotation = radians * 180.0 / 3.14159265358979323846; }
  // Nodes along x and y (0, 0 for a grid made from null).
  void getDimensions(int& nx, int& ny) const;
  // The fractional column and row of a world point: the point taken into the
  // grid's unrotated frame about its origin, divided by the spacing. A point
  // within a thousandth of a cell of a node (the rounding of stored origins
  // and angles) lands on it, so truncation finds that node.
  void x_y_to_col_row(double x, double y, double& column, double& row) const;
  double getRotationAngleDegrees() const { return m_rotation; }

  // The grid (shared, not copied); null for a grid made from null.
  vtkSmartPointer<vtkImageData> getVtkImageData() const { return m_image; }
  // The grid as structured points sharing its arrays, carrying the rotation;
  // null for a grid made from null.
  vtkSmartPointer<vtkStructuredPoints> getVtkStructuredPoints() const;

protected:
  explicit RasterData(vtkSmartPointer<vtkImageData> image) : m_image(std::move(image)) {}

private:
  vtkSmartPointer<vtkImageData> m_image;
  double m_rotation = 0.0;
};

} // namespace Kalvor
