#pragma once
// A surface or attribute grid held as image data (see RasterData), with its
// node values and its pictures.

#include "RasterData.h"

class vtkLookupTable;

namespace Kalvor {

class ImageData;

class GridData : public RasterData {
public:
  explicit GridData(vtkSmartPointer<vtkImageData> image) : RasterData(std::move(image)) {}
  // A new nx by ny grid at origin (x0, y0) with spacing (dx, dy), laid out at
  // angle degrees, whose scalars are of the VTK scalar type (VTK_FLOAT, 10,
  // or VTK_DOUBLE, 11); every node starts at 0.
  GridData(double x0, double y0, double dx, double dy, int nx, int ny, double angle, int scalarType);

  void setAllValues(double value);

  // The node's value in the named array (the active scalars for an empty
  // name); *defined, when given, says whether it is defined. Outside the
  // grid or without the array the value is undefined.
  double getValue(int i, int j, bool* defined, const QString& name) const;
  // Sets node (i, j) of the active scalars; ignored outside the grid.
  void setValue(int i, int j, double value);
  // Makes the node undefined in every point array.
  void setUndefined(int i, int j);
  // The active scalars interpolated between the four nodes around a world
  // point. valid is false outside the grid, without scalars, or when a node
  // that takes part is undefined.
  double getBiLinearInterpolatedValue(double x, double y, bool& valid) const;

  // The pictures are made by the widget side of the library
  // (toolbelt_widgets, ImageData.h).
  // The named array through the table's colours over the table's range;
  // undefined nodes are transparent.
  ImageData toImage(vtkLookupTable* table, const QString& name) const;
  // Every defined node in one colour (components 0 to 1).
  ImageData toImage(double r, double g, double b, double a) const;
};

} // namespace Kalvor
