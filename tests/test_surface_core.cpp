// Horizon lookups, neighbour stepping and the surface generation core on
// horizons built in memory.

#include "PlaneHorizons.h"

#include "HuxBranchQueue.h"
#include "HuxHorizonLookup.h"
#include "HuxSurface.h"
#include "HuxSurfaceGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Kalvor;

namespace {

HuxHorizon line(std::initializer_list<HuxPoint> points)
{
  HuxHorizon h(2);
  for (const HuxPoint& p : points)
    h.append(p);
  return h;
}

HuxHorizon inlineHorizon(int il, int xl0, int xl1, double t)
{
  HuxHorizon h(2);
  for (int xl = xl0; xl <= xl1; ++xl)
    h.append(HuxPoint(il, xl, t + xl));
  h.points().first().setType(HuxPoint::First);
  h.points().last().setType(HuxPoint::Last);
  return h;
}

HuxLineGrid lineGrid(const PlaneGrid& g) { return HuxLineGrid(g.il, g.xl); }

// Equal steps, unequal steps both ways, and a first line off zero.
std::vector<PlaneGrid> awkwardGrids()
{
  std::vector<PlaneGrid> grids(4);
  grids[1] = PlaneGrid{{1, 39, 2}, {5, 24, 1}};
  grids[2] = PlaneGrid{{10, 29, 1}, {100, 157, 3}};
  grids[3] = PlaneGrid{{3, 60, 3}, {7, 45, 2}};
  return grids;
}

HuxHorizonsByKind byKind(const std::array<QList<HuxHorizon>, 4>& kinds)
{
  HuxHorizonsByKind m;
  for (int k = 0; k < 4; ++k)
    m[k] = kinds[std::size_t(k)];
  return m;
}

} // namespace

TEST(HorizonLookup, BinarySearchesCompareTheKeyOfTheFirstPoint)
{
  QList<HuxHorizon> list;
  for (int il : {3, 5, 8, 13})
    list.append(line({HuxPoint(il, 20 - il, 0.0)}));
  EXPECT_EQ(searchHorizonsByInline(list, 8, 0, 3), 2);
  EXPECT_EQ(searchHorizonsByInline(list, 6, 0, 3), -1);
  EXPECT_EQ(searchHorizonsByInline(list, 3, 1, 3), -1); // outside [lo, hi]
  EXPECT_EQ(searchHorizonsByCrossline(list, 12, 0, 3), -1); // crosslines descend: not a sorted list
  QList<HuxHorizon> diffs, sums, crosslines;
  for (int k : {-4, 0, 7}) {
    diffs.append(line({HuxPoint(10 + k, 10, 0.0)}));
    sums.append(line({HuxPoint(10 + k, 10, 0.0)}));
    crosslines.append(line({HuxPoint(1, 50 + k, 0.0)}));
  }
  EXPECT_EQ(searchHorizonsByLineDifference(diffs, 7, 0, 2), 2);
  EXPECT_EQ(searchHorizonsByLineSum(sums, 20, 0, 2), 1);
  EXPECT_EQ(searchHorizonsByCrossline(crosslines, 46, 0, 2), 0);
}

TEST(HorizonLookup, PointLookupsScanEveryHorizonOfTheKey)
{
  QList<HuxHorizon> list;
  list.append(inlineHorizon(4, 1, 9, 100.0));
  for (double t : {200.0, 300.0, 400.0})
    list.append(inlineHorizon(5, 1, 9, t));
  list.append(inlineHorizon(6, 1, 9, 100.0));
  for (double t : {200.0, 300.0, 400.0}) {
    int h = 0;
    EXPECT_EQ(findPointInInlineHorizons(5, 4, t + 4, list, &h), 3);
    EXPECT_EQ(h, int(t / 100.0) - 1);
  }
  int h = 77;
  EXPECT_EQ(findPointInInlineHorizons(5, 4, 250.0, list, &h), -1);
  EXPECT_EQ(h, 77); // left alone on failure
  EXPECT_EQ(findPointInInlineHorizons(3, 4, 104.0, list, &h), -1); // key below the first
  EXPECT_EQ(findPointInInlineHorizons(4, 4, 104.0, QList<HuxHorizon>(), &h), -1);
  EXPECT_EQ(findPointInInlineHorizons(4, 4, 104.0, list, &h), 3); // key of the first: searched from 0
  EXPECT_EQ(h, 0);
  EXPECT_EQ(findPointInInlineHorizons(4, 4, 104.0 + 1e-6, list, &h), -1);
  EXPECT_EQ(findPointInInlineHorizons(4, 4, 104.0 + 0.9e-6, list, &h), 3);
}

