#pragma once
// Tracks the crossline diagonals (constant inline + crossline); slice k = 0 .. 2 * core covers those crossing the brick's own span of the current brick of a bricked cube (tracking type 3).

#include "HuxPickBrickCube.h"

namespace Kalvor {

class HuxPickBrickCubeCrlDia : public HuxPickBrickCube {
public:
  // Throws DBaseException "Failed to convert %1 to %2" for anything but a bricked cube.
  HuxPickBrickCubeCrlDia(DBaseRef<DBaseObject> cube, std::string sliceInfo)
      : HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube>(cube), std::move(sliceInfo))
  {
  }

protected:
  int brickTrackingType() const override { return 3; }
  vtkSmartPointer<vtkImageData> brickSlice(const Brick* brick, const int inlines[3], const int crosslines[3],
                                           const double times[3]) const override;
};

} // namespace Kalvor
