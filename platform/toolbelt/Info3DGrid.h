#pragma once
// What a bricked cube's grid looks like: its size in samples, crosslines and
// inlines, the cubic bricks that tile it and how they overlap.
//
// A brick holds brickSize samples along each axis; its outer `border` samples
// on every side repeat its neighbours' samples, so each brick owns
// core() = brickSize - 2 * border samples per axis. Brick p along an axis
// starts (border included) at grid index p * core() - border.

#include "BrickKey.h"
#include "vec.h"

#include <cstddef>
#include <vector>

namespace Kalvor {

class Info3DGrid {
public:
  // Axis order of sizes, brick positions and brick samples.
  enum eDimmensions { DIM_TIME = 0, DIM_CROSSLINE = 1, DIM_INLINE = 2 };
  // Sample types of the brick file.
  enum SampleType { SAMPLE_INT8 = 1, SAMPLE_FLOAT = 9 };

  vec<unsigned int, 3> size;      // samples, crosslines, inlines
  unsigned int brickSize = 64;
  unsigned int border = 2;
  int sampleType = SAMPLE_FLOAT;
  float undefValue = 0.0f;
  float amplitudeRange[2] = {0.0f, 0.0f};
  std::vector<BrickKey> bricks;   // every brick of the grid, in id order

  unsigned int core() const { return brickSize - 2 * border; }
  // Bricks along each axis: ceil(size / core).
  vec<unsigned int, 3> brickCount() const;
  unsigned int sampleBytes() const { return sampleType == SAMPLE_INT8 ? 1u : 4u; }
  std::size_t brickSamples() const
  {
    return static_cast<std::size_t>(brickSize) * brickSize * brickSize;
  }
  // Fills `bricks` with keys (0, 0) .. (0, N - 1).
  void makeBrickList();
  // Throws std::invalid_argument when the sizes cannot form a grid.
  void validate() const;
};

} // namespace Kalvor