TEST(HorizonLookup, HorizonsEndingBeforeTheTargetAreSkipped)
{
  // Two horizons on inline 7: one ends at crossline 4, the next starts at 6.
  QList<HuxHorizon> list;
  list.append(inlineHorizon(7, 1, 4, 0.0));
  list.append(inlineHorizon(7, 6, 12, 0.0));
  int h = 0;
  EXPECT_EQ(findPointInInlineHorizons(7, 8, 8.0, list, &h), 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(findPointInInlineHorizons(7, 5, 5.0, list, &h), -1);
  // Every kind finds an interior point, also where the steps differ: a
  // diagonal keeps its line indexes' difference, not its line numbers'.
  for (const PlaneGrid& g : awkwardGrids()) {
    auto kinds = planeHorizons(g, 1, [](int, int il, int xl) { return 10.0 * il + xl; });
    const int il = g.il[0] + 8 * g.il[2], xl = g.xl[0] + 12 * g.xl[2];
    for (int kind = 0; kind < 4; ++kind) {
      h = 0;
      const int at = findPointInHorizons(kind, il, xl, 10.0 * il + xl, kinds[std::size_t(kind)], &h, lineGrid(g));
      ASSERT_GE(at, 0) << kind << " steps " << g.il[2] << "/" << g.xl[2];
      const HuxPoint& p = kinds[std::size_t(kind)][h].points()[at];
      EXPECT_EQ(p.iline(), il);
      EXPECT_EQ(p.crossline(), xl);
    }
  }
}

TEST(HorizonLookup, ComparisonsReportSharedPositionsAndTheFirstConflict)
{
  HuxSurface s;
  for (int xl = 1; xl <= 5; ++xl)
    s.appendPoint(HuxPoint(1, xl, 10.0));
  EXPECT_EQ(compareHorizonWithSurface(line({HuxPoint(2, 1, 10.0)}), s), 0);
  EXPECT_EQ(compareHorizonWithSurface(line({HuxPoint(2, 1, 3.0), HuxPoint(1, 3, 10.0)}), s), 1);
  EXPECT_EQ(compareHorizonWithSurface(line({HuxPoint(1, 1, 10.0), HuxPoint(1, 2, 10.0 + 2e-6), HuxPoint(1, 3, 10.0)}), s), 2);
  HuxSurface other;
  other.appendPoint(HuxPoint(1, 4, 10.0));
  other.appendPoint(HuxPoint(1, 5, 11.0));
  EXPECT_EQ(compareSurfaces(other, s), 2);
  EXPECT_EQ(compareSurfaces(HuxSurface(), s), 0);
}

TEST(SurfaceCore, StepsToTheNeighbouringHorizonOfAnotherKind)
{
  struct Case {
    int from, to, stride;
    int il, xl;         // the start point, in line indexes
    int wantIl, wantXl; // where the step lands, in line indexes; -1 when it does not
  };
  const Case cases[] = {
      {1, 0, 1, 5, 7, 6, 7},    // crossline to the next inline
      {0, 1, 1, 5, 7, 5, 8},    // inline to the next crossline
      {1, 2, 1, 5, 7, 4, 7},    // towards lower inline - crossline: one point back
      {3, 1, 1, 5, 7, 4, 8},    // one point back along the crossline diagonal
      {0, 3, -2, 5, 7, 5, 5},   // backwards by two
      {2, 0, 1, 5, 7, 6, 8},    // along the inline diagonal to the next inline
      {0, 2, 1, 5, 7, 5, 8},    // inline to the next inline diagonal
      {2, 3, 1, 5, 7, -1, -1},  // no step between the diagonal kinds
      {0, 1, 1, 5, 19, -1, -1}, // off the end of the horizon
  };
  for (const PlaneGrid& g : awkwardGrids()) {
    auto m = byKind(planeHorizons(g, 1, [](int, int il, int xl) { return 10.0 * il + xl; }));
    const HuxLineGrid grid = lineGrid(g);
    for (const Case& c : cases) {
      const int il = g.il[0] + c.il * g.il[2], xl = g.xl[0] + c.xl * g.xl[2];
      const std::string where = std::to_string(c.from) + "->" + std::to_string(c.to) + " steps " +
                                std::to_string(g.il[2]) + "/" + std::to_string(g.xl[2]);
      int h = 0;
      const int p = findPointInHorizons(c.from, il, xl, 10.0 * il + xl, m[c.from], &h, grid);
      ASSERT_GE(p, 0) << where;
      int hh = h, pp = p;
      stepToNeighbourHorizon(m, c.from, c.to, c.stride, hh, pp, grid);
      if (c.wantIl < 0) {
        EXPECT_EQ(pp, -1) << where;
        continue;
      }
      ASSERT_GE(pp, 0) << where;
      const HuxPoint& q = m[c.to][hh].points()[pp];
      EXPECT_EQ(q.iline(), g.il[0] + c.wantIl * g.il[2]) << where;
      EXPECT_EQ(q.crossline(), g.xl[0] + c.wantXl * g.xl[2]) << where;
    }
  }
}

TEST(SurfaceCore, SortsBySizeAndRemovesByIndex)
{
  QList<HuxHorizon> list;
  for (int n : {3, 9, 5})
    list.append(inlineHorizon(1, 1, n, 0.0));
  QList<QPair<int, int>> order;
  sortHorizonsBySize(list, order);
  ASSERT_EQ(order.size(), 3);
  EXPECT_EQ(order[0], qMakePair(1, 9));
  EXPECT_EQ(order[2], qMakePair(0, 3));
  removeHorizonsByIndex({0, 2, 7, -1}, list);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].size(), 9);
}

