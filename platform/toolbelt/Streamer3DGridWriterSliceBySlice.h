#pragma once
// A brick file written block by block: create() lists the blocks, one per
// brick in brick id order (slices of inlines last), each the brick's box with
// its borders, cut to the grid. set_volume() turns a computed block into its
// brick at once, so the writer holds no more than one brick.

#include "Brick.h"
#include "Streamer3DGridWriter.h"
#include "Volume.h"

#include <vector>

namespace Kalvor {

class Streamer3DGridWriterSliceBySlice : public Streamer3DGridWriter {
public:
  void create(const CreateInputParams& params, std::vector<InputDataRange>& blocks);
  // Throws std::invalid_argument for a block the writer did not list or
  // samples that do not fill it.
  void set_volume(const Volume& volume);

private:
  Brick brick_; // kept from block to block, so no block starts on fresh memory
};

} // namespace Kalvor
