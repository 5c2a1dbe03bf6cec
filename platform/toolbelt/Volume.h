#pragma once
// The samples of one writer block, time fastest, then crossline, then inline.

#include "InputDataRange.h"

#include <vector>

namespace Kalvor {

struct Volume {
  InputDataRange range;
  std::vector<float> samples;
};

} // namespace Kalvor
