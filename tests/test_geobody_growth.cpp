// The geobody growth: arrival times on the 26-neighbour stencil, ties, stop
// voxels, regions under the threshold, barriers, cancel and the refusals,
// and arrival times on a random cube against a plain Dijkstra.

#include "GeobodyCubeFile.h"
#include "GeobodyFastMarch.h"
#include "RandomBrickWriter.h"
#include "SEGYCubeInfo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>

using namespace Kalvor;

namespace {

constexpr float kUnwritten = std::numeric_limits<float>::max();

struct MarchResult {
  bool complete = false;
  float largest = -1.0f;
  int ni = 0, nj = 0, nk = 0;
  std::vector<float> times; // sub-volume, inline slowest; kUnwritten where nothing was written
  float at(int i, int j, int k) const { return times[(std::size_t(i) * nj + j) * nk + k]; }
  int written() const
  {
    int n = 0;
    for (float t : times)
      n += t != kUnwritten;
    return n;
  }
};

struct March {
  GeobodyTestCube cube;
  int origin[3] = {0, 0, 0}; // sub-volume corner in cube indices
  int dims[3];
  double steps[3] = {1.0, 1.0, 1.0};
  float maximum = 2.0f;
  float threshold = 0.0f;
  std::vector<GeobodyVoxel> seeds, stops;
  GeobodyProgress progress;

  explicit March(const GeobodyTestCube& c) : cube(c), dims{c.ni, c.nj, c.nk} {}

