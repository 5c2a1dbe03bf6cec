#pragma once
// The deletion of short horizons across the bricks of one tracking
// direction. Pieces of a horizon in neighbouring bricks are joined where
// they share a position at the same time (within tolerance); a chain of
// pieces is as long as the positions it covers, and a chain shorter than the
// limit goes, as the horizon would on the regular cube.

#include "HuxBrickPiece.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Kalvor {

class HuxBrickShortChains {
public:
  // Brick id -> (slice id, horizon index) of the pieces to delete.
  using Deletions = std::map<int, std::set<std::pair<int, int>>>;

  static Deletions shortChains(const std::vector<HuxBrickPiece>& pieces, int limit, double timeTolerance);
};

} // namespace Kalvor
