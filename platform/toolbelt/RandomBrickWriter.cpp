/*
 * Collects samples in memory and hands them to the file writer brick by brick at the end. create()
 * opens the file and fixes the numbering, set_voxel() stores a value in each brick that repeats
 * it, and close() passes on the bricks that were touched. A non-null m_writer marks an open cube;
 * without one, set_voxel() and close() do nothing.
 */
#include "RandomBrickWriter.h"

#include "Streamer3DGridWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Kalvor {

namespace {

constexpr float kUndefined = std::numeric_limits<float>::max();

// The bricks along one axis that hold grid index g: its own brick and, near
// a border, the neighbours whose overlap repeats it. Brick p starts at grid
// index p * core - border.
void holders(unsigned int g, const Info3DGrid& grid, unsigned int count, unsigned int& first, unsigned int& last)
{
  // With core 6, border 1 and brickSize 8, index 5 gives lo = -1 and so first = 0, and last = 6 /
  // 6 = 1: brick 1 starts at index 5 and repeats it. Index 7 gives lo = 1 and first = last = 1.
  const long core = grid.core(), border = grid.border, size = grid.brickSize;
  const long lo = g + border - size + 1; // p * core >= lo
  first = static_cast<unsigned int>(lo <= 0 ? 0 : (lo + core - 1) / core);
  last = static_cast<unsigned int>(std::min<long>((g + border) / core, static_cast<long>(count) - 1));
}

} // namespace

RandomBrickWriter::RandomBrickWriter() { resetRange(); }

RandomBrickWriter::~RandomBrickWriter()
{
  try {
    close();
  } catch (...) {
    // A destructor cannot report; callers that care call close() themselves.
  }
}

bool RandomBrickWriter::create(const std::string& path, const SEGYCubeInfo& info)
{
  // A cube still open is discarded here, so close() has to come first if its samples are to be
  // kept.
  abort();
  CreateInputParams params;
  params.filename = path;
  params.name = info.texts.empty() ? std::string() : info.texts.front();
  params.size = info.grid.size;
  params.sampleType = Info3DGrid::SAMPLE_FLOAT;
  params.undefValue = kUndefined;
  params.brickSize = info.grid.brickSize;
  params.border = info.grid.border;
  auto writer = std::make_unique<Streamer3DGridWriter>();
  try {
    writer->create(params);
  } catch (const std::exception&) {
    return false;
  }
  // The writer is taken over only once the file has been made, so a failed create leaves no cube
  // open.
  m_writer = std::move(writer);
  m_index = CubeCoordIndex(info.inlineRange, info.crosslineRange, info.timeRange, info.grid.size);
  m_bricks.assign(m_writer->info().bricks.size(), std::vector<float>());
  m_counts = m_writer->info().brickCount();
  m_held = 0;
  resetRange();
  return true;
}

void RandomBrickWriter::resetRange()
{
  // The range starts inverted, so the first value sets both ends and close() can tell that none
  // was recorded.
  m_range[0] = std::numeric_limits<float>::max();
  m_range[1] = std::numeric_limits<float>::lowest();
}

std::vector<float>& RandomBrickWriter::brick(unsigned int id)
{
  std::vector<float>& b = m_bricks[id];
  // An empty vector means not yet written. The fill gives the samples that are never set their
  // undefined value.
  if (b.empty()) {
    b.assign(m_writer->info().brickSamples(), kUndefined);
    ++m_held;
  }
  return b;
}

void RandomBrickWriter::set_voxel(const CubeCoord& c, double value)
{
  vec<unsigned int, 3> g;
  if (!m_writer || !m_index.index(c, g))
    return;
  const Info3DGrid& grid = m_writer->info();
  const vec<unsigned int, 3>& counts = m_counts;
  unsigned int first[3], last[3];
  for (int a = 0; a < 3; ++a)
    holders(g[a], grid, counts[a], first[a], last[a]);
  const float v = static_cast<float>(value);
  const long core = grid.core(), border = grid.border;
  const std::size_t B = grid.brickSize;
  for (unsigned int pi = first[2]; pi <= last[2]; ++pi)
    for (unsigned int pc = first[1]; pc <= last[1]; ++pc)
      for (unsigned int ps = first[0]; ps <= last[0]; ++ps) {
        // The local index counts from the brick's first sample, overlap included: index 5 in brick
        // 1 of the example above is 5 - (6 - 1) = 0.
        const std::size_t li = g[2] - (pi * core - border), lc = g[1] - (pc * core - border),
                          ls = g[0] - (ps * core - border);
        brick(ps + counts[0] * (pc + counts[1] * pi))[(li * B + lc) * B + ls] = v;
      }
  // The largest float, positive infinity and NaN fail this test; they are stored but stay out of
  // the amplitude range.
  if (v < kUndefined) {
    m_range[0] = std::min(m_range[0], v);
    m_range[1] = std::max(m_range[1], v);
  }
}

void RandomBrickWriter::close()
{
  if (!m_writer)
    return;
  // Taking the writer out first means that if a later step throws, the destructor's close() finds
  // nothing open and does not try again.
  std::unique_ptr<Streamer3DGridWriter> writer = std::move(m_writer);
  if (m_range[0] <= m_range[1])
    writer->set_amplitude_range(m_range[0], m_range[1]);
  Brick out;
  out.sampleType = Info3DGrid::SAMPLE_FLOAT;
  out.brickSize = writer->info().brickSize;
  out.undefined = false;
  for (std::size_t id = 0; id < m_bricks.size(); ++id) {
    if (m_bricks[id].empty())
      continue;
    out.key = BrickKey(0, static_cast<std::uint32_t>(id));
    out.data.resize(m_bricks[id].size() * sizeof(float));
    std::memcpy(out.data.data(), m_bricks[id].data(), out.data.size());
    // Swapping with an empty vector releases the memory at once, so the held bricks shrink as the
    // file is written.
    std::vector<float>().swap(m_bricks[id]);
    writer->set_brick(out);
  }
  m_bricks.clear();
  m_held = 0;
  writer->close();
}

void RandomBrickWriter::abort()
{
  if (m_writer)
    m_writer->abort();
  m_writer.reset();
  m_bricks.clear();
  m_held = 0;
}

} // namespace Kalvor
