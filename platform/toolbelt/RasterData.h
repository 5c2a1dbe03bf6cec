#pragma once
// A regular grid of values in the map plane with the rotation by which it is
// laid out in the world. The grid's nodes stay in its own unrotated frame;
// the rotation travels with its structured points as the field array
// "ROTATION_ANGLE_DEGREES", so a consumer can place it and the node frame is
// never resampled.

#include <QString>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

class vtkDataArray;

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

  // Node counts, spacing and origin in the map plane (0 and 1 for a null grid).
  int nx() const;
  int ny() const;
  void spacing(double& dx, double& dy) const;
  void origin(double& ox, double& oy) const;

  // The named point array, the active scalars for an empty name; null when missing.
  vtkDataArray* attribute(const QString& name) const;
  // Smallest and largest defined value of the named array; false (and both
  // left as they were) when it is missing or has no defined value.
  bool getAttributeMinMax(const QString& name, double& min, double& max) const;
  // The value range of the active scalars, defined values only.
  bool getRange(double& low, double& high) const { return getAttributeMinMax(QString(), low, high); }
  // xmin, xmax, ymin, ymax of the grid's nodes; rotated about the origin by
  // the grid's angle when asked.
  void getGridHorizontalBounds(bool rotated, double out[4]) const;

protected:
  explicit RasterData(vtkSmartPointer<vtkImageData> image) : m_image(std::move(image)) {}

private:
  vtkSmartPointer<vtkImageData> m_image;
  double m_rotation = 0.0;
};

} // namespace Kalvor
