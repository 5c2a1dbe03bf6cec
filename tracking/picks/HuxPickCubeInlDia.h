#pragma once
// The pick of an inline diagonal of a regular cube.

#include "HuxPickCubeDiagonal.h"

namespace Kalvor {

class HuxPickCubeInlDia : public HuxPickCubeDiagonal {
public:
  HuxPickCubeInlDia(DBaseRef<DBaseObject> object, std::string sliceInfo)
      : HuxPickCubeDiagonal(std::move(object), std::move(sliceInfo), false)
  {
  }
};

} // namespace Kalvor
