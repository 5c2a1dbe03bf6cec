#pragma once
// Writes a "cube.kvf" brick file: create() lays out the header, bricks are
// added in any order (set_brick) or cut from a whole grid in memory
// (write_grid), and close() writes the brick index. Bricks never written stay
// undefined.

#include "Brick.h"
#include "CreateInputParams.h"
#include "Streamer3DGridBase.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Kalvor {

class Streamer3DGridWriter : public Streamer3DGridBase {
public:
  Streamer3DGridWriter() = default;
  ~Streamer3DGridWriter() override;
  Streamer3DGridWriter(const Streamer3DGridWriter&) = delete;
  Streamer3DGridWriter& operator=(const Streamer3DGridWriter&) = delete;

  // Throws std::invalid_argument on a bad grid, std::runtime_error when the
  // file cannot be made.
  void create(const CreateInputParams& params);
  // Stores one brick of the file's sample type and brick size; an undefined
  // brick leaves its id absent.
  void set_brick(const Brick& brick);
  // Bricks a whole grid held in memory, samples fastest, then crosslines,
  // then inlines. `liveTraces` (one flag per trace, may be null) marks the
  // traces that exist: a brick owning no live trace is left undefined.
  void write_grid(const float* samples, const char* liveTraces = nullptr);
  void write_grid(const signed char* samples, const char* liveTraces = nullptr);
  // The amplitude range the header gives, for bricks added one by one.
  void set_amplitude_range(float minimum, float maximum);
  // Writes the index; the file is complete only after this.
  void close();
  // Stops without writing the index: the file stays unfinished and no
  // reader opens it.
  void abort();

protected:
  // Grid index of brick-local index l of brick p along an axis; the padding
  // beyond the grid repeats the nearest edge sample.
  unsigned int brickToGrid(unsigned int p, unsigned int l, std::size_t axis) const;
  // Stores a float in the file's sample type; returns the next position.
  char* storeSample(char* at, float value, float int8Scale) const;

private:
  template <typename T>
  void writeGridOf(const T* samples, const char* liveTraces);
  bool ownsLiveTrace(const vec<unsigned int, 3>& pos, const char* liveTraces) const;
  void fail(const std::string& what) const;

  std::string path_;
  std::string name_;
  std::ofstream out_;
  std::vector<std::uint64_t> offsets_;
  bool open_ = false;
};

} // namespace Kalvor
