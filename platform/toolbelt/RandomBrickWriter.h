#pragma once
// Writes single samples of a new bricked cube at host coordinates, in any
// order. The cube has the grid of the description it is created from, with
// float samples; a sample never written holds the largest float (undefined),
// and a brick none of whose samples was written stays undefined. Bricks are
// kept in memory until close(), so the memory grows with the part of the
// cube that is written. Not for several threads at once.

#include "CubeCoord.h"
#include "CubeCoordIndex.h"
#include "SEGYCubeInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Kalvor {

class Streamer3DGridWriter;

class RandomBrickWriter {
public:
  RandomBrickWriter();
  ~RandomBrickWriter();
  RandomBrickWriter(const RandomBrickWriter&) = delete;
  RandomBrickWriter& operator=(const RandomBrickWriter&) = delete;

  // Makes the file (its name is the description's first text); false when it
  // cannot be made or the grid is not one.
  bool create(const std::string& path, const SEGYCubeInfo& info);
  // Coordinates off the grid are ignored.
  void set_voxel(const CubeCoord& c, double value);
  // Writes the bricks and the index; throws std::runtime_error when the
  // file cannot be finished. The destructor closes an open writer.
  void close();
  // Drops everything written; the unfinished file stays for the caller to remove.
  void abort();

  std::size_t heldBricks() const { return m_held; }

private:
  std::vector<float>& brick(unsigned int id);
  void resetRange();

  std::unique_ptr<Streamer3DGridWriter> m_writer;
  CubeCoordIndex m_index;
  std::vector<std::vector<float>> m_bricks; // by brick id; empty until written
  std::size_t m_held = 0;
  float m_range[2];
  vec<unsigned int, 3> m_counts;
};

} // namespace Kalvor