// Equal sizes keep the list's order, also past the lengths where a sort
// switches from insertion to partitioning, and after removals.
TEST(SurfaceCore, EqualSizesSortByIndex)
{
  QList<HuxHorizon> list;
  for (int i = 0; i < 60; ++i)
    list.append(inlineHorizon(1 + i / 7, 1, 1 + (i * 7) % 4, double(i)));
  for (bool removed : {false, true}) {
    if (removed)
      removeHorizonsByIndex({0, 5, 6, 13, 40, 59}, list);
    QList<QPair<int, int>> order;
    sortHorizonsBySize(list, order);
    ASSERT_EQ(order.size(), list.size());
    for (int i = 0; i < order.size(); ++i)
      EXPECT_EQ(order[i].second, list[order[i].first].size());
    for (int i = 1; i < order.size(); ++i) {
      const bool inOrder = order[i - 1].second > order[i].second ||
                           (order[i - 1].second == order[i].second && order[i - 1].first < order[i].first);
      EXPECT_TRUE(inOrder) << "at " << i << ", after removal " << removed;
    }
  }
  // Removal keeps the order of the horizons left: their first times are their original numbers.
  for (int i = 1; i < list.size(); ++i)
    EXPECT_LT(list[i - 1].points().first().time(), list[i].points().first().time());
}

// The queue of side branches against a plain list that searches and erases:
// horizons taken out at the front, in the middle and at the back, queued
// again after leaving, queued twice, taken out when not queued.
TEST(SurfaceCore, BranchQueueKeepsTheOrderOfAPlainList)
{
  std::mt19937 random(11);
  HuxBranchQueue queue;
  std::vector<int> plain;
  for (int step = 0; step < 20000; ++step) {
    const int h = int(random() % 12);
    const unsigned op = random() % 10;
    if (op < 5) {
      queue.enqueue(h);
      if (std::find(plain.begin(), plain.end(), h) == plain.end())
        plain.push_back(h);
    } else if (op < 7 && !plain.empty()) {
      const int front = plain.front();
      ASSERT_EQ(queue.first(), front) << "step " << step;
      queue.remove(front);
      plain.erase(plain.begin());
    } else if (op < 9) {
      queue.remove(h);
      const auto it = std::find(plain.begin(), plain.end(), h);
      if (it != plain.end())
        plain.erase(it);
    } else if (step % 7 == 0) {
      queue.clear();
      plain.clear();
    }
    ASSERT_EQ(queue.isEmpty(), plain.empty()) << "step " << step;
    if (!plain.empty()) {
      ASSERT_EQ(queue.first(), plain.front()) << "step " << step;
    }
    for (int k = 0; k < 12; ++k)
      ASSERT_EQ(queue.contains(k), std::find(plain.begin(), plain.end(), k) != plain.end()) << "step " << step;
  }
}

