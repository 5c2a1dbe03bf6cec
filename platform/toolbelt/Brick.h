#pragma once
// One loaded brick: its key and its brickSize^3 samples, inline slowest, then
// crossline, then sample. An undefined brick (no data in the file) has no
// samples.

#include "BrickKey.h"
#include "Info3DGrid.h"

#include <cstddef>
#include <vector>

namespace Kalvor {

class Brick {
public:
  BrickKey key;
  int sampleType = Info3DGrid::SAMPLE_FLOAT;
  unsigned int brickSize = 0;
  bool undefined = true;
  std::vector<char> data; // raw samples, sampleType's width each

  std::size_t index(unsigned int s, unsigned int c, unsigned int i) const
  {
    return (static_cast<std::size_t>(i) * brickSize + c) * brickSize + s;
  }
  // The sample at brick-local (sample, crossline, inline), as a float.
  float value(unsigned int s, unsigned int c, unsigned int i) const;
  const float* floats() const { return reinterpret_cast<const float*>(data.data()); }
  const signed char* int8s() const { return reinterpret_cast<const signed char*>(data.data()); }
};

} // namespace Kalvor
