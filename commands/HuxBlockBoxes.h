#pragma once
// The enlarged boxes of a volume run's blocks from one bricked cube, each
// brick read at most twice. A block reads its own brick and those just before
// and after it in time whole (blocks follow each other along time, so they
// share them: each is kept until the block after it is done); of the other
// neighbouring bricks it needs only a face as thick as the border and the
// margin, along crossline or inline. A brick's faces are taken at its first
// read, kept while a later block needs them and dropped then, so a brick is
// read once for its faces and once for the blocks of its time column.
// Memory: the faces of about two inline layers of bricks (some 7% of a brick
// each for a window of 5) and a few bricks per block of a batch.

#include "BrickCache.h"
#include "HuxVolumeAttributeRun.h"
#include "InputDataRange.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kalvor {

class HuxBlockBoxes {
public:
  // margin: half windows along time, crossline and inline; blocks: the grid
  // whose bricks the blocks are (faces only where the cube's bricks are the
  // same); threads: how many read at once.
  HuxBlockBoxes(const std::string& path, const vec<unsigned int, 3>& margin, const Info3DGrid& blocks,
                std::size_t threads);
  HuxBlockBoxes(const HuxBlockBoxes&) = delete;
  HuxBlockBoxes& operator=(const HuxBlockBoxes&) = delete;

  // Before the blocks [first, end) of the writer's list run: the faces they
  // need of bricks not read yet. Reads on the calling team's threads.
  void prepare(const std::vector<InputDataRange>& blocks, std::size_t first, std::size_t end);
  // A block's extraction box as floats, time fastest; safe from several
  // threads once its batch is prepared.
  void fill(const InputDataRange& block, const HuxBlockExtraction& box, float* out);
  // Once every block up to the brick id `last` is done: drops the faces no
  // later block reads.
  void release(unsigned int last);

private:
  // A face: the core samples of a brick in [lo, hi) (grid positions), time
  // fastest, kept until the block with id lastUser is done.
  struct Face {
    vec<unsigned int, 3> lo, hi;
    unsigned int lastUser = 0;
    std::unique_ptr<float[]> samples; // filled whole from the brick, so never cleared first
  };
  using FaceKey = std::pair<unsigned int, int>; // brick id, 2 * axis + (0 low side, 1 high side)
  // A brick kept whole for the blocks of its time column, until lastUser.
  struct Whole {
    unsigned int lastUser = 0;
    std::shared_ptr<const Brick> brick;
  };

  vec<unsigned int, 3> position(unsigned int id);
  void addFaces(unsigned int id);

  vec<unsigned int, 3> margin_;
  bool useFaces_; // false for other bricks than the blocks' or a margin past the neighbouring ones
  BrickCache cache_;
  std::map<FaceKey, Face> faces_;
  std::map<unsigned int, Whole> whole_;
  std::set<unsigned int> faced_; // bricks whose faces were taken
};

} // namespace Kalvor
