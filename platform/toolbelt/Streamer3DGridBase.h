#pragma once
// Common part of the bricked-cube reader and writer: the grid description and
// the mapping between brick positions and brick ids. Both mappings only read
// the grid, so they are safe from any thread while the reader loads.

#include "BrickKey.h"
#include "Info3DGrid.h"
#include "vec.h"

namespace Kalvor {

class Streamer3DGridBase {
public:
  virtual ~Streamer3DGridBase() = default;

  const Info3DGrid& info() const { return grid_; }
  // Brick id of a position (time, crossline, inline); time runs fastest.
  unsigned int pos2id(const vec<unsigned int, 3>& position, unsigned int level = 0) const;
  // Position (time, crossline, inline) of the brick with key (level, id).
  vec<unsigned int, 3> id2pos(const BrickKey& key) const;

protected:
  Info3DGrid grid_;
};

} // namespace Kalvor
