// Growing surfaces point by point from seeds on the middle inline.

#include "HuxPickCubeSurf.h"
#include "HuxSurfaceTrackingInputs.h"

#include "HuxHorizonLookup.h"
#include "HuxScopedDatabase.h"

#include "DBaseSeismicCube.h"

#include <algorithm>

namespace Kalvor {

namespace {

// Compared with the counter of stored surfaces, which runs on across the snap modes. Surfaces too
// small to be stored do not count towards it.
constexpr unsigned int MaxGrownSurfaces = 400;

// Finds the horizon holding the point by its lines and time, then moves count entries along it,
// backwards if negative. The count is in points, not line numbers: from index 8 of a 10-point
// horizon, 1 gives the last point and 2 gives null. The result points into the lists, so they must
// stay unchanged while it is in use.
const HuxPoint* stepAlong(const HuxKindLists& lists, int kind, const HuxPoint& p, int count)
{
  const QList<HuxHorizon>& list = lists[std::size_t(kind)];
  int h = 0;
  const int at = lists.index ? (*lists.index)[std::size_t(kind)].find(p.iline(), p.crossline(), p.time(), list, &h)
                             : findPointInHorizons(kind, p.iline(), p.crossline(), p.time(), list, &h, lists.grid);
  if (at < 0)
    return nullptr;
  const int to = at + count;
  if (to < 0 || to >= list[h].size())
    return nullptr;
  return &list[h].points()[to];
}

// A null first point compares as different, so callers can pass the result of a failed step
// directly.
bool samePlace(const HuxPoint* a, const HuxPoint& b)
{
  return a && a->iline() == b.iline() && a->crossline() == b.crossline() && sameHorizonTime(b.time(), a->time());
}

// Confirming paths of a neighbour: one step to an intermediate neighbour,
// then one in the second direction, per direction of the neighbour.
struct Path {
  int first;
  int second;
};
// The base is what the neighbour scores by merely existing, and count says how many paths are
// used; the remaining entries are padding.
struct Confirmation {
  int base;
  int count;
  Path paths[4];
};
// Rows are indexed by direction. Each path adds up to the row's own step: for east, {6, 1} goes
// south and then north-east, which lands one crossline further on the same inline. Axis rows reach
// 1 + 4 and diagonal rows 3 + 2, so the highest score is 5 in either case.
const Confirmation Confirmations[8] = {
    {1, 4, {{6, 1}, {2, 7}, {7, 2}, {1, 6}}}, // east
    {3, 2, {{0, 2}, {2, 0}, {0, 0}, {0, 0}}}, // north-east
    {1, 4, {{4, 1}, {0, 3}, {3, 0}, {1, 4}}}, // north
    {3, 2, {{4, 2}, {2, 4}, {0, 0}, {0, 0}}}, // north-west
    {1, 4, {{6, 3}, {2, 5}, {5, 2}, {3, 6}}}, // west
    {3, 2, {{4, 6}, {6, 4}, {0, 0}, {0, 0}}}, // south-west
    {1, 4, {{4, 7}, {0, 5}, {5, 0}, {7, 4}}}, // south
    {3, 2, {{0, 6}, {6, 0}, {0, 0}, {0, 0}}}, // south-east
};

// Expects x to be the neighbour of p in this direction. A path counts only if it arrives at the
// same lines and time, so one that slips to another event adds nothing. An east neighbour
// confirmed by two of its four paths scores 3.
int score(int direction, const HuxKindLists& lists, const HuxPoint& p, const HuxPoint& x)
{
  const Confirmation& c = Confirmations[direction];
  int s = c.base;
  for (int i = 0; i < c.count; ++i) {
    const HuxPoint* mid = HuxPickCubeSurf::neighbourInDirection(c.paths[i].first, lists, p, 1);
    if (mid && samePlace(HuxPickCubeSurf::neighbourInDirection(c.paths[i].second, lists, *mid, 1), x))
      ++s;
  }
  return s;
}

// Walks length steps, one step, then length steps again; a missing point at any leg makes the
// result false.
bool pathEndsAt(const HuxKindLists& lists, const HuxPoint& from, const int directions[3], int length,
                const HuxPoint& target)
{
  const HuxPoint* at = HuxPickCubeSurf::neighbourInDirection(directions[0], lists, from, length);
  if (at)
    at = HuxPickCubeSurf::neighbourInDirection(directions[1], lists, *at, 1);
  if (at)
    at = HuxPickCubeSurf::neighbourInDirection(directions[2], lists, *at, length);
  return samePlace(at, target);
}

} // namespace

const HuxPoint* HuxPickCubeSurf::nextOnInline(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 0, p, n); }
const HuxPoint* HuxPickCubeSurf::nextOnInlineDiagonal(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 2, p, n); }
const HuxPoint* HuxPickCubeSurf::nextOnCrossline(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 1, p, n); }
const HuxPoint* HuxPickCubeSurf::nextOnCrosslineDiagonal(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 3, p, n); }
const HuxPoint* HuxPickCubeSurf::previousOnInline(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 0, p, -n); }
const HuxPoint* HuxPickCubeSurf::previousOnInlineDiagonal(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 2, p, -n); }
const HuxPoint* HuxPickCubeSurf::previousOnCrossline(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 1, p, -n); }
const HuxPoint* HuxPickCubeSurf::previousOnCrosslineDiagonal(const HuxKindLists& l, const HuxPoint& p, int n) { return stepAlong(l, 3, p, -n); }

