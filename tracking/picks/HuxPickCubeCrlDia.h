#pragma once
// The pick of a crossline diagonal of a regular cube.

#include "HuxPickCubeDiagonal.h"

namespace Kalvor {

class HuxPickCubeCrlDia : public HuxPickCubeDiagonal {
public:
  HuxPickCubeCrlDia(DBaseRef<DBaseObject> object, std::string sliceInfo)
      : HuxPickCubeDiagonal(std::move(object), std::move(sliceInfo), true)
  {
  }
};

} // namespace Kalvor
