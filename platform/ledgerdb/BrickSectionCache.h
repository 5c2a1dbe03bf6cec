#pragma once
// What a bricked cube's section reads keep between calls for one user that
// moves a section through neighbouring lines (a display): the open reader and
// the bricks of the last brick row read, so that the next line inside the
// same bricks reads nothing again. Holds one brick row in memory; not for
// use from several threads at once.

#include "Brick.h"
#include "BrickKey.h"

#include <QString>

#include <memory>
#include <vector>

namespace Kalvor {

class Streamer3DGridReader;

struct BrickSectionCache {
  QString path;
  std::shared_ptr<Streamer3DGridReader> reader;
  std::vector<BrickKey> keys;
  std::vector<Brick> bricks;
};

} // namespace Kalvor
