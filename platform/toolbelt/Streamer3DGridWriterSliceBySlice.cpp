/*
 * Lets a caller compute a cube block by block instead of holding it whole. create() opens the file
 * and lists the box of grid samples behind each brick; set_volume() checks a filled box against
 * that list's rule, spreads it over a full brick by repeating edge samples, and stores it through
 * set_brick(). Blocks may come in any order between create() and close().
 */
#include "Streamer3DGridWriterSliceBySlice.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Kalvor {

void Streamer3DGridWriterSliceBySlice::create(const CreateInputParams& params, std::vector<InputDataRange>& blocks)
{
  Streamer3DGridWriter::create(params);
  blocks.clear();
  blocks.reserve(grid_.bricks.size());
  for (const BrickKey& key : grid_.bricks) {
    const vec<unsigned int, 3> p = id2pos(key);
    InputDataRange r;
    r.key = key;
    for (std::size_t a = 0; a < 3; ++a) {
      // The box is half-open and clamped to the grid. With brick size 64, core 62, border 1 and
      // 100 samples, brick 1 starts at 61 and ends at 100, since its last index, 124, is cut to
      // 99.
      r.start[a] = brickToGrid(p[a], 0, a);
      r.end[a] = brickToGrid(p[a], grid_.brickSize - 1, a) + 1;
    }
    blocks.push_back(r);
  }
}

void Streamer3DGridWriterSliceBySlice::set_volume(const Volume& volume)
{
  const InputDataRange& r = volume.range;
  if (r.key.second >= grid_.bricks.size())
    throw std::invalid_argument("block of no brick of the grid");
  const vec<unsigned int, 3> p = id2pos(r.key);
  const unsigned int B = grid_.brickSize;
  for (std::size_t a = 0; a < 3; ++a)
    if (r.start[a] != brickToGrid(p[a], 0, a) || r.end[a] != brickToGrid(p[a], B - 1, a) + 1)
      throw std::invalid_argument("block does not cover its brick");
  const std::size_t e0 = r.extent(0), e1 = r.extent(1);
  if (volume.samples.size() != e0 * e1 * r.extent(2))
    throw std::invalid_argument("block samples do not fill the block");
  // For 8-bit files the amplitude range must be set before the first block and stay unchanged, or
  // bricks would be scaled differently from each other and from the header.
  const float maxAbs = std::max(std::abs(grid_.amplitudeRange[0]), std::abs(grid_.amplitudeRange[1]));
  const float scale = maxAbs > 0.0f ? 127.0f / maxAbs : 1.0f;
  Brick& brick = brick_;
  brick.key = r.key;
  brick.sampleType = grid_.sampleType;
  brick.brickSize = B;
  brick.undefined = false;
  brick.data.resize(grid_.brickSamples() * grid_.sampleBytes());
  char* at = brick.data.data();
  // Where each brick sample lies along a trace (a face brick repeats the
  // last sample), worked out once per brick, not once per sample.
  std::vector<unsigned int> along(B);
  // For the brick from 61 to 100, the offsets run from 0 to 38 and then stay at 38.
  for (unsigned int s = 0; s < B; ++s)
    along[s] = brickToGrid(p[0], s, 0) - r.start[0];
  const bool floats = grid_.sampleType == Info3DGrid::SAMPLE_FLOAT;
  // Away from the grid's faces a brick's trace is a run of the block's.
  const bool runs = along[B - 1] == along[0] + B - 1;
  for (unsigned int i = 0; i < B; ++i) {
    const std::size_t vi = brickToGrid(p[2], i, 2) - r.start[2];
    for (unsigned int c = 0; c < B; ++c) {
      // The block holds time fastest, then crosslines, then inlines, with its own extents as
      // strides.
      const float* trace = volume.samples.data() + (vi * e1 + (brickToGrid(p[1], c, 1) - r.start[1])) * e0;
      if (!floats) {
        for (unsigned int s = 0; s < B; ++s)
          at = storeSample(at, trace[along[s]], scale);
        continue;
      }
      if (runs)
        std::memcpy(at, trace + along[0], std::size_t(B) * sizeof(float));
      else
        for (unsigned int s = 0; s < B; ++s)
          std::memcpy(at + std::size_t(s) * sizeof(float), trace + along[s], sizeof(float));
      at += std::size_t(B) * sizeof(float);
    }
  }
  set_brick(brick);
}

} // namespace Kalvor
