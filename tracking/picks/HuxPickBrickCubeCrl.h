#pragma once
// Tracks the crosslines of the current brick of a bricked cube (tracking type 1).

#include "HuxPickBrickCube.h"

namespace Kalvor {

class HuxPickBrickCubeCrl : public HuxPickBrickCube {
public:
  HuxPickBrickCubeCrl(DBaseRef<DBaseSeismicBrickCube> cube, std::string sliceInfo)
      : HuxPickBrickCube(std::move(cube), std::move(sliceInfo))
  {
  }
  // The same cut from the dip or azimuth brick, with its guiding cube's ranges.
  vtkSmartPointer<vtkImageData> dipSliceFromId(int, int, double, double) override;
  vtkSmartPointer<vtkImageData> aziSliceFromId(int, int, double, double) override;

protected:
  int brickTrackingType() const override { return 1; }
  vtkSmartPointer<vtkImageData> brickSlice(const Brick* brick, const int inlines[3], const int crosslines[3],
                                           const double times[3]) const override;
};

} // namespace Kalvor
