#pragma once
// A surface or attribute grid held as image data (see RasterData).

#include "RasterData.h"

namespace Kalvor {

class GridData : public RasterData {
public:
  explicit GridData(vtkSmartPointer<vtkImageData> image) : RasterData(std::move(image)) {}
};

} // namespace Kalvor