  MarchResult run(const QTemporaryDir& dir) const
  {
    const std::string in = QDir(dir.path()).filePath("in.kvf").toStdString();
    const std::string out = QDir(dir.path()).filePath("out.kvf").toStdString();
    cube.write(in);
    auto reader = cube.reader(in);
    SEGYCubeInfo info = SEGYCubeInfo::fromReader(Streamer3DGridReader(in), cube.inl, cube.crl, cube.time);
    RandomBrickWriter writer;
    EXPECT_TRUE(writer.create(out, info));
    GeobodyGeometry g;
    g.inlineFirst = cube.inl[0] + origin[0] * cube.inl[2];
    g.inlineStep = cube.inl[2];
    g.crosslineFirst = cube.crl[0] + origin[1] * cube.crl[2];
    g.crosslineStep = cube.crl[2];
    g.timeFirst = float(cube.time[0] + origin[2] * cube.time[2]);
    g.timeStep = float(cube.time[2]);
    MarchResult r;
    r.complete = geobodyFastMarch(*reader, maximum, g, seeds, stops, dims, steps, writer, r.largest, threshold,
                                  progress);
    writer.close();
    auto back = cube.reader(out);
    r.ni = dims[0];
    r.nj = dims[1];
    r.nk = dims[2];
    for (int i = 0; i < dims[0]; ++i)
      for (int j = 0; j < dims[1]; ++j)
        for (int k = 0; k < dims[2]; ++k)
          r.times.push_back(back->get_voxel(cube.coord(origin[0] + i, origin[1] + j, origin[2] + k)));
    return r;
  }
};

// Numbering with steps other than 1 and a time axis that does not start at 0.
GeobodyTestCube awkwardCube(int ni, int nj, int nk, float fill)
{
  return GeobodyTestCube(101, 2, 7, 3, 8.0, 4.0, ni, nj, nk, fill);
}

class GeobodyGrowth : public ::testing::Test {
protected:
  QTemporaryDir dir;
};

TEST_F(GeobodyGrowth, FaceEdgeAndCornerNeighboursGetTheirDistanceTimesTheCost)
{
  struct Case {
    double steps[3];
    float face[3], edge, corner;
  };
  const Case cases[] = {
      {{1.0, 1.0, 1.0}, {1.0f, 1.0f, 1.0f}, 1.414f, 1.732f},
      // Unequal interval steps: the distance between voxel centres counts.
      {{2.0, 3.0, 0.5}, {2.0f, 3.0f, 0.5f}, 3.605f, 3.640f},
  };
  for (const Case& c : cases) {
    March m(awkwardCube(5, 5, 5, 2.0f));
    // A sub-volume off the cube's corner.
    m.origin[0] = 1;
    m.origin[1] = 1;
    m.origin[2] = 1;
    m.dims[0] = m.dims[1] = m.dims[2] = 3;
    std::copy(c.steps, c.steps + 3, m.steps);
    m.seeds = {GeobodyVoxel(1, 1, 1)};
    const MarchResult r = m.run(dir);
    EXPECT_TRUE(r.complete);
    EXPECT_FLOAT_EQ(r.at(1, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(r.at(2, 1, 1), c.face[0]);
    EXPECT_FLOAT_EQ(r.at(1, 2, 1), c.face[1]);
    EXPECT_FLOAT_EQ(r.at(1, 1, 0), c.face[2]);
    EXPECT_FLOAT_EQ(r.at(0, 0, 1), c.edge);
    EXPECT_FLOAT_EQ(r.at(2, 2, 2), c.corner);
    EXPECT_EQ(r.written(), 27);
    // The voxels outside the sub-volume are not touched.
    auto back = m.cube.reader(QDir(dir.path()).filePath("out.kvf").toStdString());
    EXPECT_EQ(back->get_voxel(m.cube.coord(0, 0, 0)), kUnwritten);
    EXPECT_EQ(back->get_voxel(m.cube.coord(4, 2, 2)), kUnwritten);
  }
}

TEST_F(GeobodyGrowth, EqualTimesAreAcceptedInAscendingVoxelIndex)
{
  March m(awkwardCube(3, 3, 3, 2.0f));
  m.seeds = {GeobodyVoxel(1, 1, 1)};
  // Two face neighbours, both at 1000: the march ends when the later one is
  // accepted, so of the six face neighbours exactly those up to it are written.
  m.stops = {GeobodyVoxel(1, 1, 2), GeobodyVoxel(1, 0, 1)};
  const MarchResult r = m.run(dir);
  EXPECT_TRUE(r.complete);
  // Face neighbours by index: (0,1,1)=4 (1,0,1)=10 (1,1,0)=12 (1,1,2)=14 (1,2,1)=16 (2,1,1)=22.
  EXPECT_FLOAT_EQ(r.at(0, 1, 1), 1.0f);
  EXPECT_FLOAT_EQ(r.at(1, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(r.at(1, 1, 0), 1.0f);
  EXPECT_FLOAT_EQ(r.at(1, 1, 2), 1.0f);
  EXPECT_EQ(r.at(1, 2, 1), kUnwritten);
  EXPECT_EQ(r.at(2, 1, 1), kUnwritten);
  EXPECT_EQ(r.written(), 5);
}

TEST_F(GeobodyGrowth, EqualTimesFromDifferentVoxelsAreAcceptedInAscendingVoxelIndex)
{
  // On a line of seven, seeds at both ends; the far one is slower. Both k = 5
  // (from the slow seed, directly) and then k = 2 (through k = 1) reach time
  // 2: k = 2 comes first though it arrived later, and as the only stop it
  // ends the march before k = 5.
  March m(awkwardCube(1, 1, 7, 2.0f));
  m.cube.at(0, 0, 6) = 4.0f;
  m.seeds = {GeobodyVoxel(0, 0, 0), GeobodyVoxel(0, 0, 6)};
  m.stops = {GeobodyVoxel(0, 0, 2)};
  const MarchResult r = m.run(dir);
  EXPECT_TRUE(r.complete);
  const float expected[7] = {0.0f, 1.0f, 2.0f, kUnwritten, kUnwritten, kUnwritten, 0.0f};
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(r.at(0, 0, k), expected[k]) << "k = " << k;
}

TEST_F(GeobodyGrowth, StopVoxelsAreWrittenButNotExpanded)
{
  struct Case {
    const char* what;
    std::vector<GeobodyVoxel> stops;
    std::vector<int> written; // k of the voxels written on the line
    bool complete;
  };
  // One line of ten samples, the seed at k = 5.
  const Case cases[] = {
      {"a stop blocks its side; the march ends at the other stop",
       {{0, 0, 7}, {0, 0, 0}},
       {0, 1, 2, 3, 4, 5, 6, 7},
       true},
      {"the last stop ends the march with voxels left in the band", {{0, 0, 6}}, {4, 5, 6}, true},
      {"a seed that is the only stop", {{0, 0, 5}}, {5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    March m(awkwardCube(1, 1, 10, 2.0f));
    m.seeds = {GeobodyVoxel(0, 0, 5)};
    m.stops = c.stops;
    const MarchResult r = m.run(dir);
    EXPECT_EQ(r.complete, c.complete);
    std::vector<int> written;
    for (int k = 0; k < 10; ++k)
      if (r.at(0, 0, k) != kUnwritten)
        written.push_back(k);
    EXPECT_EQ(written, c.written);
  }
}

TEST_F(GeobodyGrowth, TimeDoesNotGrowInsideARegionUnderTheThreshold)
{
  // A slab of low values at k = 3..5 on a line of 10; values under the
  // threshold cost nothing, so the slab and the voxels it reaches share the
  // time of the voxel the front entered it from.
  March m(awkwardCube(1, 1, 10, 2.0f));
  for (int k = 3; k <= 5; ++k)
    m.cube.at(0, 0, k) = 0.5f;
  m.threshold = 1.0f;
  m.seeds = {GeobodyVoxel(0, 0, 1)};
  const MarchResult r = m.run(dir);
  const float expected[10] = {1.0f, 0.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  for (int k = 0; k < 10; ++k)
    EXPECT_FLOAT_EQ(r.at(0, 0, k), expected[k]) << "k = " << k;
}

TEST_F(GeobodyGrowth, UndefinedValuesAreWrittenButStopTheFront)
{
  March m(awkwardCube(1, 1, 6, 2.0f));
  m.cube.at(0, 0, 3) = kUnwritten;
  m.seeds = {GeobodyVoxel(0, 0, 0)};
  const MarchResult r = m.run(dir);
  EXPECT_FLOAT_EQ(r.at(0, 0, 3), 3.0f);
  EXPECT_EQ(r.at(0, 0, 4), kUnwritten);
  EXPECT_EQ(r.written(), 4);
}

TEST_F(GeobodyGrowth, LargestTimeCountsCandidatesThatLost)
{
  // On a line of three the last voxel (2.0) offers its accepted neighbour 3.0.
  March m(awkwardCube(1, 1, 3, 2.0f));
  m.seeds = {GeobodyVoxel(0, 0, 0)};
  const MarchResult r = m.run(dir);
  EXPECT_FLOAT_EQ(r.at(0, 0, 2), 2.0f);
  EXPECT_FLOAT_EQ(r.largest, 3.0f);
}

TEST_F(GeobodyGrowth, NoSeedsWriteNothing)
{
  March m(awkwardCube(3, 3, 3, 2.0f));
  const MarchResult r = m.run(dir);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.largest, 0.0f);
  EXPECT_EQ(r.written(), 0);
}

TEST_F(GeobodyGrowth, ARepeatedSeedIsGrownOnce)
{
  March m(awkwardCube(1, 1, 4, 2.0f));
  m.seeds = {GeobodyVoxel(0, 0, 1), GeobodyVoxel(0, 0, 1)};
  const MarchResult r = m.run(dir);
  const float expected[4] = {1.0f, 0.0f, 1.0f, 2.0f};
  for (int k = 0; k < 4; ++k)
    EXPECT_FLOAT_EQ(r.at(0, 0, k), expected[k]);
}

TEST_F(GeobodyGrowth, CancelEndsTheMarchAtAProgressCheck)
{
  March m(awkwardCube(12, 12, 12, 2.0f));
  m.seeds = {GeobodyVoxel(6, 6, 6)};
  std::vector<std::int64_t> told;
  m.progress = [&told](std::int64_t accepted) {
    told.push_back(accepted);
    return accepted < 1000;
  };
  const MarchResult r = m.run(dir);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(told, (std::vector<std::int64_t>{0, 1000}));
  EXPECT_EQ(r.written(), 1001);
}

TEST_F(GeobodyGrowth, RefusesWhatWouldBeUndefinedOrWrong)
{
  struct Case {
    const char* what;
    float maximum;
    float value;
    double step;
    GeobodyVoxel seed;
    const char* message;
  };
  const Case cases[] = {
      {"time beyond 32 bits", 2.0f, 2.0f, 3.0e6, {0, 0, 0}, "FMM: overflow"},
      {"cost beyond 32 bits", 1.0f, 1.0e12f, 1.0, {0, 0, 0}, "FMM: overflow"},
      {"a maximum amplitude of 0", 0.0f, 0.0f, 1.0, {0, 0, 0}, "must be above 0"},
      {"a seed outside", 2.0f, 2.0f, 1.0, {0, 0, 9}, "outside the sub-volume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    March m(awkwardCube(1, 1, 3, c.value));
    m.maximum = c.maximum;
    m.steps[2] = c.step;
    m.seeds = {c.seed};
    try {
      m.run(dir);
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The arrival times of a textbook Dijkstra: every voxel in one indexed
// binary heap from the start, times lowered in place.
std::vector<std::int64_t> plainDijkstra(const GeobodyTestCube& cube, const std::vector<GeobodyVoxel>& seeds,
                                        const double steps[3], float maximum, float threshold)
{
  const int ni = cube.ni, nj = cube.nj, nk = cube.nk;
  const std::int64_t n = std::int64_t(ni) * nj * nk, inf = std::numeric_limits<std::int64_t>::max();
  std::vector<std::int64_t> time(n, inf);
  std::vector<std::int64_t> heap(n), where(n);
  for (std::int64_t v = 0; v < n; ++v)
    heap[v] = where[v] = v;
  std::int64_t size = n;
  auto less = [&](std::int64_t a, std::int64_t b) { return time[heap[a]] < time[heap[b]]; };
  auto swap = [&](std::int64_t a, std::int64_t b) {
    std::swap(heap[a], heap[b]);
    where[heap[a]] = a;
    where[heap[b]] = b;
  };
  auto up = [&](std::int64_t at) {
    while (at > 0 && less(at, (at - 1) / 2)) {
      swap(at, (at - 1) / 2);
      at = (at - 1) / 2;
    }
  };
  auto down = [&](std::int64_t at) {
    for (;;) {
      std::int64_t best = at;
      for (std::int64_t c = 2 * at + 1; c <= 2 * at + 2; ++c)
        if (c < size && less(c, best))
          best = c;
      if (best == at)
        return;
      swap(at, best);
      at = best;
    }
  };
  for (const GeobodyVoxel& s : seeds) {
    const std::int64_t v = (std::int64_t(s.i) * nj + s.j) * nk + s.k;
    time[v] = 0;
    up(where[v]);
  }
  GeobodyTestCube values = cube;
  while (size > 0 && time[heap[0]] != inf) {
    const std::int64_t u = heap[0];
    swap(0, --size);
    down(0);
    const int i = int(u / (nj * nk)), j = int(u / nk % nj), k = int(u % nk);
    float s = values.at(i, j, k);
    if (threshold > s)
      s = 0.0f;
    const int cost = int(s * 1000.0f / maximum);
    for (int a = std::max(i - 1, 0); a <= std::min(i + 1, ni - 1); ++a)
      for (int b = std::max(j - 1, 0); b <= std::min(j + 1, nj - 1); ++b)
        for (int c = std::max(k - 1, 0); c <= std::min(k + 1, nk - 1); ++c) {
          const std::int64_t v = (std::int64_t(a) * nj + b) * nk + c;
          if (where[v] >= size)
            continue;
          const double w = std::hypot(std::hypot((a - i) * steps[0], (b - j) * steps[1]), (c - k) * steps[2]);
          const std::int64_t t = std::int64_t(w * cost + double(time[u]));
          if (t < time[v]) {
            time[v] = t;
            up(where[v]);
          }
        }
  }
  return time;
}

TEST_F(GeobodyGrowth, ArrivalTimesOnARandomCubeMatchAPlainDijkstra)
{
  // Unequal sizes spanning several bricks, unequal steps, a threshold and
  // three seeds, one of them on the sub-volume's edge.
  GeobodyTestCube cube = awkwardCube(13, 10, 17, 0.0f);
  std::mt19937 random(20240611u);
  for (float& v : cube.values)
    v = float(random() % 5001u) / 1000.0f; // 0 .. 5
  March m(cube);
  m.steps[0] = 1.5;
  m.steps[1] = 2.0;
  m.steps[2] = 0.75;
  m.maximum = 5.0f;
  m.threshold = 0.8f;
  m.seeds = {GeobodyVoxel(2, 3, 4), GeobodyVoxel(12, 9, 0), GeobodyVoxel(7, 0, 16)};
  const MarchResult r = m.run(dir);
  ASSERT_TRUE(r.complete);
  const std::vector<std::int64_t> expected = plainDijkstra(cube, m.seeds, m.steps, m.maximum, m.threshold);
  int differing = 0;
  for (int i = 0; i < cube.ni; ++i)
    for (int j = 0; j < cube.nj; ++j)
      for (int k = 0; k < cube.nk; ++k) {
        const std::int64_t e = expected[(std::size_t(i) * cube.nj + j) * cube.nk + k];
        differing += r.at(i, j, k) != float(e) / 1000.0f;
      }
  EXPECT_EQ(differing, 0);
}


// The march as a literal transcription: every tentative voxel in an ordered
// set by (time, index), a time lowered by erasing and re-inserting, the
// accepted voxels in order. Written values by voxel index, in order.
struct LiteralMarch {
  bool complete = true;
  std::int64_t largest = 0;
  std::vector<std::pair<std::int64_t, float>> written;
};

LiteralMarch literalMarch(const GeobodyTestCube& cube, const int origin[3], const int dims[3],
                          const std::vector<GeobodyVoxel>& seeds, const std::vector<GeobodyVoxel>& stops,
                          const double steps[3], float maximum, float threshold, std::int64_t cancelAt)
{
  const std::int64_t ni = dims[0], nj = dims[1], nk = dims[2], n = ni * nj * nk;
  auto index = [&](const GeobodyVoxel& v) { return (std::int64_t(v.i) * nj + v.j) * nk + v.k; };
  std::set<std::pair<std::int32_t, std::int64_t>> band;
  std::map<std::int64_t, std::int32_t> tentative;
  std::vector<bool> accepted(std::size_t(n), false);
  std::set<std::int64_t> stopSet;
  LiteralMarch r;
  for (const GeobodyVoxel& s : seeds) {
    band.emplace(0, index(s));
    tentative[index(s)] = 0;
  }
  for (const GeobodyVoxel& s : stops)
    stopSet.insert(index(s));
  std::int64_t count = 0;
  while (!band.empty()) {
    const auto [t, u] = *band.begin();
    band.erase(band.begin());
    tentative.erase(u);
    r.written.emplace_back(u, t == std::numeric_limits<std::int32_t>::max() ? kUnwritten : float(t) / 1000.0f);
    accepted[std::size_t(u)] = true;
    if (count % 1000 == 0 && count >= cancelAt) {
      r.complete = false;
      return r;
    }
    ++count;
    if (!stopSet.empty() && stopSet.erase(u) > 0) {
      if (stopSet.empty())
        break;
      continue;
    }
    const int i = int(u / (nj * nk)), j = int(u / nk % nj), k = int(u % nk);
    float s = cube.values[(std::size_t(origin[0] + i) * cube.nj + std::size_t(origin[1] + j)) * cube.nk +
                          std::size_t(origin[2] + k)];
    if (threshold > s)
      s = 0.0f;
    if (double(s) > 1.0e13 || t == std::numeric_limits<std::int32_t>::max())
      continue;
    const int cost = int(s * 1000.0f / maximum);
    for (int a = i - 1; a <= i + 1; ++a)
      for (int b = j - 1; b <= j + 1; ++b)
        for (int c = k - 1; c <= k + 1; ++c) {
          if (a < 0 || a >= ni || b < 0 || b >= nj || c < 0 || c >= nk || (a == i && b == j && c == k))
            continue;
          const std::int64_t v = (std::int64_t(a) * nj + b) * nk + c;
          const double w = std::sqrt((a - i) * steps[0] * ((a - i) * steps[0]) +
                                     (b - j) * steps[1] * ((b - j) * steps[1]) +
                                     (c - k) * steps[2] * ((c - k) * steps[2]));
          const std::int32_t nt = std::int32_t(w * cost + double(t));
          r.largest = std::max<std::int64_t>(r.largest, nt);
          if (accepted[std::size_t(v)])
            continue;
          const auto it = tentative.find(v);
          if (it == tentative.end()) {
            band.emplace(nt, v);
            tentative[v] = nt;
          } else if (nt < it->second) {
            band.erase({it->second, v});
            band.emplace(nt, v);
            it->second = nt;
          }
        }
  }
  return r;
}

TEST_F(GeobodyGrowth, AcceptOrderMatchesALiteralOrderedSetMarch)
{
  // Few distinct values and a threshold: many equal times and free regions,
  // so the written set at a stop or a cancel shows the accept order.
  struct Case {
    const char* what;
    double steps[3];
    std::vector<GeobodyVoxel> seeds, stops;
    std::int64_t cancelAt; // progress count at which to cancel, -1 never
  };
  const Case cases[] = {
      {"complete, equal steps, a repeated seed", {1.0, 1.0, 1.0}, {{3, 4, 5}, {3, 4, 5}, {12, 0, 17}}, {}, -1},
      {"stops, unequal steps", {2.5, 1.25, 4.0}, {{6, 5, 9}}, {{6, 5, 14}, {0, 0, 0}, {9, 2, 3}}, -1},
      {"stops on the border, steps equal on two axes", {1.0, 3.0, 1.0}, {{0, 10, 0}, {13, 0, 18}},
       {{13, 10, 18}, {7, 10, 9}}, -1},
      {"cancelled", {1.5, 2.0, 0.75}, {{6, 5, 9}}, {}, 1000},
      // Equal steps: equal times reached from different voxels.
      {"stops, equal steps", {1.0, 1.0, 1.0}, {{6, 5, 9}, {1, 1, 1}}, {{6, 5, 15}, {2, 9, 3}}, -1},
      {"cancelled, equal steps", {2.0, 2.0, 2.0}, {{6, 5, 9}, {1, 1, 1}}, {}, 1000},
      // A step can add more time than the buckets span: the other band.
      {"stops, steps of ten thousand", {1.0e4, 5.0e3, 8.0e3}, {{6, 5, 9}}, {{6, 5, 14}, {9, 2, 3}}, -1},
      {"stops, steps of a hundred", {100.0, 50.0, 80.0}, {{6, 5, 9}}, {{6, 5, 14}, {9, 2, 3}}, -1},
  };
  GeobodyTestCube cube = awkwardCube(16, 13, 21, 0.0f);
  std::mt19937 random(77u);
  const float levels[] = {0.25f, 2.0f, 2.0f, 4.0f};
  for (float& v : cube.values)
    v = levels[random() % 4u];
  cube.at(8, 6, 11) = kUnwritten;
  cube.at(8, 6, 12) = kUnwritten;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    March m(cube);
    // A sub-volume off the cube's corner.
    m.origin[0] = 1;
    m.origin[1] = 2;
    m.origin[2] = 1;
    m.dims[0] = 14;
    m.dims[1] = 11;
    m.dims[2] = 19;
    std::copy(c.steps, c.steps + 3, m.steps);
    m.maximum = 4.0f;
    m.threshold = 1.0f;
    m.seeds = c.seeds;
    m.stops = c.stops;
    const std::int64_t cancelAt = c.cancelAt < 0 ? std::numeric_limits<std::int64_t>::max() : c.cancelAt;
    m.progress = [cancelAt](std::int64_t accepted) { return accepted < cancelAt; };
    const MarchResult r = m.run(dir);
    const LiteralMarch e = literalMarch(cube, m.origin, m.dims, c.seeds, c.stops, m.steps, m.maximum,
                                        m.threshold, cancelAt);
    EXPECT_EQ(r.complete, e.complete);
    EXPECT_EQ(r.largest, float(e.largest) / 1000.0f);
    std::vector<float> expected(r.times.size(), kUnwritten);
    for (const auto& [v, t] : e.written)
      expected[std::size_t(v)] = t;
    int differing = 0;
    for (std::size_t v = 0; v < expected.size(); ++v)
      differing += r.times[v] != expected[v];
    EXPECT_EQ(differing, 0);
    if (!c.stops.empty() || c.cancelAt >= 0) {
      EXPECT_LT(e.written.size(), expected.size()) << "the case must end early to show the order";
    }
  }
}

} // namespace
