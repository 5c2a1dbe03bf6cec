/*
 * Numbers bricks with time fastest; with counts 4, 3, 2, position (1, 2, 1) becomes 1 + 4 * (2 + 3
 * * 1) = 21, and id2pos divides it back.
 */
#include "Streamer3DGridBase.h"

namespace Kalvor {

unsigned int Streamer3DGridBase::pos2id(const vec<unsigned int, 3>& position, unsigned int /*level*/) const
{
  const vec<unsigned int, 3> n = grid_.brickCount();
  return position[0] + n[0] * (position[1] + n[1] * position[2]);
}

vec<unsigned int, 3> Streamer3DGridBase::id2pos(const BrickKey& key) const
{
  const vec<unsigned int, 3> n = grid_.brickCount();
  const unsigned int id = key.second;
  return vec<unsigned int, 3>(id % n[0], (id / n[0]) % n[1], id / (n[0] * n[1]));
}

} // namespace Kalvor
