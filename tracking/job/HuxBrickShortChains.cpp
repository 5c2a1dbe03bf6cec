#include "HuxBrickShortChains.h"

#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace Kalvor {

namespace {

struct Chains {
  std::vector<int> parent;
  int find(int a)
  {
    while (parent[std::size_t(a)] != a)
      a = parent[std::size_t(a)] = parent[std::size_t(parent[std::size_t(a)])];
    return a;
  }
};

} // namespace

HuxBrickShortChains::Deletions HuxBrickShortChains::shortChains(const std::vector<HuxBrickPiece>& pieces, int limit,
                                                                double timeTolerance)
{
  Deletions out;
  const int n = int(pieces.size());
  // (snap mode, inline, crossline) -> (time, piece) of every end point.
  std::map<std::tuple<int, int, int>, std::vector<std::pair<double, int>>> at;
  for (int i = 0; i < n; ++i)
    for (const HuxPoint& p : pieces[std::size_t(i)].ends)
      at[{pieces[std::size_t(i)].snapMode, p.iline(), p.crossline()}].emplace_back(p.time(), i);
  Chains chains;
  chains.parent.resize(std::size_t(n));
  std::iota(chains.parent.begin(), chains.parent.end(), 0);
  for (const auto& entry : at) {
    const auto& here = entry.second;
    for (std::size_t a = 0; a < here.size(); ++a)
      for (std::size_t b = a + 1; b < here.size(); ++b) {
        const int i = here[a].second, j = here[b].second;
        if (pieces[std::size_t(i)].brickId != pieces[std::size_t(j)].brickId &&
            std::fabs(here[a].first - here[b].first) <= timeTolerance)
          chains.parent[std::size_t(chains.find(i))] = chains.find(j);
      }
  }
  // A chain with a piece of the limit's length is long enough; one of short
  // pieces only (listed with all their points) covers the positions of its
  // pieces together: bricks share lines, and layers samples, so pieces of
  // one horizon may repeat positions.
  std::map<int, bool> longEnough;
  std::map<int, std::set<std::pair<int, int>>> covered;
  for (int i = 0; i < n; ++i) {
    const int root = chains.find(i);
    const HuxBrickPiece& piece = pieces[std::size_t(i)];
    if (piece.size >= limit)
      longEnough[root] = true;
    else
      for (const HuxPoint& p : piece.ends)
        covered[root].insert({p.iline(), p.crossline()});
  }
  for (int i = 0; i < n; ++i) {
    const int root = chains.find(i);
    if (!longEnough[root] && int(covered[root].size()) < limit)
      out[pieces[std::size_t(i)].brickId].insert({pieces[std::size_t(i)].sliceId, pieces[std::size_t(i)].horizon});
  }
  return out;
}

} // namespace Kalvor
