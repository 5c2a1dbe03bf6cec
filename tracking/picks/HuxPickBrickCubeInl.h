#pragma once
// Tracks the inlines of the current brick of a bricked cube (tracking type 0).

#include "HuxPickBrickCube.h"

namespace Kalvor {

class HuxPickBrickCubeInl : public HuxPickBrickCube {
public:
  // Throws DBaseException "Failed to convert %1 to %2" for anything but a bricked cube.
  HuxPickBrickCubeInl(DBaseRef<DBaseObject> cube, std::string sliceInfo)
      : HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube>(cube), std::move(sliceInfo))
  {
  }
  // The same cut from the dip or azimuth brick, with its guiding cube's ranges.
  vtkSmartPointer<vtkImageData> dipSliceFromId(int, int, double, double) override;
  vtkSmartPointer<vtkImageData> aziSliceFromId(int, int, double, double) override;

protected:
  int brickTrackingType() const override { return 0; }
  vtkSmartPointer<vtkImageData> brickSlice(const Brick* brick, const int inlines[3], const int crosslines[3],
                                           const double times[3]) const override;
};

} // namespace Kalvor
