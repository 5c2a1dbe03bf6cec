/*
 * Cuts a grid into overlapping bricks and writes them to one file behind a header, with an index
 * of their offsets at the end. create() validates the grid and writes a first header, set_brick()
 * appends a brick and notes its offset, and close() adds the index and rewrites the header to
 * point to it. write_grid() builds its bricks from a whole grid and passes them through
 * set_brick(). Samples are stored as floats or scaled to 8 bits by the amplitude range, which
 * close() also puts in the header.
 */
#include "Streamer3DGridWriter.h"

#include "KvfHeader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace Kalvor {

namespace {

// Rounds and clamps to -127..127, so -128 is not produced. With scale 0.5, 100 becomes 50 and 300
// is cut from 150 to 127.
signed char toInt8(float v, float scale)
{
  const float q = std::round(v * scale);
  return static_cast<signed char>(std::max(-127.0f, std::min(127.0f, q)));
}

// Grid index of brick-local index `l` of brick `p`; the padding beyond the
// grid repeats the nearest edge sample so trackers see no artificial step.
unsigned int gridIndex(unsigned int p, unsigned int l, const Info3DGrid& g, std::size_t axis)
{
  // With a core of 62 and a border of 1, sample 0 of brick 0 lies at -1 and becomes 0. Sample 5 of
  // brick 2 lies at 124 - 1 + 5 = 128 and becomes 99 on an axis of 100.
  const long at = static_cast<long>(p) * g.core() - static_cast<long>(g.border) + static_cast<long>(l);
  const long last = static_cast<long>(g.size[axis]) - 1;
  return static_cast<unsigned int>(std::max(0L, std::min(last, at)));
}

// Range of the samples to write and the factor from floats to 8-bit.
void amplitudeOf(const float* s, std::size_t n, float range[2])
{
  // A range other than 0..0 was set by the caller and is kept; otherwise it is taken from the
  // samples, or left at zero when there are none.
  if (range[0] != 0.0f || range[1] != 0.0f)
    return;
  const auto mm = std::minmax_element(s, s + n);
  range[0] = n ? *mm.first : 0.0f;
  range[1] = n ? *mm.second : 0.0f;
}

// Serves the 8-bit grids, as overload resolution prefers the plain float version above. The range
// -127..127 makes the caller's scale 1.
template <typename T>
void amplitudeOf(const T*, std::size_t, float range[2])
{
  if (range[0] == 0.0f && range[1] == 0.0f) {
    range[0] = -127.0f;
    range[1] = 127.0f;
  }
}

// Only float input is scaled for 8-bit storage; 8-bit input is kept as it is, or widened unscaled
// to float. The float's bytes are copied one by one, so the target needs no alignment.
template <typename T>
char* storeSample(char* at, T v, int sampleType, float scale)
{
  if (sampleType == Info3DGrid::SAMPLE_INT8) {
    *reinterpret_cast<signed char*>(at) =
        std::is_same<T, float>::value ? toInt8(static_cast<float>(v), scale) : static_cast<signed char>(v);
    return at + 1;
  }
  const float f = static_cast<float>(v);
  std::copy(reinterpret_cast<const char*>(&f), reinterpret_cast<const char*>(&f) + 4, at);
  return at + 4;
}

} // namespace

Streamer3DGridWriter::~Streamer3DGridWriter()
{
  try {
    if (open_)
      close();
  } catch (...) {
    // A destructor cannot report; callers that care call close() themselves.
  }
}

void Streamer3DGridWriter::fail(const std::string& what) const
{
  throw std::runtime_error("Cannot " + what + " brick file " + path_);
}

void Streamer3DGridWriter::create(const CreateInputParams& params)
{
  grid_ = Info3DGrid();
  grid_.size = params.size;
  grid_.brickSize = params.brickSize;
  grid_.border = params.border;
  grid_.sampleType = params.sampleType;
  grid_.undefValue = params.undefValue;
  grid_.amplitudeRange[0] = params.amplitude[0];
  grid_.amplitudeRange[1] = params.amplitude[1];
  grid_.validate();
  grid_.makeBrickList();
  path_ = params.filename;
  name_ = params.name;
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_)
    fail("create");
  // An offset of 0 means undefined, which the reader relies on; bricks that are not set keep it.
  offsets_.assign(grid_.bricks.size(), 0);
  // This header holds the place for the one close() writes over it, when the index offset and
  // final amplitude range are known.
  KvfHeader header;
  header.grid = grid_;
  header.name = name_;
  header.write(out_);
  if (!out_)
    fail("write");
  // Set last, so the destructor does not try to finish a file whose creation failed.
  open_ = true;
}

void Streamer3DGridWriter::set_brick(const Brick& brick)
{
  if (!open_)
    throw std::logic_error("set_brick before create");
  if (brick.undefined)
    return;
  if (brick.key.second >= offsets_.size() || brick.sampleType != grid_.sampleType ||
      brick.brickSize != grid_.brickSize || brick.data.size() != grid_.brickSamples() * grid_.sampleBytes())
    throw std::invalid_argument("brick does not fit the grid of " + path_);
  // Appending allows bricks in any order. A brick set twice is stored twice, and the index points
  // to the later copy.
  out_.seekp(0, std::ios::end);
  offsets_[brick.key.second] = static_cast<std::uint64_t>(out_.tellp());
  out_.write(brick.data.data(), static_cast<std::streamsize>(brick.data.size()));
  if (!out_)
    fail("write");
}

