// The lookup by trace position against the scan of the horizon lists, and
// the surfaces generated through it against those of the scan, on noisy
// horizons that break, cross and share points, over awkward line grids.

#include "PlaneHorizons.h"

#include "HuxHorizonIndex.h"
#include "HuxHugePageAllocator.h"
#include "HuxHorizonLookup.h"
#include "HuxPickCubeSurf.h"
#include "HuxSurfaceGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace Kalvor;

namespace {

// Where horizons break: at scattered traces; nowhere, so every horizon of a
// kind on lines of one length has the same size; or on one crossline, so
// every inline horizon breaks into the same two sizes.
enum class Holes { Scattered, None, Column };

struct Case {
  const char* name;
  PlaneGrid grid;
  int surfaces;
  int stride;
  Holes holes = Holes::Scattered;
};

// Cubes where a step, a range end or the middle inline is off the easy grid;
// the last ones are full of horizons of equal size, whose order decides
// which seeds a cycle.
const Case Cases[] = {
    {"steps 1", {{1, 24, 1}, {1, 24, 1}}, 6, 1},
    {"steps 2", {{3, 41, 2}, {10, 48, 2}}, 6, 1},
    {"steps 3", {{1, 49, 3}, {2, 50, 3}}, 5, 1},
    {"unequal steps", {{1, 41, 2}, {5, 53, 3}}, 6, 1},
    {"middle inline off grid", {{1, 25, 4}, {1, 21, 1}}, 5, 1},
    {"stride 2", {{1, 33, 1}, {1, 29, 2}}, 5, 2},
    {"stride 2, unequal steps", {{1, 41, 2}, {5, 53, 3}}, 6, 2},
    {"three crosslines", {{1, 40, 1}, {7, 9, 1}}, 6, 1},
    {"two inlines, steps 3", {{4, 7, 3}, {1, 88, 3}}, 5, 1},
    {"equal sizes, steps 1", {{1, 24, 1}, {1, 24, 1}}, 6, 1, Holes::None},
    {"equal sizes, unequal steps", {{1, 41, 2}, {5, 53, 3}}, 6, 1, Holes::None},
    {"two equal sizes per inline, steps 2", {{3, 41, 2}, {10, 48, 2}}, 6, 1, Holes::Column},
    {"two equal sizes per inline, stride 2", {{1, 33, 1}, {1, 29, 2}}, 5, 2, Holes::Column},
};

// Times on a one-sample raster that wander by more than half the spacing of
// the surfaces, so neighbours cross and share points; holes break horizons.
std::array<QList<HuxHorizon>, 4> noisyHorizons(const Case& c)
{
  const int column = c.grid.xl[0] + ((c.grid.xl[1] - c.grid.xl[0]) / c.grid.xl[2] / 3) * c.grid.xl[2];
  return planeHorizons(c.grid, c.surfaces, [&c, column](int s, int il, int xl) {
    const unsigned h = unsigned(il) * 73856093u ^ unsigned(xl) * 19349663u ^ unsigned(s) * 83492791u;
    if ((c.holes == Holes::Scattered && h % 23 == 0) || (c.holes == Holes::Column && xl == column))
      return std::nan("");
    return std::round(100.0 + 10.0 * s + 6.0 * std::sin(0.31 * il + 0.7 * s) * std::cos(0.23 * xl));
  });
}

HuxHorizonsByKind byKind(const std::array<QList<HuxHorizon>, 4>& kinds)
{
  HuxHorizonsByKind m;
  for (int k = 0; k < 4; ++k)
    m[k] = kinds[std::size_t(k)];
  return m;
}

void expectSamePoints(const HuxPointList& a, const HuxPointList& b, const std::string& where)
{
  ASSERT_EQ(a.size(), b.size()) << where;
  for (int i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].iline(), b[i].iline()) << where << " point " << i;
    ASSERT_EQ(a[i].crossline(), b[i].crossline()) << where << " point " << i;
    ASSERT_EQ(a[i].time(), b[i].time()) << where << " point " << i;
    ASSERT_EQ(a[i].connections(), b[i].connections()) << where << " point " << i;
  }
}

} // namespace