TEST(SurfaceCore, ConnectionsOfInlineHorizonsAlone)
{
  // Only inline horizons: interior points have one connection, end points on
  // the crossline borders one, corner points two more per diagonal kind;
  // end points inside the range none.
  HuxHorizonsByKind m;
  m[0].append(inlineHorizon(1, 1, 12, 0.0));
  m[0].append(inlineHorizon(3, 3, 10, 0.0));
  HuxSurfGenCriteria c;
  c.minConnectionsPoint = 1;
  c.minConnectionsHorizon = 1;
  const int il[3] = {1, 5, 1}, xl[3] = {1, 12, 1};
  std::vector<HuxSurface> out;
  unsigned counter = 0;
  generateSurfacesFromHorizons(m, c, il, xl, 1, 2, out, counter);
  ASSERT_EQ(out.size(), 1u); // the second horizon keeps 6 points: too few
  const HuxSurface& s = out[0];
  ASSERT_EQ(s.pointCount(), 12);
  EXPECT_EQ(s.points()[0].connections(), 3);
  EXPECT_EQ(s.points()[5].connections(), 1);
  EXPECT_EQ(s.points()[11].connections(), 3);
  EXPECT_EQ(QString::fromStdString(s.name()), QStringLiteral("surface0"));
  EXPECT_TRUE(m[0].isEmpty()); // every cycle removes its seed
  // With two connections needed, nothing of a lone horizon is kept.
  m.clear();
  m[0].append(inlineHorizon(2, 1, 12, 0.0));
  c.minConnectionsPoint = 2;
  generateSurfacesFromHorizons(m, c, il, xl, 1, 2, out, counter);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(m[0].isEmpty());
}

TEST(SurfaceCore, SurfacesOfNinePointsAreDroppedAndTenKept)
{
  for (int n : {9, 10}) {
    HuxHorizonsByKind m;
    m[0].append(inlineHorizon(1, 1, n, 0.0));
    HuxSurfGenCriteria c;
    c.minConnectionsPoint = 1;
    const int il[3] = {1, 5, 1}, xl[3] = {1, n, 1};
    std::vector<HuxSurface> out;
    unsigned counter = 0;
    generateSurfacesFromHorizons(m, c, il, xl, 1, 2, out, counter);
    EXPECT_EQ(out.size(), n == 10 ? 1u : 0u) << n;
    EXPECT_EQ(counter, n == 10 ? 1u : 0u) << n;
  }
}

TEST(SurfaceCore, PlanesBecomeOneSurfaceEachUpToTheMaximum)
{
  PlaneGrid g;
  g.il[1] = g.xl[1] = 19; // line steps carry into the surfaces' deltas
  g.il[2] = g.xl[2] = 2;
  const auto kinds = planeHorizons(g, 3, [](int s, int il, int xl) { return 100.0 * (s + 1) + 0.3 * il - 0.2 * xl; });
  const int cells = 10 * 10;
  struct Case {
    int maxSurfs;
    std::size_t made;
  };
  for (const Case& k : {Case{20, 3}, Case{1, 1}, Case{0, 0}, Case{-1, 0}}) {
    HuxHorizonsByKind m = byKind(kinds);
    HuxSurfGenCriteria c;
    c.maxSurfaces = k.maxSurfs;
    std::vector<HuxSurface> out;
    unsigned counter = 5;
    generateSurfacesFromHorizons(m, c, g.il, g.xl, 1, 2, out, counter);
    ASSERT_EQ(out.size(), k.made) << k.maxSurfs;
    EXPECT_EQ(counter, 5u + k.made);
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].pointCount(), cells);
      EXPECT_EQ(QString::fromStdString(out[i].name()), QStringLiteral("surface%1").arg(5 + i));
      EXPECT_EQ(out[i].deltaInline, 2);
      EXPECT_EQ(out[i].deltaCrossline, 2);
      EXPECT_EQ(out[i].snapMode, 2);
    }
  }
}

