/*
 * Turns a coordinate into a grid index, then into a brick id and a place inside that brick. Bricks
 * stay in m_bricks once loaded, and m_last short-cuts the lookup while successive samples fall in
 * the same one.
 */
#include "RandomBrickReader.h"

#include "Streamer3DGridReader.h"

#include <limits>
#include <stdexcept>

namespace Kalvor {

RandomBrickReader::RandomBrickReader(std::shared_ptr<Streamer3DGridReader> reader, const int inlineRange[3],
                                     const int crosslineRange[3], const double timeRange[3])
    : m_reader(std::move(reader))
{
  if (!m_reader)
    throw std::invalid_argument("RandomBrickReader needs a brick reader");
  m_index = CubeCoordIndex(inlineRange, crosslineRange, timeRange, m_reader->info().size);
  m_bricks.resize(m_reader->info().bricks.size());
  m_core = m_reader->info().core();
  m_counts = m_reader->info().brickCount();
}

RandomBrickReader::~RandomBrickReader() = default;

const Brick& RandomBrickReader::brick(unsigned int id)
{
  std::unique_ptr<Brick>& slot = m_bricks[id];
  if (!slot) {
    slot = std::make_unique<Brick>(m_reader->get_brick(BrickKey(0, id)));
    // The slot holds the brick from here on, so the reader is told to drop its own.
    m_reader->evict_brick(BrickKey(0, id));
    ++m_loaded;
  }
  return *slot;
}

void RandomBrickReader::release()
{
  for (std::unique_ptr<Brick>& b : m_bricks)
    b.reset();
  // m_last points into the bricks just freed, so it and its id must be cleared together.
  m_last = nullptr;
  m_lastId = ~0u;
}

float RandomBrickReader::get_voxel(const CubeCoord& c)
{
  vec<unsigned int, 3> g;
  if (!m_index.index(c, g))
    return std::numeric_limits<float>::max();
  const Info3DGrid& grid = m_reader->info();
  const unsigned int core = m_core;
  // With core 6 and counts 4 and 3, index (7, 13, 6) lies in brick 1 + 4 * (2 + 3 * 1) = 21.
  const unsigned int id = g[0] / core + m_counts[0] * (g[1] / core + m_counts[1] * (g[2] / core));
  if (id != m_lastId) {
    m_last = &brick(id);
    m_lastId = id;
  }
  if (m_last->undefined)
    return grid.undefValue;
  return m_last->value(g[0] % core + grid.border, g[1] % core + grid.border, g[2] % core + grid.border);
}

} // namespace Kalvor