// Every point of every list, and positions with no point, at each stage of
// removing horizons in random batches, answer as the scan does.
TEST(HorizonIndex, AnswersAsTheScanWhileHorizonsAreRemoved)
{
  std::mt19937 random(7);
  for (const Case& c : Cases) {
    const auto kinds = noisyHorizons(c);
    const HuxLineGrid grid(c.grid.il, c.grid.xl);
    for (int kind = 0; kind < 4; ++kind) {
      QList<HuxHorizon> list = kinds[std::size_t(kind)];
      const QList<HuxHorizon> all = list;
      std::vector<int> numbers(std::size_t(all.size())); // in all, of the horizons in list
      for (int i = 0; i < all.size(); ++i)
        numbers[std::size_t(i)] = i;
      HuxHorizonIndex index(kind, all, grid);
      int shared = 0;
      std::set<int> previous; // out already: ignored
      while (!list.isEmpty()) {
        for (const HuxHorizon& h : all)
          for (const HuxPoint& p : h.points())
            for (double dt : {0.0, 0.5e-6, 1.0}) {
              int expectedHorizon = -7, horizon = -7;
              const int expected =
                  findPointInHorizons(kind, p.iline(), p.crossline(), p.time() + dt, list, &expectedHorizon, grid);
              const int got = index.find(p.iline(), p.crossline(), p.time() + dt, all, &horizon);
              ASSERT_EQ(got, expected) << c.name << ", kind " << kind << " at " << p.iline() << "/" << p.crossline();
              ASSERT_EQ(horizon, expected < 0 ? -7 : numbers[std::size_t(expectedHorizon)])
                  << c.name << ", kind " << kind;
            }
        for (int off : {-1, 1}) {
          int h = -7;
          ASSERT_EQ(index.find(c.grid.il[0] + off * 1000, c.grid.xl[0], 100.0, all, &h), -1);
          ASSERT_EQ(h, -7);
        }
        std::set<int> gone, goneNumbers;
        const int batch = 1 + int(random() % unsigned(std::max(1, list.size() / 4)));
        for (int i = 0; i < batch; ++i)
          gone.insert(int(random() % unsigned(list.size())));
        for (int i : gone)
          goneNumbers.insert(numbers[std::size_t(i)]);
        const std::set<int> fresh = goneNumbers;
        goneNumbers.insert(previous.begin(), previous.end());
        goneNumbers.insert(all.size() + 3); // outside the list: ignored
        index.remove(goneNumbers);
        previous = fresh;
        removeHorizonsByIndex(gone, list);
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
          numbers.erase(numbers.begin() + *it);
        shared += batch;
        for (int n : fresh)
          ASSERT_FALSE(index.contains(n));
      }
      EXPECT_GT(shared, 0);
    }
  }
}

// Times at one trace spread very unevenly (clustered, huge, infinite, not a
// number, within the tolerance of each other): every query answers as the
// scan does, before and after horizons are removed.
TEST(HorizonIndex, UnevenTimesAtATraceAnswerAsTheScan)
{
  std::vector<double> times = {-1e300, -5.0, 0.0, 1e-7, 3e-7, 5.0, 5.0 + 2e-6, 1e6, 1e300,
                               std::numeric_limits<double>::infinity(), std::nan("")};
  for (int k = 0; k < 40; ++k)
    times.push_back(100.0 + k * 1e-3); // a cluster far from where the spread puts it
  QList<HuxHorizon> list;
  for (double t : times) {
    HuxHorizon h(2);
    h.append(HuxPoint(7, 3, t, 1.0f));
    h.append(HuxPoint(7, 4, t + 1.0, 1.0f));
    h.points().first().setType(HuxPoint::First);
    h.points().last().setType(HuxPoint::Last);
    list.append(h);
  }
  const int il[3] = {7, 7, 1}, xl[3] = {1, 9, 1};
  const HuxLineGrid grid(il, xl);
  const QList<HuxHorizon> all = list;
  std::vector<int> numbers(std::size_t(all.size()));
  for (int i = 0; i < all.size(); ++i)
    numbers[std::size_t(i)] = i;
  HuxHorizonIndex index(0, all, grid);
  std::vector<double> queries = {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e308, -1e308};
  for (double t : times)
    for (double dt : {0.0, 0.6e-6, -0.6e-6, 1.5e-6, -1.5e-6, 0.4e-3, 1.0})
      queries.push_back(t + dt);
  for (std::set<int> gone : {std::set<int>{}, std::set<int>{2, 5, 20, 21, 22}, std::set<int>{0, 1, 3, 30}}) {
    std::set<int> goneNumbers;
    for (int i : gone)
      goneNumbers.insert(numbers[std::size_t(i)]);
    index.remove(goneNumbers);
    removeHorizonsByIndex(gone, list);
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
      numbers.erase(numbers.begin() + *it);
    for (int crossline : {3, 4})
      for (double t : queries) {
        int expectedHorizon = -7, horizon = -7;
        const int expected = findPointInHorizons(0, 7, crossline, t, list, &expectedHorizon, grid);
        ASSERT_EQ(index.find(7, crossline, t, all, &horizon), expected) << "time " << t;
        ASSERT_EQ(horizon, expected < 0 ? -7 : numbers[std::size_t(expectedHorizon)]) << "time " << t;
      }
  }
}

