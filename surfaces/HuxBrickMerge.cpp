/*
 * Orders brick columns, finds a brick's neighbours and extent, and scores how well the borders of
 * two brick surfaces agree. The functions share no state. sortBorder and countBorderMatches rely
 * on one order, byPosition: borders sorted by it are compared in a single walk, others pair by
 * pair with the same counts.
 */
#include "HuxBrickMerge.h"

#include "Streamer3DGridReader.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

void spiralBrickOrder(const vec<unsigned int, 2>& counts, std::vector<vec<unsigned int, 2>>& out)
{
  out.clear();
  const long a = long(counts[0]), c = long(counts[1]);
  const long ca = a / 2, cc = c / 2;
  long x = 0, y = 0, dx = 0, dy = -1;
  const std::size_t total = std::size_t(a * c);
  // On an oblong grid the walk also crosses cells outside it, which are stepped over but not
  // stored, so the loop counts stored columns and not steps. A count of 0 makes total 0 and leaves
  // out empty.
  while (out.size() < total) {
    if (ca + x >= 0 && ca + x < a && cc + y >= 0 && cc + y < c)
      out.push_back(vec<unsigned int, 2>(unsigned(ca + x), unsigned(cc + y)));
    // Turns the direction by a quarter at each corner of the square. For 3 by 3 columns the centre
    // is (1, 1) and the order starts (1, 1), (2, 1), (2, 2), (1, 2).
    if (x == y || (x < 0 && x == -y) || (x > 0 && x == 1 - y)) {
      const long t = dx;
      dx = -dy;
      dy = t;
    }
    x += dx;
    y += dy;
  }
}

void brickNeighbours(const Streamer3DGridBase& grid, const vec<unsigned int, 3>& position, std::vector<int>& ids)
{
  const vec<unsigned int, 3> counts = grid.info().brickCount();
  for (int di = -1; di <= 1; ++di)
    for (int dc = -1; dc <= 1; ++dc)
      for (int dn = -1; dn <= 1; ++dn) {
        if ((di == 0 && dc == 0 && dn == 0) || (di != 0 && dc != 0 && dn != 0))
          continue;
        // Below 0 wraps round to a large unsigned value and drops out.
        const vec<unsigned int, 3> p(position[0] + unsigned(di), position[1] + unsigned(dc),
                                     position[2] + unsigned(dn));
        if (p[0] < counts[0] && p[1] < counts[1] && p[2] < counts[2])
          ids.push_back(int(grid.pos2id(p, 0)));
      }
}

void brickNeighbours(DBaseRef<DBaseSeismicBrickCube> cube, const vec<unsigned int, 3>& position,
                     std::vector<int>& ids)
{
  const std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  if (reader)
    brickNeighbours(*reader, position, ids);
}

void brickBounds(const vec<unsigned int, 3>& position, int core, const int il[3], const int xl[3],
                 const double t[3], int inlineOut[2], int crosslineOut[2], double timeOut[2])
{
  // With inlines starting at 100 in steps of 2 and a core of 10, inline brick 3 runs from 100 + 2
  // * 3 * 10 = 160 to 180, which is also where brick 4 starts.
  inlineOut[0] = il[0] + il[2] * int(position[2]) * core;
  inlineOut[1] = inlineOut[0] + il[2] * core;
  crosslineOut[0] = xl[0] + xl[2] * int(position[1]) * core;
  crosslineOut[1] = crosslineOut[0] + xl[2] * core;
  timeOut[0] = t[0] + core * double(position[0]) * t[2];
  timeOut[1] = timeOut[0] + core * t[2];
}

namespace {

bool byPosition(const HuxPoint& p, const HuxPoint& q)
{
  return p.iline() != q.iline() ? p.iline() < q.iline() : p.crossline() < q.crossline();
}

void countPair(const HuxPoint& p, const HuxPoint& q, unsigned int& matches, unsigned int& misses)
{
  // Times 10 or more apart count as neither match nor miss, yet the callers still add such a pair
  // to shared.
  const float d = float(std::fabs(p.time() - q.time()));
  if (d < 0.1)
    ++matches;
  else if (d < 10.0)
    ++misses;
}

} // namespace

void countBorderMatches(const HuxBrickBorder& a, const HuxBrickBorder& b, unsigned int& matches,
                        unsigned int& misses, unsigned int* shared)
{
  // Borders in position order (sortBorder) are walked side by side.
  if (std::is_sorted(a.begin(), a.end(), byPosition) && std::is_sorted(b.begin(), b.end(), byPosition)) {
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
      if (byPosition(*i, *j)) {
        ++i;
      } else if (byPosition(*j, *i)) {
        ++j;
      } else {
        auto iEnd = i, jEnd = j;
        // Several points may lie at one position; the two runs are paired in full, so 2 points
        // against 3 give 6 pairs, as in the plain double loop below.
        while (iEnd != a.end() && !byPosition(*i, *iEnd))
          ++iEnd;
        while (jEnd != b.end() && !byPosition(*j, *jEnd))
          ++jEnd;
        for (auto p = i; p != iEnd; ++p)
          for (auto q = j; q != jEnd; ++q) {
            if (shared)
              ++*shared;
            countPair(*p, *q, matches, misses);
          }
        i = iEnd;
        j = jEnd;
      }
    }
    return;
  }
  for (const HuxPoint& p : a)
    for (const HuxPoint& q : b) {
      if (p.iline() != q.iline() || p.crossline() != q.crossline())
        continue;
      if (shared)
        ++*shared;
      countPair(p, q, matches, misses);
    }
}

// Stable, so points at the same position keep their order.
void sortBorder(HuxBrickBorder& border) { std::stable_sort(border.begin(), border.end(), byPosition); }

void removeBoundaryPoints(HuxPointList& points, int iline, int crossline)
{
  // Runs backwards, so a removal shifts only points already looked at.
  for (int k = points.size() - 1; k >= 0; --k)
    if (points[k].iline() == iline || points[k].crossline() == crossline)
      points.removeAt(k);
}

} // namespace Kalvor
