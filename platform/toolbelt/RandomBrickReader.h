#pragma once
// Reads single samples of a bricked cube at host coordinates, loading each
// brick the first time one of its samples is asked for and keeping it: the
// memory grows with the part of the cube that is visited, not the cube.
// Not for several threads at once.

#include "Brick.h"
#include "CubeCoord.h"
#include "CubeCoordIndex.h"

#include <memory>
#include <vector>

namespace Kalvor {

class Streamer3DGridReader;

class RandomBrickReader {
public:
  // The cube's ranges (first, last, step) give its numbering.
  RandomBrickReader(std::shared_ptr<Streamer3DGridReader> reader, const int inlineRange[3],
                    const int crosslineRange[3], const double timeRange[3]);
  ~RandomBrickReader();
  RandomBrickReader(const RandomBrickReader&) = delete;
  RandomBrickReader& operator=(const RandomBrickReader&) = delete;

  // The sample at the coordinate; the file's undefined value inside an
  // undefined brick, the largest float off the grid.
  float get_voxel(const CubeCoord& c);

  std::size_t loadedBricks() const { return m_loaded; }
  // Frees the loaded bricks; they are read again when asked for.
  void release();

private:
  const Brick& brick(unsigned int id);

  std::shared_ptr<Streamer3DGridReader> m_reader;
  CubeCoordIndex m_index;
  std::vector<std::unique_ptr<Brick>> m_bricks; // by brick id
  std::size_t m_loaded = 0;
  unsigned int m_core = 1;
  vec<unsigned int, 3> m_counts;
  // The brick of the last sample asked for: neighbours mostly share it.
  unsigned int m_lastId = ~0u;
  const Brick* m_last = nullptr;
};

} // namespace Kalvor
