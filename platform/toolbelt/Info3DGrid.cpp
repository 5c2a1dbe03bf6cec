/*
 * Derives the brick layout from the grid's size, brick size and border, and rejects settings that
 * cannot form one. Brick counts and the key list are computed from the current fields, so the list
 * has to be made again after any of them changes.
 */
#include "Info3DGrid.h"

#include <stdexcept>
#include <string>

namespace Kalvor {

vec<unsigned int, 3> Info3DGrid::brickCount() const
{
  vec<unsigned int, 3> n;
  const unsigned int c = core();
  // Rounds up so that a partly filled last brick counts: 130 samples with a core of 60 give (130 +
  // 59) / 60 = 3.
  for (std::size_t a = 0; a < 3; ++a)
    n[a] = c == 0 ? 0 : (size[a] + c - 1) / c;
  return n;
}

void Info3DGrid::makeBrickList()
{
  const vec<unsigned int, 3> n = brickCount();
  const unsigned int total = n[0] * n[1] * n[2];
  bricks.clear();
  bricks.reserve(total);
  for (unsigned int id = 0; id < total; ++id)
    bricks.emplace_back(0u, id);
}

void Info3DGrid::validate() const
{
  if (brickSize < 2 || brickSize > 1024)
    throw std::invalid_argument("brick size " + std::to_string(brickSize) + " is outside 2..1024");
  // core() subtracts unsigned numbers, so a wider border would wrap to a huge core instead of
  // going negative.
  if (2 * border >= brickSize)
    throw std::invalid_argument("brick border " + std::to_string(border) + " leaves no core in a brick of " +
                                std::to_string(brickSize));
  if (sampleType != SAMPLE_INT8 && sampleType != SAMPLE_FLOAT)
    throw std::invalid_argument("sample type " + std::to_string(sampleType) + " is neither 1 nor 9");
  for (std::size_t a = 0; a < 3; ++a)
    if (size[a] == 0 || size[a] > (1u << 24))
      throw std::invalid_argument("grid axis " + std::to_string(a) + " has size " + std::to_string(size[a]));
}

} // namespace Kalvor