// The limit counts the surfaces a driver keeps (more points than the
// delete-small count): 21 small patches on the first three inlines, whose
// inline horizons are longer than the reflector's and so seed the first
// cycles, must not use up a limit of 20 before the reflector is made.
TEST(SurfaceCore, TheLimitCountsOnlySurfacesLargerThanTheDeleteSmallCount)
{
  PlaneGrid g;
  g.il[1] = g.xl[1] = 40;
  constexpr int Patches = 21;
  const auto time = [](int s, int il, int xl) {
    if (s < Patches)
      return il <= 3 ? 100.0 + 10.0 * s + 0.5 * xl : std::nan("");
    return il > 3 && xl <= 25 ? 400.0 + 0.3 * il - 0.2 * xl : std::nan("");
  };
  const auto kinds = planeHorizons(g, Patches + 1, time);
  struct Case {
    int deleteSmall;
    bool reflectorMade;
  };
  // Without a delete-small count every patch is kept and counts.
  for (const Case& k : {Case{200, true}, Case{0, false}}) {
    HuxHorizonsByKind m = byKind(kinds);
    HuxSurfGenCriteria c;
    c.maxSurfaces = 20;
    c.deleteSmall = k.deleteSmall;
    std::vector<HuxSurface> out;
    unsigned counter = 0;
    generateSurfacesFromHorizons(m, c, g.il, g.xl, 1, 2, out, counter);
    int kept = 0, onReflector = 0;
    for (const HuxSurface& s : out) {
      kept += s.pointCount() > k.deleteSmall;
      int on = 0;
      for (const HuxPoint& p : s.points())
        on += std::fabs(p.time() - time(Patches, p.iline(), p.crossline())) < 1e-6;
      onReflector = std::max(onReflector, on);
    }
    EXPECT_EQ(kept, k.reflectorMade ? 1 : 20) << k.deleteSmall;
    EXPECT_EQ(onReflector, k.reflectorMade ? 37 * 25 : 0) << k.deleteSmall;
  }
}

TEST(SurfaceCore, TemporarySurfacesAreNamedAfterTheCounterBeforeTheMergedOne)
{
  PlaneGrid g;
  HuxHorizonsByKind m = byKind(planeHorizons(g, 1, [](int, int il, int xl) { return 50.0 + il + xl; }));
  HuxSurfGenCriteria c;
  c.storeTemporarySurfaces = true;
  c.maxSurfaces = 1;
  std::vector<HuxSurface> out;
  unsigned counter = 3;
  generateSurfacesFromHorizons(m, c, g.il, g.xl, 1, 2, out, counter);
  QStringList names;
  for (const HuxSurface& s : out)
    names << QString::fromStdString(s.name());
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.first(), QStringLiteral("isurface3"));
  EXPECT_EQ(names.last(), QStringLiteral("surface3"));
  for (int i = 0; i + 1 < names.size(); ++i)
    EXPECT_TRUE(names[i].endsWith(QLatin1Char('3')) && !names[i].startsWith(QLatin1String("surface"))) << names[i].toStdString();
}

TEST(SurfaceCore, ABrokenPlaneGivesOneSurfacePerSide)
{
  // Surface 0 jumps by 40 ms across inline 10.5: horizons along crosslines
  // and diagonals break there.
  PlaneGrid g;
  auto time = [](int, int il, int xl) { return 200.0 + xl + (il > 10 ? 40.0 : 0.0); };
  auto kinds = planeHorizons(g, 1, time);
  // Break the crossing horizons at the jump.
  for (int k = 1; k < 4; ++k) {
    QList<HuxHorizon> split;
    for (const HuxHorizon& h : kinds[std::size_t(k)]) {
      HuxHorizon part(h.snapMode());
      for (const HuxPoint& p : h.points()) {
        if (part.size() > 0 && (part.points().last().iline() > 10) != (p.iline() > 10)) {
          split.append(part);
          part = HuxHorizon(h.snapMode());
        }
        part.append(p);
      }
      split.append(part);
    }
    kinds[std::size_t(k)] = split;
  }
  HuxHorizonsByKind m = byKind(kinds);
  HuxSurfGenCriteria c;
  std::vector<HuxSurface> out;
  unsigned counter = 0;
  generateSurfacesFromHorizons(m, c, g.il, g.xl, 1, 2, out, counter);
  ASSERT_EQ(out.size(), 2u);
  for (const HuxSurface& s : out) {
    EXPECT_EQ(s.pointCount(), 200);
    int high = 0;
    for (const HuxPoint& p : s.points())
      high += p.iline() > 10;
    EXPECT_TRUE(high == 0 || high == 200);
  }
}

