#pragma once
// What a bricked-cube writer needs to create its file.

#include "vec.h"

#include <string>

namespace Kalvor {

struct CreateInputParams {
  std::string filename;
  std::string name; // kept in the header
  vec<unsigned int, 3> size;       // samples, crosslines, inlines
  int sampleType = 9;              // 1 = 8-bit signed, 9 = 32-bit float
  // Marks samples that hold no value (dead traces, bricks never written); a
  // zero is a value. The host's undefined value, the largest float.
  float undefValue = 3.40282347e38f;
  unsigned int brickSize = 64;
  unsigned int border = 2;
  // Amplitude range (minimum, maximum). Floats written as 8-bit are scaled so
  // that the larger magnitude maps to 127; when both are 0 the writer takes
  // the range from the data.
  float amplitude[2] = {0.0f, 0.0f};
};

} // namespace Kalvor
