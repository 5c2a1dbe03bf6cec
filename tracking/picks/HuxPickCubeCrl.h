#pragma once
// The pick of a crossline of a regular cube or a bricked cube.

#include "HuxPickCubeLine.h"

namespace Kalvor {

class HuxPickCubeCrl : public HuxPickCubeLine {
public:
  HuxPickCubeCrl(DBaseRef<DBaseObject> object, std::string sliceInfo)
      : HuxPickCubeLine(std::move(object), std::move(sliceInfo), true)
  {
  }

  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;
};

} // namespace Kalvor