TEST(SurfaceCore, ConflictingPointsJoinWithinDeltaTOfTheirNeighboursInScanOrder)
{
  HuxSurface r; // inlines 4 to 6 on crosslines 4 and 6, at 100 ms
  for (int il = 4; il <= 6; ++il)
    for (int xl = 4; xl <= 6; xl += 2)
      r.appendPoint(HuxPoint(il, xl, 100.0));
  HuxSurface t;
  t.appendPoint(HuxPoint(4, 4, 90.0));    // r has the position: r keeps its own
  t.appendPoint(HuxPoint(6, 10, 100.5));  // no neighbour in r: never joins
  t.appendPoint(HuxPoint(5, 5, 101.5));   // neighbours at 100: joins
  t.appendPoint(HuxPoint(6, 8, 102.5));   // only (6, 7) is near, once it has joined
  t.appendPoint(HuxPoint(6, 7, 101.9));   // neighbours (5, 6) and (6, 6): joins
  t.appendPoint(HuxPoint(5, 3, 102.0));   // exactly dT away: stays out
  t.appendPoint(HuxPoint(6, 9, 100.2));   // 2.3 from (6, 8)
  const int il[3] = {1, 20, 1}, xl[3] = {1, 20, 1};
  mergeConflictingSurface(t, r, il, xl, 2.0);
  auto has = [&r](int a, int b) { return r.findPoint(a, b, true) >= 0; };
  EXPECT_DOUBLE_EQ(r.points()[r.findPoint(4, 4, true)].time(), 100.0);
  EXPECT_TRUE(has(5, 5));
  EXPECT_TRUE(has(6, 7));
  EXPECT_TRUE(has(6, 8)); // taken after (6, 7) as a scan takes it, not in t's order
  EXPECT_FALSE(has(5, 3));
  EXPECT_FALSE(has(6, 9));
  EXPECT_FALSE(has(6, 10));
  EXPECT_EQ(r.pointCount(), 9);
  // A position off the ranges' lattice never joins.
  HuxSurface off;
  off.appendPoint(HuxPoint(5, 7, 100.0));
  const int evenCrosslines[3] = {2, 20, 2};
  mergeConflictingSurface(off, r, il, evenCrosslines, 2.0);
  EXPECT_EQ(r.pointCount(), 9);
}

TEST(SurfaceCore, ConflictingPointsFindTheirNeighboursOneLineStepAway)
{
  // Inline step 2, crossline step 3: the neighbours of (5, 7) are (3..7, 4..10).
  const int il[3] = {1, 21, 2}, xl[3] = {1, 31, 3};
  HuxSurface r;
  for (int a : {3, 5, 7})
    for (int b : {4, 10})
      r.appendPoint(HuxPoint(a, b, 100.0));
  HuxSurface t;
  t.appendPoint(HuxPoint(5, 7, 101.0));  // joins
  t.appendPoint(HuxPoint(11, 16, 101.0)); // no neighbour in r: stays out
  mergeConflictingSurface(t, r, il, xl, 2.0);
  EXPECT_GE(r.findPoint(5, 7, true), 0);
  EXPECT_LT(r.findPoint(11, 16, true), 0);
}

TEST(SurfaceCore, EveryKindConfirmsThePointsOfAFullPlane)
{
  // Each point of an inline horizon gains 1 of its own and 2 from each other
  // kind: 1 for the crossing point and 1 more because that point is interior
  // or its horizon has to end there (at the border, or in a single-trace
  // corner of a diagonal).
  for (const PlaneGrid& g : awkwardGrids()) {
    HuxHorizonsByKind m = byKind(planeHorizons(g, 1, [](int, int il, int xl) { return 80.0 + 0.2 * il - 0.1 * xl; }));
    HuxSurfGenCriteria c;
    std::vector<HuxSurface> out;
    unsigned counter = 0;
    generateSurfacesFromHorizons(m, c, g.il, g.xl, 1, 2, out, counter);
    ASSERT_EQ(out.size(), 1u) << "steps " << g.il[2] << "/" << g.xl[2];
    ASSERT_EQ(out[0].pointCount(), 400);
    EXPECT_EQ(out[0].deltaInline, g.il[2]);
    EXPECT_EQ(out[0].deltaCrossline, g.xl[2]);
    for (const HuxPoint& p : out[0].points())
      EXPECT_EQ(p.connections(), 7) << p.iline() << " " << p.crossline() << " steps " << g.il[2] << "/" << g.xl[2];
  }
}
