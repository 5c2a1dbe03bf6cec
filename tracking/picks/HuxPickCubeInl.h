#pragma once
// The pick of an inline of a regular cube or a bricked cube.

#include "HuxPickCubeLine.h"

namespace Kalvor {

class HuxPickCubeInl : public HuxPickCubeLine {
public:
  HuxPickCubeInl(DBaseRef<DBaseObject> object, std::string sliceInfo)
      : HuxPickCubeLine(std::move(object), std::move(sliceInfo), false)
  {
  }

  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;
};

} // namespace Kalvor
