/*
 * Looks a point up in a list of horizons sorted by line key. A binary search over the horizons'
 * first points lands on one with the target's key, a scan in both directions from there covers its
 * neighbours of the same key, and a second binary search finds the position within a horizon. The
 * public lookups only pick a kind, a grid and a view of the list for this shared search. The
 * surface comparisons are separate and use the surface's own position index.
 */
#include "HuxHorizonLookup.h"

#include "HuxSurface.h"

#include <algorithm>
#include <functional>

namespace Kalvor {

namespace {

int lineKey(int kind, const HuxPoint& p, const HuxLineGrid& grid)
{
  return horizonLineKey(kind, p.iline(), p.crossline(), grid);
}

// The list as the lookups see it: every horizon, or those a view selects.
struct WholeList {
  const QList<HuxHorizon>& list;
  int size() const { return list.size(); }
  const HuxHorizon& operator[](int i) const { return list[i]; }
};
// Presents horizons at(0) to at(count - 1) as a list of its own, so a result is a position in the
// selection, not in the whole list. It holds references only, and the indices must keep the key
// order or the binary search goes astray.
struct SelectedHorizons {
  const QList<HuxHorizon>& list;
  int count;
  const std::function<int(int)>& at;
  int size() const { return count; }
  const HuxHorizon& operator[](int i) const { return list[at(i)]; }
};

// With several horizons of one key, this returns whichever the halving meets first, not the
// lowest: keys 3, 5, 5, 5, 8 searched for 5 over 0 to 4 give 2. Horizons it probes must have a
// point; hi below lo gives -1.
template <typename List>
int searchByKey(int kind, const List& horizons, int key, int lo, int hi, const HuxLineGrid& grid)
{
  while (hi >= lo) {
    const int mid = lo + (hi - lo) / 2;
    const int midKey = lineKey(kind, horizons[mid].points().first(), grid);
    if (key < midKey)
      hi = mid - 1;
    else if (key > midKey)
      lo = mid + 1;
    else
      return mid;
  }
  return -1;
}

// Whether the last point of a horizon lies before the target along the line.
bool endsBefore(int kind, const HuxPoint& last, int a, int b)
{
  switch (kind) {
  case 0:
    return last.crossline() < b;
  case 1:
    return last.iline() < a;
  case 2:
    return last.iline() < a || last.crossline() < b;
  default:
    // Along this diagonal the crossline falls as the inline rises: with unit steps, a horizon
    // ending at (11, 19) stops short of (12, 18) because 19 > 18.
    return last.iline() < a || last.crossline() > b;
  }
}

// Position of a point along a horizon of the kind whose key the target shares:
// one coordinate fixes it.
int alongLine(int kind, const HuxPoint& p) { return kind == 0 ? p.crossline() : p.iline(); }

// The walk from the first point to the first point past the target, done as
// a binary search: a horizon's points run along its line, one per position.
int findOnHorizon(int kind, const HuxHorizon& horizon, int a, int b, double t)
{
  const HuxPointList& pts = horizon.points();
  const int target = kind == 0 ? b : a;
  auto it = std::lower_bound(pts.begin(), pts.end(), target,
                             [kind](const HuxPoint& p, int value) { return alongLine(kind, p) < value; });
  // Both line numbers are compared although the key matched, because with a step above 1 several
  // line numbers share one index. A differing time moves on to the next point at the same
  // position.
  for (; it != pts.end() && alongLine(kind, *it) == target; ++it)
    if (it->iline() == a && it->crossline() == b && sameHorizonTime(t, it->time()))
      return int(it - pts.begin());
  return -1;
}

// One step of a scan: -2 stops the scan, -1 goes on, otherwise the point index.
int scanHorizon(int kind, const HuxHorizon& horizon, int key, int a, int b, double t, const HuxLineGrid& grid)
{
  if (horizon.size() == 0)
    return -1;
  const HuxPoint& last = horizon.points().last();
  // Horizons of one key stand together, so another key ends the scan in this direction. An empty
  // horizon has no key and is passed over instead.
  if (lineKey(kind, last, grid) != key)
    return -2;
  if (endsBefore(kind, last, a, b))
    return -1;
  return findOnHorizon(kind, horizon, a, b, t);
}

template <typename List>
int findPoint(int kind, int a, int b, double t, const List& horizons, int* horizon, const HuxLineGrid& grid)
{
  if (horizons.size() == 0 || horizons[0].size() == 0)
    return -1;
  const int key = horizonLineKey(kind, a, b, grid);
  const int firstKey = lineKey(kind, horizons[0].points().first(), grid);
  if (key < firstKey)
    return -1;
  int n = 0;
  if (key > firstKey) {
    n = searchByKey(kind, horizons, key, 0, horizons.size() - 1, grid);
    if (n < 0)
      return -1;
  }
  for (int i = n; i < horizons.size(); ++i) {
    const int found = scanHorizon(kind, horizons[i], key, a, b, t, grid);
    if (found == -2)
      break;
    if (found >= 0) {
      *horizon = i;
      return found;
    }
  }
  // The search may have landed inside the run of equal keys, so the part before it is scanned too.
  // Where several horizons hold the point, the one reported depends on this order and on where the
  // search landed.
  for (int i = n - 1; i >= 0; --i) {
    const int found = scanHorizon(kind, horizons[i], key, a, b, t, grid);
    if (found == -2)
      break;
    if (found >= 0) {
      *horizon = i;
      return found;
    }
  }
  return -1;
}

int comparePoints(const HuxPointList& points, const HuxSurface& surface)
{
  bool found = false;
  for (const HuxPoint& p : points) {
    const int j = surface.indexOf(p);
    if (j < 0)
      continue;
    found = true;
    // One differing time decides the result at once, whatever agreed before; positions the surface
    // lacks do not count.
    if (!sameHorizonTime(p.time(), surface.points()[j].time()))
      return 2;
  }
  return found ? 1 : 0;
}

} // namespace

bool sameHorizonTime(double a, double b) { return b > a - HorizonTimeTolerance && b < a + HorizonTimeTolerance; }

int horizonLineKey(int kind, int iline, int crossline, const HuxLineGrid& grid)
{
  switch (kind) {
  case 0:
    return iline;
  case 1:
    return crossline;
  case 2:
    return grid.inlineIndex(iline) - grid.crosslineIndex(crossline);
  default:
    return grid.inlineIndex(iline) + grid.crosslineIndex(crossline);
  }
}

int searchHorizonsByInline(const QList<HuxHorizon>& horizons, int key, int lo, int hi)
{
  // Kinds 0 and 1 use the line number itself as key and do not read the grid, so a default one
  // will do.
  return searchByKey(0, WholeList{horizons}, key, lo, hi, HuxLineGrid());
}

int searchHorizonsByCrossline(const QList<HuxHorizon>& horizons, int key, int lo, int hi)
{
  return searchByKey(1, WholeList{horizons}, key, lo, hi, HuxLineGrid());
}

int searchHorizonsByLineDifference(const QList<HuxHorizon>& horizons, int key, int lo, int hi,
                                   const HuxLineGrid& grid)
{
  return searchByKey(2, WholeList{horizons}, key, lo, hi, grid);
}

int searchHorizonsByLineSum(const QList<HuxHorizon>& horizons, int key, int lo, int hi, const HuxLineGrid& grid)
{
  return searchByKey(3, WholeList{horizons}, key, lo, hi, grid);
}

int findPointInInlineHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                              int* horizon)
{
  return findPoint(0, iline, crossline, time, WholeList{horizons}, horizon, HuxLineGrid());
}

int findPointInCrosslineHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                 int* horizon)
{
  return findPoint(1, iline, crossline, time, WholeList{horizons}, horizon, HuxLineGrid());
}

int findPointInInlineDiagonalHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                      int* horizon, const HuxLineGrid& grid)
{
  return findPoint(2, iline, crossline, time, WholeList{horizons}, horizon, grid);
}

int findPointInCrosslineDiagonalHorizons(int iline, int crossline, double time,
                                         const QList<HuxHorizon>& horizons, int* horizon, const HuxLineGrid& grid)
{
  return findPoint(3, iline, crossline, time, WholeList{horizons}, horizon, grid);
}

int findPointInHorizons(int kind, int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                        int* horizon, const HuxLineGrid& grid)
{
  if (kind < 0 || kind > 3)
    return -1;
  return findPoint(kind, iline, crossline, time, WholeList{horizons}, horizon, grid);
}

int findPointInSelectedHorizons(int kind, int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                int count, const std::function<int(int)>& at, int* horizon, const HuxLineGrid& grid)
{
  if (kind < 0 || kind > 3)
    return -1;
  return findPoint(kind, iline, crossline, time, SelectedHorizons{horizons, count, at}, horizon, grid);
}

int compareHorizonWithSurface(const HuxHorizon& horizon, const HuxSurface& surface)
{
  return comparePoints(horizon.points(), surface);
}

int compareSurfaces(const HuxSurface& first, const HuxSurface& second)
{
  return comparePoints(first.points(), second);
}

} // namespace Kalvor