const HuxPoint* HuxPickCubeSurf::neighbourInDirection(int direction, const HuxKindLists& lists, const HuxPoint& p,
                                                      int count)
{
  switch (direction) {
  case 0: return nextOnInline(lists, p, count);
  case 1: return nextOnInlineDiagonal(lists, p, count);
  case 2: return nextOnCrossline(lists, p, count);
  case 3: return nextOnCrosslineDiagonal(lists, p, count);
  case 4: return previousOnInline(lists, p, count);
  case 5: return previousOnInlineDiagonal(lists, p, count);
  case 6: return previousOnCrossline(lists, p, count);
  case 7: return previousOnCrosslineDiagonal(lists, p, count);
  default: return nullptr;
  }
}

bool HuxPickCubeSurf::passesUTurnTest(int direction, const HuxKindLists& lists, const HuxPoint& centre,
                                      const HuxPoint& neighbour, int length)
{
  if (length <= 0)
    return true;
  // The outer legs are opposite directions, so an intact path closes on the neighbour. For east
  // and a length of 3, the left path goes 3 north, 1 east and 3 south, and the right one is its
  // mirror image. One of the two is enough.
  const int left[3] = {(direction + 2) % 8, direction, (direction + 6) % 8};
  const int right[3] = {(direction + 6) % 8, direction, (direction + 2) % 8};
  return pathEndsAt(lists, centre, left, length, neighbour) || pathEndsAt(lists, centre, right, length, neighbour);
}

int HuxPickCubeSurf::cellOf(const HuxPoint& p) const
{
  const int* il = inlineRange();
  const int* xl = crosslineRange();
  if (p.iline() < il[0] || p.iline() > il[1] || p.crossline() < xl[0] || p.crossline() > xl[1])
    return -1;
  // Cells count single lines, whatever the step, and carry no time, so a surface takes at most one
  // point per place. With inlines 100 to 199 and crosslines from 1, inline 105 on crossline 3 is
  // cell 2 * 100 + 5 = 205. The size of visited in growSnapMode must follow the same layout.
  return (p.crossline() - xl[0]) * (il[1] - il[0] + 1) + (p.iline() - il[0]);
}

int HuxPickCubeSurf::growStep(const HuxPoint& p, const HuxKindLists& lists, std::vector<unsigned char>& visited,
                              HuxSurface& surface, HuxGrowQueue* queue) const
{
  const int cell = cellOf(p);
  if (cell < 0 || std::size_t(cell) >= visited.size() || visited[std::size_t(cell)])
    return 0;
  // Without a queue the call only measures and leaves no trace. With one, the cell is marked at
  // once; a place may be queued several times, and later entries stop at the test above.
  if (queue)
    visited[std::size_t(cell)] = 1;
  const HuxPoint* neighbours[8];
  int scores[8];
  int confirmed = 0;
  for (int d = 0; d < 8; ++d) {
    neighbours[d] = neighbourInDirection(d, lists, p, 1);
    const bool usable = neighbours[d] && passesUTurnTest(d, lists, p, *neighbours[d], m_criteria.uTurn());
    scores[d] = usable ? score(d, lists, p, *neighbours[d]) : 0;
    confirmed += scores[d] >= m_criteria.minConnectionsP();
  }
  if (!queue)
    return confirmed;
  // Diagonal neighbours count towards the result but are not followed. Prepending makes the queue
  // a stack, so growth goes depth first, and the last direction listed, north, is taken first.
  for (int d : {4, 0, 6, 2})
    if (scores[d] >= m_criteria.minConnectionsP())
      queue->prepend(qMakePair(neighbours[d], scores[d]));
  if (surface.indexOf(p) < 0)
    surface.appendPoint(p);
  return confirmed;
}

namespace {

// The grid inline nearest the middle of the range: (first + last) / 2 need
// not be on the grid, and no horizon lies off it.
int middleInline(const int il[3])
{
  const int step = std::max(1, il[2]);
  // Halving the number of steps keeps the result on the grid: for 10 to 20 in steps of 4 it gives
  // 14, where the plain middle would be 15.
  return il[0] + ((il[1] - il[0]) / step / 2) * step;
}

// The start horizon of a snap mode's seeds on the middle inline (or the first
// inline after it with a horizon of 20 points); j is the inline it ends on.
int seedStart(const QList<HuxHorizon>& inlines, int& j, int step)
{
  for (int i = 0; i < inlines.size(); ++i) {
    if (inlines[i].points().first().iline() != j)
      continue;
    if (inlines[i].size() >= 20)
      return i;
    j += step;
  }
  // With no start found, j keeps the inline reached so far, and the caller's loop runs only if the
  // first horizon lies on it. An empty list gives no round at all.
  return 0;
}

bool keptHasPoint(const std::vector<HuxSurface>& kept, const std::vector<int>& tags, int tag, const HuxPoint& p)
{
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (tags[k] == tag && kept[k].indexOf(p) >= 0)
      return true;
  return false;
}

} // namespace