bool Streamer3DGridWriter::ownsLiveTrace(const vec<unsigned int, 3>& pos, const char* liveTraces) const
{
  if (!liveTraces)
    return true;
  // Looks only at the traces in the brick's core, not its borders: with a core of 62 and 100
  // crosslines, position 1 owns crosslines 62 to 99.
  const unsigned int c = grid_.core();
  const unsigned int xl0 = pos[1] * c, xl1 = std::min(grid_.size[1], xl0 + c);
  const unsigned int il0 = pos[2] * c, il1 = std::min(grid_.size[2], il0 + c);
  for (unsigned int il = il0; il < il1; ++il)
    for (unsigned int xl = xl0; xl < xl1; ++xl)
      if (liveTraces[static_cast<std::size_t>(il) * grid_.size[1] + xl])
        return true;
  return false;
}

template <typename T>
void Streamer3DGridWriter::writeGridOf(const T* samples, const char* liveTraces)
{
  const Info3DGrid& g = grid_;
  const std::size_t ns = g.size[0], nx = g.size[1];
  // The range is written into grid_, which g refers to, so the scale below and the header in
  // close() both see it.
  amplitudeOf(samples, ns * nx * g.size[2], grid_.amplitudeRange);
  const float maxAbs = std::max(std::fabs(g.amplitudeRange[0]), std::fabs(g.amplitudeRange[1]));
  // A range of -200..254 gives 127 / 254 = 0.5; an all-zero range falls back to 1 instead of
  // dividing by zero.
  const float scale = maxAbs > 0.0f ? 127.0f / maxAbs : 1.0f;
  const unsigned int B = g.brickSize;
  Brick brick;
  brick.sampleType = g.sampleType;
  brick.brickSize = B;
  brick.undefined = false;
  brick.data.resize(g.brickSamples() * g.sampleBytes());
  for (const BrickKey& key : g.bricks) {
    const vec<unsigned int, 3> p = id2pos(key);
    if (!ownsLiveTrace(p, liveTraces))
      continue;
    brick.key = key;
    // Samples are laid down with time fastest, then crossline, then inline; `at` moves on with
    // each one.
    char* at = brick.data.data();
    for (unsigned int i = 0; i < B; ++i) {
      const std::size_t gi = gridIndex(p[2], i, g, 2);
      for (unsigned int c = 0; c < B; ++c) {
        const std::size_t gc = gridIndex(p[1], c, g, 1);
        const T* trace = samples + (gi * nx + gc) * ns;
        // A dead trace beside live ones holds the undefined value, not its
        // placeholder samples (8-bit samples cannot hold it).
        const bool dead = liveTraces && !liveTraces[gi * nx + gc] && g.sampleType == Info3DGrid::SAMPLE_FLOAT;
        for (unsigned int s = 0; s < B; ++s)
          at = dead ? Kalvor::storeSample(at, g.undefValue, g.sampleType, scale)
                    : Kalvor::storeSample(at, trace[gridIndex(p[0], s, g, 0)], g.sampleType, scale);
      }
    }
    set_brick(brick);
  }
}

void Streamer3DGridWriter::write_grid(const float* samples, const char* liveTraces)
{
  writeGridOf(samples, liveTraces);
}

void Streamer3DGridWriter::write_grid(const signed char* samples, const char* liveTraces)
{
  writeGridOf(samples, liveTraces);
}

unsigned int Streamer3DGridWriter::brickToGrid(unsigned int p, unsigned int l, std::size_t axis) const
{
  return gridIndex(p, l, grid_, axis);
}

char* Streamer3DGridWriter::storeSample(char* at, float value, float int8Scale) const
{
  return Kalvor::storeSample(at, value, grid_.sampleType, int8Scale);
}

void Streamer3DGridWriter::close()
{
  if (!open_)
    return;
  // Cleared before writing, so a failure below does not make the destructor try again.
  open_ = false;
  out_.seekp(0, std::ios::end);
  KvfHeader header;
  header.grid = grid_;
  header.name = name_;
  header.indexOffset = static_cast<std::uint64_t>(out_.tellp());
  out_.write(reinterpret_cast<const char*>(offsets_.data()),
             static_cast<std::streamsize>(offsets_.size() * sizeof(std::uint64_t)));
  // The new header must take up the same bytes as the first, or it would run into the bricks
  // behind it.
  out_.seekp(0);
  header.write(out_);
  out_.close();
  // Checked after closing, so that errors from the final flush are caught too.
  if (out_.fail())
    fail("finish");
}

// Call it after create(), which resets the range, and before close(), which writes it. Two zeros
// make write_grid() work out the range itself.
void Streamer3DGridWriter::set_amplitude_range(float minimum, float maximum)
{
  grid_.amplitudeRange[0] = minimum;
  grid_.amplitudeRange[1] = maximum;
}

void Streamer3DGridWriter::abort()
{
  if (!open_)
    return;
  // With the flag cleared, the destructor does not write the index either.
  open_ = false;
  out_.close();
}

} // namespace Kalvor
