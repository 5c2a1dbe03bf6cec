#pragma once
// A surface or attribute grid held as image data (see RasterData).

#include "RasterData.h"

namespace Kalvor {

class GridData : public RasterData {
public:
  explicit GridData(vtkSmartPointer<vtkImageData> image) : RasterData(std::move(image)) {}

  // The active scalars interpolated between the four nodes around a world
  // point. valid is false outside the grid, without scalars, or when a node
  // that takes part holds an undefined value (above 1.05409e13 or not finite).
  double getBiLinearInterpolatedValue(double x, double y, bool& valid) const;
};

} // namespace Kalvor
