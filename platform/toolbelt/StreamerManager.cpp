/*
 * Hands out new slice-by-slice writers, each owned by its caller, through one shared instance
 * built on first use.
 */
#include "StreamerManager.h"

namespace Kalvor {

StreamerManager& StreamerManager::get_instance()
{
  static StreamerManager manager;
  return manager;
}

std::unique_ptr<Streamer3DGridWriterSliceBySlice> StreamerManager::open_3dgrid_writer_slice_by_slice()
{
  return std::make_unique<Streamer3DGridWriterSliceBySlice>();
}

} // namespace Kalvor