void HuxPickCubeSurf::growSnapMode(HuxScopedDatabase& db, const HuxKindLists& lists, int snapMode,
                                   unsigned int& counter)
{
  const QList<HuxHorizon>& inlines = lists[0];
  const int* il = inlineRange();
  const int* xl = crosslineRange();
  // Each factor is widened before multiplying, so a large cube does not overflow int.
  const std::size_t cells = std::size_t(il[1] - il[0] + 1) * std::size_t(xl[1] - xl[0] + 1);
  const bool dedupe = m_criteria.deleteDuplicateSurface();
  std::vector<HuxSurface> kept;
  std::vector<int> tags;
  int j = middleInline(il);
  const int start = seedStart(inlines, j, std::max(1, il[2]));
  int tag = 1, previousFirst = -1;
  for (int i = start; i < inlines.size() && inlines[i].points().first().iline() == j; ++i) {
    const HuxHorizon& h = inlines[i];
    const int first = h.points().first().crossline();
    // Tags number consecutive horizons that begin on the same crossline: starts at 10, 10, 10, 25
    // get tags 1, 2, 3, 1. Duplicates are looked for only among kept surfaces with the same tag.
    if (first != previousFirst) {
      tag = 1;
      previousFirst = first;
    }
    HuxSurface surface;
    std::vector<unsigned char> visited(cells, 0);
    QList<QPair<int, int>> scored;
    // Every point is measured against an empty visited grid, so the counts do not depend on the
    // order of the points.
    for (int k = 0; k < h.size(); ++k)
      scored.append(qMakePair(k, growStep(h.points()[k], lists, visited, surface, nullptr)));
    std::sort(scored.begin(), scored.end(),
              [](const QPair<int, int>& a, const QPair<int, int>& b) { return a.second > b.second; });
    const HuxPoint& seed = h.points()[scored.first().first];
    // Tested before growing, to spare the work for a seed that a kept surface already holds.
    // Horizons starting on the first crossline are grown regardless.
    if (dedupe && first != xl[0] && keptHasPoint(kept, tags, tag, seed)) {
      ++tag;
      continue;
    }
    // The seed carries its number of confirmed neighbours, while later entries carry a score, and
    // both meet the same threshold. With a minimum of 4, a seed with 3 confirmed neighbours grows
    // nothing and its surface stays empty.
    HuxGrowQueue queue{qMakePair(&seed, scored.first().second)};
    while (!queue.isEmpty()) {
      const QPair<const HuxPoint*, int> entry = queue.takeFirst();
      if (entry.second >= m_criteria.minConnectionsP())
        growStep(*entry.first, lists, visited, surface, &queue);
    }
    updateMonitor(QStringLiteral("Surface %1 tracked\n").arg(i - start));
    // Surfaces are held back here because later seeds are compared with them; otherwise each one
    // is stored as soon as it is grown.
    if (dedupe) {
      kept.push_back(surface);
      tags.push_back(tag);
    } else {
      saveGrownSurface(db, surface, snapMode, counter);
      if (counter >= MaxGrownSurfaces)
        break;
    }
    ++tag;
  }
  for (HuxSurface& s : kept) {
    saveGrownSurface(db, s, snapMode, counter);
    if (counter >= MaxGrownSurfaces)
      break;
  }
}

void HuxPickCubeSurf::growSurfaces()
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  HuxScopedDatabase db{HuxSeismicObject(object())};
  runReportingDatabaseErrors([&] {
    std::array<QMap<int, QList<HuxHorizon>>, 4> maps;
    if (!openInputs(db, maps))
      return;
    // Declared outside the loop so that surface numbers continue from one snap mode to the next.
    unsigned int counter = 0;
    for (int mode = 1; mode <= 5; ++mode) {
      HuxKindLists lists;
      lists.grid = HuxLineGrid(inlineRange(), crosslineRange());
      for (int kind = 0; kind < 4; ++kind)
        lists[std::size_t(kind)] = maps[std::size_t(kind)].value(mode);
      // Must come after the grid and all four lists are set, because the index is built from them
      // and lookups use it from then on.
      lists.buildIndex();
      growSnapMode(db, lists, mode, counter);
    }
    const QString why = QStringLiteral("No surface was generated: no seed on the middle inline grew into a surface "
                                       "of more than %1 points. Lower \"Delete small surface\" to keep smaller ones.")
                            .arg(m_criteria.delSmall());
    if (const QString none = finishSurfaceOutput(db, outputDataset, why); !none.isEmpty())
      updateMonitor(none);
    db.close();
  });
}

} // namespace Kalvor
