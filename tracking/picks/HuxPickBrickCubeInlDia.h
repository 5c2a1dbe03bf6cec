#pragma once
// Tracks the inline diagonals (constant inline - crossline); slice k = 0 .. 2 * core covers those crossing the brick's own span of the current brick of a bricked cube (tracking type 2).

#include "HuxPickBrickCube.h"

namespace Kalvor {

class HuxPickBrickCubeInlDia : public HuxPickBrickCube {
public:
  // Throws DBaseException "Failed to convert %1 to %2" for anything but a bricked cube.
  HuxPickBrickCubeInlDia(DBaseRef<DBaseObject> cube, std::string sliceInfo)
      : HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube>(cube), std::move(sliceInfo))
  {
  }

protected:
  int brickTrackingType() const override { return 2; }
  vtkSmartPointer<vtkImageData> brickSlice(const Brick* brick, const int inlines[3], const int crosslines[3],
                                           const double times[3]) const override;
};

} // namespace Kalvor