// The surfaces, their names and every point's connection count, and the
// horizons left in the caller's lists, are those of the scanning lookup.
TEST(HorizonIndex, GeneratesTheSurfacesOfTheScan)
{
  for (const Case& c : Cases)
    for (int iterations : {1, 3}) {
      HuxSurfGenCriteria criteria;
      criteria.iterationsPerSurface = iterations;
      criteria.maxSurfaces = 1000;
      HuxHorizonsByKind indexedLists = byKind(noisyHorizons(c));
      HuxHorizonsByKind scannedLists = indexedLists;
      std::vector<HuxSurface> indexed, scanned;
      unsigned indexedCounter = 0, scannedCounter = 0;
      generateSurfacesFromHorizons(indexedLists, criteria, c.grid.il, c.grid.xl, c.stride, 2, indexed,
                                   indexedCounter, true);
      generateSurfacesFromHorizons(scannedLists, criteria, c.grid.il, c.grid.xl, c.stride, 2, scanned,
                                   scannedCounter, false);
      const std::string where = std::string(c.name) + ", iterations " + std::to_string(iterations);
      ASSERT_FALSE(scanned.empty()) << where;
      ASSERT_EQ(indexed.size(), scanned.size()) << where;
      EXPECT_EQ(indexedCounter, scannedCounter) << where;
      for (std::size_t s = 0; s < scanned.size(); ++s) {
        EXPECT_EQ(indexed[s].name(), scanned[s].name()) << where;
        expectSamePoints(indexed[s].points(), scanned[s].points(), where + ", surface " + scanned[s].name());
      }
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(indexedLists[k].size(), scannedLists[k].size()) << where << ", kind " << k;
        for (int h = 0; h < scannedLists[k].size(); ++h)
          expectSamePoints(indexedLists[k][h].points(), scannedLists[k][h].points(), where);
      }
    }
}

// The growing steps along horizons land on the same points with the index
// as by scanning the lists.
TEST(HorizonIndex, GrowingStepsLandWhereTheScanLands)
{
  for (const Case& c : Cases) {
    HuxKindLists scanned(noisyHorizons(c), HuxLineGrid(c.grid.il, c.grid.xl));
    HuxKindLists indexed = scanned;
    indexed.buildIndex();
    for (int kind = 0; kind < 4; ++kind)
      for (const HuxHorizon& h : scanned[std::size_t(kind)])
        for (const HuxPoint& p : h.points())
          for (int direction = 0; direction < 8; ++direction)
            for (int count : {1, 2}) {
              const HuxPoint* a = HuxPickCubeSurf::neighbourInDirection(direction, scanned, p, count);
              const HuxPoint* b = HuxPickCubeSurf::neighbourInDirection(direction, indexed, p, count);
              ASSERT_EQ(a == nullptr, b == nullptr) << c.name << ", direction " << direction;
              if (a) {
                // Each list holds its own copy: compare what the points are.
                ASSERT_EQ(a->iline(), b->iline()) << c.name;
                ASSERT_EQ(a->crossline(), b->crossline()) << c.name;
                ASSERT_EQ(a->time(), b->time()) << c.name;
              }
            }
  }
}

// Arrays on the huge-page allocator, below and above the size that takes
// whole pages, keep an over-aligned element type's alignment and hold what
// is written to every element while they grow.
TEST(HorizonIndex, HugePageArraysAreAlignedAndHoldTheirElements)
{
  struct alignas(32) Wide {
    std::int64_t a, b, c, d;
  };
  for (std::size_t count : {std::size_t(1), std::size_t(3), std::size_t(70000), std::size_t(200001)}) {
    std::vector<Wide, HuxHugePageAllocator<Wide>> v;
    for (std::size_t i = 0; i < count; ++i) {
      v.push_back(Wide{std::int64_t(i), -std::int64_t(i), 3, 4});
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % alignof(Wide), 0u) << count;
    }
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_TRUE(v[i].a == std::int64_t(i) && v[i].b == -std::int64_t(i)) << count << " at " << i;
  }
}
