#pragma once
// Where bricked-cube writers come from: one manager per process.

#include "Streamer3DGridWriterSliceBySlice.h"

#include <memory>

namespace Kalvor {

class StreamerManager {
public:
  static StreamerManager& get_instance();
  // A writer for a new file; its create() lays out the file.
  std::unique_ptr<Streamer3DGridWriterSliceBySlice> open_3dgrid_writer_slice_by_slice();

private:
  StreamerManager() = default;
};

} // namespace Kalvor
