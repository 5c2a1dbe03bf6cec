// Bricked cube files: writing and reading back, brick addressing, batch
// loading, undefined bricks, slice cuts and damaged files.

#include "BrickCache.h"
#include "BrickSlices.h"
#include "ExtractVolume.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace Kalvor;

namespace {

// A grid whose every sample tells where it is.
struct TestGrid {
  unsigned int ns, nx, ni;
  // Time runs fastest, then crossline, then inline: sample k of trace (il, xl) sits at (il * nx +
  // xl) * ns + k, the layout handed to write_grid().
  std::vector<float> samples;

  TestGrid(unsigned int s, unsigned int x, unsigned int i) : ns(s), nx(x), ni(i), samples(std::size_t(s) * x * i)
  {
    for (unsigned int il = 0; il < ni; ++il)
      for (unsigned int xl = 0; xl < nx; ++xl)
        for (unsigned int k = 0; k < ns; ++k)
          samples[(std::size_t(il) * nx + xl) * ns + k] = value(k, xl, il);
  }
  // The three indices sit in separate decimal digits, so value(5, 3, 2) = 20305. This stays unique
  // while s and c are below 100, and the grids here are small enough for a float to hold each
  // value exactly.
  static float value(unsigned int s, unsigned int c, unsigned int i) { return float(s + 100 * c + 10000 * i); }
  // Grid value for a possibly padded grid index (the writer repeats the edge).
  float clamped(long s, long c, long i) const
  {
    // The length becomes a signed long before 1 is taken off, so indices in the leading border
    // work: with n = 37, -2 gives 0 and 39 gives 36.
    auto cl = [](long v, unsigned int n) { return unsigned(std::max(0L, std::min(long(n) - 1, v))); };
    return value(cl(s, ns), cl(c, nx), cl(i, ni));
  }
};

class BrickCube : public ::testing::Test {
protected:
  QTemporaryDir dir;
  std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

  // The input is float whatever sampleType says; that only selects how the file stores it. live
  // holds one char per trace at il * nx + xl, 0 for a dead trace, and null means that no trace is
  // dead. The file name is fixed, so a second call in one test writes over the first file.
  std::string writeFloat(const TestGrid& g, unsigned int brick, unsigned int border, const char* live = nullptr,
                         int sampleType = 9)
  {
    const std::string p = path("cube.kvf");
    Streamer3DGridWriter w;
    CreateInputParams params;
    params.filename = p;
    params.size = vec<unsigned int, 3>(g.ns, g.nx, g.ni);
    params.brickSize = brick;
    params.border = border;
    params.sampleType = sampleType;
    w.create(params);
    w.write_grid(g.samples.data(), live);
    // Close before a reader opens the file: the index is missing until then, and the reader throws
    // without it.
    w.close();
    return p;
  }
};

// Local index l of brick p along an axis, as a grid index.
long gridOf(unsigned int p, unsigned int l, const Info3DGrid& g)
{
  // Local index 0 lies border samples before the brick's own first sample. With core 4 and border
  // 2, brick 1 starts at 4 - 2 = 2 and brick 0 at -2, so the result is signed and may lie outside
  // the grid; clamped() brings it back in.
  return long(p) * g.core() - long(g.border) + long(l);
}

TEST_F(BrickCube, FloatCubeRoundTripsThroughEveryBrick)
{
  const TestGrid g(37, 23, 29);
  Streamer3DGridReader r(writeFloat(g, 8, 2));
  const Info3DGrid& info = r.info();
  EXPECT_EQ(info.size, (vec<unsigned int, 3>(37, 23, 29)));
  // Brick 8 with border 2 leaves a core of 4, and the counts round up: 37 / 4 gives 10, 23 / 4
  // gives 6 and 29 / 4 gives 8, 480 bricks together.
  EXPECT_EQ(info.brickCount(), (vec<unsigned int, 3>(10, 6, 8)));
  ASSERT_EQ(info.bricks.size(), 480u);
  EXPECT_EQ(r.sample_type(), 9);
  for (const BrickKey& key : info.bricks) {
    const Brick b = r.get_brick(key);
    ASSERT_FALSE(b.undefined);
    const vec<unsigned int, 3> p = r.id2pos(key);
    // The loops run over all 8 local indices, borders included, so this also checks the overlap
    // with neighbouring bricks and the repeated edge outside the grid.
    for (unsigned int i = 0; i < 8; ++i)
      for (unsigned int c = 0; c < 8; ++c)
        for (unsigned int s = 0; s < 8; ++s)
          ASSERT_EQ(b.value(s, c, i), g.clamped(gridOf(p[0], s, info), gridOf(p[1], c, info), gridOf(p[2], i, info)))
              << "brick " << key.second << " local " << s << "," << c << "," << i;
    r.evict_brick(key);
  }
}

TEST_F(BrickCube, EightBitCubesRoundTrip)
{
  // Straight 8-bit samples come back exactly.
  const unsigned int ns = 20, nx = 11, ni = 9;
  std::vector<signed char> raw(std::size_t(ns) * nx * ni);
  // k * 37 % 255 runs through 0 to 254, so the samples take each value from -127 to 127 and never
  // -128. 37 and 255 share no factor, so the pattern repeats only after 255 samples, which shows
  // up misplaced ones.
  for (std::size_t k = 0; k < raw.size(); ++k)
    raw[k] = static_cast<signed char>(int(k * 37 % 255) - 127);
  Streamer3DGridWriter w;
  CreateInputParams params;
  params.filename = path("int8.kvf");
  params.size = vec<unsigned int, 3>(ns, nx, ni);
  params.sampleType = 1;
  params.brickSize = 12;
  params.border = 1;
  w.create(params);
  w.write_grid(raw.data());
  w.close();
  Streamer3DGridReader r(params.filename);
  EXPECT_EQ(r.sample_type(), 1);
  const Info3DGrid& info = r.info();
  for (const BrickKey& key : info.bricks) {
    const Brick b = r.get_brick(key);
    const vec<unsigned int, 3> p = r.id2pos(key);
    // Only the brick's own samples are compared; the + 1 below steps over the border of 1, so the
    // grid indices can't be negative.
    for (unsigned int i = 0; i < info.core(); ++i)
      for (unsigned int c = 0; c < info.core(); ++c)
        for (unsigned int s = 0; s < info.core(); ++s) {
          const long gs = gridOf(p[0], s + 1, info), gc = gridOf(p[1], c + 1, info), gi = gridOf(p[2], i + 1, info);
          // The last brick of an axis can reach past the grid, where raw has no sample to compare
          // with.
          if (gs >= ns || gc >= nx || gi >= ni)
            continue;
          ASSERT_EQ(b.int8s()[b.index(s + 1, c + 1, i + 1)], raw[(std::size_t(gi) * nx + gc) * ns + gs]);
        }
  }

  // Floats stored as 8-bit are scaled so the largest magnitude is 127.
  const TestGrid g(9, 5, 4);
  Streamer3DGridReader q(writeFloat(g, 6, 1, nullptr, 1));
  // The values grow with each index, so the grid's last sample is the largest: 8 + 400 + 30000 =
  // 30408.
  const float maxAbs = TestGrid::value(8, 4, 3);
  EXPECT_FLOAT_EQ(q.info().amplitudeRange[1], maxAbs);
  const Brick b = q.get_brick(BrickKey(0, 0));
  // One stored step stands for 30408 / 127, about 239.4, so rounding may move a sample by half of
  // that, about 119.7; the extra 1e-3 allows for float arithmetic.
  for (unsigned int s = 1; s < 5; ++s)
    EXPECT_NEAR(b.value(s, 1, 1) * maxAbs / 127.0f, TestGrid::value(s - 1, 0, 0), maxAbs / 127.0f / 2 + 1e-3f);
}

TEST_F(BrickCube, PositionAndIdAreInverse)
{
  struct Case {
    unsigned int ns, nx, ni, brick, border;
  };
  // Grid size, brick and border. The cores are 2, 12, 60, 8 and 2: a single brick, counts that
  // round up (75 / 12 gives 7), a cube of many bricks, no border at all, and a border that takes
  // most of the brick.
  const Case cases[] = {{1, 1, 1, 4, 1}, {75, 18, 23, 16, 2}, {500, 400, 400, 64, 2}, {7, 300, 2, 8, 0}, {100, 1, 50, 10, 4}};
  for (const Case& c : cases) {
    Streamer3DGridWriter w;
    CreateInputParams params;
    params.filename = path("ids.kvf");
    params.size = vec<unsigned int, 3>(c.ns, c.nx, c.ni);
    params.brickSize = c.brick;
    params.border = c.border;
    // create() alone sets up the brick list and the addressing, so no samples are written here.
    w.create(params);
    const vec<unsigned int, 3> n = w.info().brickCount();
    ASSERT_EQ(w.info().bricks.size(), std::size_t(n[0]) * n[1] * n[2]);
    for (const BrickKey& key : w.info().bricks) {
      const vec<unsigned int, 3> p = w.id2pos(key);
      ASSERT_TRUE(p[0] < n[0] && p[1] < n[1] && p[2] < n[2]);
      ASSERT_EQ(w.pos2id(p, 0), key.second);
    }
    const vec<unsigned int, 3> last(n[0] - 1, n[1] - 1, n[2] - 1);
    // Ids run without gaps from 0, so the brick in the far corner has the highest one.
    EXPECT_EQ(w.pos2id(last, 0), w.info().bricks.size() - 1);
    EXPECT_EQ(w.id2pos(BrickKey(0, w.pos2id(last, 0))), last);
  }
}

TEST_F(BrickCube, BatchesComeBackInKeyOrder)
{
  const TestGrid g(30, 20, 20);
  Streamer3DGridReader r(writeFloat(g, 8, 1));
  const std::size_t n = r.info().bricks.size();
  // A copy, because the shuffle must not touch the reader's own list. The seed is fixed so that a
  // failure can be repeated.
  std::vector<BrickKey> keys(r.info().bricks);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));

  std::vector<Brick> bricks;
  r.get_bricks({}, bricks);
  EXPECT_TRUE(bricks.empty());
  // Requested a pass ahead, as the tracking job does; the last batch is
  // fetched without a request.
  for (std::size_t at = 0; at < n; at += 5) {
    // The 80 bricks (5 x 4 x 4 at core 6) make 16 batches of 5. The first is fetched with no
    // request before it; each later one was requested in the pass before, and the last pass
    // requests nothing.
    std::vector<BrickKey> batch(keys.begin() + at, keys.begin() + std::min(n, at + 5));
    if (at + 5 < n)
      r.request_bricks(std::vector<BrickKey>(keys.begin() + at + 5, keys.begin() + std::min(n, at + 10)));
    r.get_bricks(batch, bricks);
    // The same vector serves each pass, so get_bricks() has to replace its contents, not append to
    // them.
    ASSERT_EQ(bricks.size(), batch.size());
    for (std::size_t k = 0; k < batch.size(); ++k) {
      ASSERT_EQ(bricks[k].key, batch[k]);
      const vec<unsigned int, 3> p = r.id2pos(batch[k]);
      const Info3DGrid& info = r.info();
      // A different local index on each axis, so that swapped axes give a wrong value.
      ASSERT_EQ(bricks[k].value(3, 2, 1), g.clamped(gridOf(p[0], 3, info), gridOf(p[1], 2, info), gridOf(p[2], 1, info)));
    }
  }
}

TEST_F(BrickCube, ReaderServesSeveralThreadsAtOnce)
{
  const TestGrid g(30, 30, 30);
  Streamer3DGridReader r(writeFloat(g, 8, 2));
  const std::vector<BrickKey>& all = r.info().bricks;
  // One counter per thread: each thread writes only its own element, so no lock is needed, and the
  // check waits until all are joined.
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      std::vector<BrickKey> mine;
      // Thread t takes bricks t, t + 4, t + 8 and so on, so the threads never share a brick but
      // their requests interleave in the file. A brick delivered to the wrong thread shows as a
      // wrong key or value.
      for (std::size_t k = t; k < all.size(); k += 4)
        mine.push_back(all[k]);
      r.request_bricks(mine);
      std::vector<Brick> got;
      r.get_bricks(mine, got);
      for (std::size_t k = 0; k < mine.size(); ++k) {
        const vec<unsigned int, 3> p = r.id2pos(mine[k]);
        const Info3DGrid& info = r.info();
        if (got[k].key != mine[k] ||
            got[k].value(2, 2, 2) != g.clamped(gridOf(p[0], 2, info), gridOf(p[1], 2, info), gridOf(p[2], 2, info)))
          ++wrong[t];
      }
    });
  for (auto& th : threads)
    th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(BrickCube, CachedBoxesEqualTheGridAndShareTheirBricks)
{
  // Core 4 (brick 8, border 2) on sizes that are no multiple of it, and a
  // hole of dead traces: its bricks are undefined.
  const TestGrid g(37, 23, 29);
  std::vector<char> live(std::size_t(23) * 29, 1);
  // The hole covers exactly the core of inline brick 2 and crossline brick 0 over the full time
  // range. A hole off the core edges would leave live traces in the bricks it touches, and those
  // would stay defined.
  for (int il = 8; il < 12; ++il)
    for (int xl = 0; xl < 4; ++xl)
      live[std::size_t(il) * 23 + xl] = 0;
  const std::string file = writeFloat(g, 8, 2, live.data());
  Streamer3DGridReader direct(file);
  const float undefined = direct.get_undef_value();
  using V = vec<unsigned int, 3>;
  // The end is exclusive on each axis, so end - start is the size of the box.
  const struct {
    V start, end;
  } boxes[] = {
      {V(0, 0, 0), V(37, 23, 29)}, // the whole grid
      {V(0, 0, 0), V(1, 1, 1)},    // one sample
      {V(3, 3, 3), V(9, 10, 5)},   // across brick faces
      {V(5, 0, 7), V(8, 6, 13)},   // into the hole
      {V(33, 20, 25), V(37, 23, 29)}, // up to the grid's end, inside the last bricks
      {V(4, 4, 4), V(8, 8, 8)},    // exactly one core
  };
  // Counts the wrong samples of an image, read with time fastest as in the grid. Dead traces must
  // hold the undefined value; the comparison uses !=, so that value has to be equal to itself,
  // which a NaN is not.
  const auto check = [&](vtkImageData* image, const V& start, const V& end) {
    auto* a = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
    std::size_t k = 0, wrong = 0;
    for (unsigned int i = start[2]; i < end[2]; ++i)
      for (unsigned int c = start[1]; c < end[1]; ++c)
        for (unsigned int s = start[0]; s < end[0]; ++s, ++k) {
          const bool dead = i >= 8 && i < 12 && c < 4;
          if (a->GetValue(vtkIdType(k)) != (dead ? double(undefined) : double(TestGrid::value(s, c, i))))
            ++wrong;
        }
    return wrong;
  };
  // Capacities: one brick (every box evicts), a few, and every brick.
  for (std::size_t capacity : {std::size_t(1), std::size_t(7), direct.info().bricks.size()}) {
    SCOPED_TRACE(capacity);
    // A new cache for each capacity, so no bricks are left over from the round before.
    BrickCache cache(file, capacity);
    for (const auto& b : boxes) {
      EXPECT_EQ(check(extract_volume(cache, b.start, b.end), b.start, b.end), 0u);
      EXPECT_EQ(check(extract_volume(direct, b.start, b.end), b.start, b.end), 0u);
    }
    // 38 is one past the 37 samples: a box outside the grid is refused, not cut to fit.
    EXPECT_THROW(extract_volume(cache, V(0, 0, 0), V(38, 1, 1)), std::invalid_argument);
  }

  // Threads extracting overlapping boxes along time at once through three
  // readers: each brick is read once while the cache holds them all, and
  // boxes stay right when it holds only a few.
  for (std::size_t capacity : {direct.info().bricks.size(), std::size_t(9)}) {
    SCOPED_TRACE(capacity);
    BrickCache cache(file, capacity, 3);
    std::vector<std::size_t> wrong(4, 0);
    std::vector<std::thread> threads;
    for (unsigned int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        // Boxes of one thread are 6 samples long and start 4 apart, and the threads start one
        // sample apart, so they compete for the same bricks. The last box starts at 31 and ends
        // with sample 36, so all ten time bricks are touched.
        for (unsigned int s = t; s + 6 <= 37; s += 4) {
          const V start(s, 2, 5), end(s + 6, 11, 14);
          wrong[t] += check(extract_volume(cache, start, end), start, end);
        }
      });
    for (auto& th : threads)
      th.join();
    EXPECT_EQ(wrong, std::vector<std::size_t>(4, 0));
    // Crosslines 2-10 and inlines 5-13 lie in 3 x 3 bricks of every time brick.
    if (capacity == direct.info().bricks.size()) {
      // 90 reads in total. The ten undefined bricks of the hole are among them, so they count as
      // read once too.
      EXPECT_EQ(cache.reads(), std::size_t(10 * 3 * 3));
    }
  }
}

TEST_F(BrickCube, BricksWithoutLiveTracesAreUndefined)
{
  const TestGrid g(10, 12, 12);
  // Core 4: the bricks owning inlines 0-3 and crosslines 4-7 get no live trace.
  std::vector<char> live(12 * 12, 1);
  for (int il = 0; il < 4; ++il)
    for (int xl = 4; xl < 8; ++xl)
      live[il * 12 + xl] = 0;
  Streamer3DGridReader r(writeFloat(g, 6, 1, live.data()));
  std::vector<BrickKey> keys = r.info().bricks;
  r.request_bricks(keys);
  std::vector<Brick> bricks;
  r.get_bricks(keys, bricks);
  int undefined = 0;
  for (const Brick& b : bricks) {
    const vec<unsigned int, 3> p = r.id2pos(b.key);
    // The brick's own traces decide. Its border reaches the live crosslines 3 and 8 and it is
    // still undefined, while neighbours with dead traces only in their border stay defined.
    const bool expected = p[2] == 0 && p[1] == 1;
    EXPECT_EQ(b.undefined, expected) << "brick " << b.key.second;
    EXPECT_EQ(r.is_undef_brick(b.key), expected);
    if (b.undefined) {
      ++undefined;
      EXPECT_TRUE(b.data.empty());
      // An undefined brick has no samples to cut, so the result is null, even with no axis ranges
      // given.
      EXPECT_EQ(extract_slice(&b, p, &r.info(), nullptr, nullptr, nullptr, 2, 0, 0, 1), nullptr);
    }
  }
  EXPECT_EQ(undefined, 3); // three bricks along time
}

TEST_F(BrickCube, SlicesEqualTheCubeSamples)
{
  const TestGrid g(40, 30, 25);
  Streamer3DGridReader r(writeFloat(g, 16, 2));
  const Info3DGrid& info = r.info();
  // First, last and step of each axis: 25 inlines numbered by twos, 30 crosslines and, below, 40
  // samples 4 ms apart. The differing steps make a mixed-up axis show in the origin.
  const int il[3] = {100, 100 + 2 * 24, 2}, xl[3] = {500, 529, 1};
  const double t[3] = {8.0, 8.0 + 4.0 * 39, 4.0};
  struct Case {
    vec<unsigned int, 3> pos;
    int sliceDim, dimA, dimB;
    unsigned int index;
  };
  // Axes are 0 time, 1 crossline, 2 inline. Index 12 is one past the core of 12, so it comes from
  // the border. The last case puts time on the second image axis and asks for inline 24 + 7 = 31,
  // past the grid's 24, where the edge is repeated.
  const Case cases[] = {
      {{0, 0, 0}, 2, 0, 1, 0},  {{1, 1, 1}, 2, 0, 1, 12}, {{2, 2, 1}, 1, 0, 2, 5},
      {{0, 1, 0}, 1, 0, 2, 11}, {{1, 0, 2}, 0, 1, 2, 3},  {{3, 2, 2}, 2, 1, 0, 7},
  };
  for (const Case& c : cases) {
    const Brick b = r.get_brick(BrickKey(0, r.pos2id(c.pos, 0)));
    auto image = extract_slice(&b, c.pos, &info, il, xl, t, c.sliceDim, c.index, c.dimA, c.dimB);
    ASSERT_NE(image, nullptr);
    int dims[3];
    image->GetDimensions(dims);
    ASSERT_EQ(dims[0], 16);
    ASSERT_EQ(dims[1], 16);
    vtkDataArray* s = image->GetPointData()->GetScalars();
    for (unsigned int bb = 0; bb < 16; ++bb)
      for (unsigned int a = 0; a < 16; ++a) {
        long l[3];
        // The slice index counts from the first own line, but the two image axes count from the
        // start of the border.
        l[c.sliceDim] = long(info.border + c.index);
        l[c.dimA] = a;
        l[c.dimB] = bb;
        const float expected = g.clamped(gridOf(c.pos[0], l[0], info), gridOf(c.pos[1], l[1], info),
                                         gridOf(c.pos[2], l[2], info));
        ASSERT_EQ(s->GetTuple1(bb * 16 + a), expected) << "slice dim " << c.sliceDim << " index " << c.index;
      }
    // Index 0 is the brick's first own line; the image sits in cube coordinates.
    const double first[3] = {t[0], double(xl[0]), double(il[0])}, step[3] = {t[2], double(xl[2]), double(il[2])};
    const double* origin = image->GetOrigin();
    // Pixel 0 is a border sample, hence the - 2. For brick 1 along time that is 8 + (12 - 2) * 4 =
    // 48.
    EXPECT_DOUBLE_EQ(origin[0], first[c.dimA] + (double(c.pos[c.dimA]) * 12 - 2) * step[c.dimA]);
    // The third origin component holds the slice's own position: inline brick 1 at index 12 gives
    // 100 + 24 * 2 = 148.
    EXPECT_DOUBLE_EQ(origin[2], first[c.sliceDim] + (double(c.pos[c.sliceDim]) * 12 + c.index) * step[c.sliceDim]);
  }
  // Past the brick's last sample there is no slice.
  const Brick b = r.get_brick(BrickKey(0, 0));
  // Index 14 plus the border of 2 is local 16, one past the last local index 15.
  EXPECT_EQ(extract_slice(&b, {0, 0, 0}, &info, il, xl, t, 2, 14, 0, 1), nullptr);
  // An image axis equal to the slice axis is refused as well.
  EXPECT_EQ(extract_slice(&b, {0, 0, 0}, &info, il, xl, t, 2, 1, 2, 1), nullptr);
  EXPECT_EQ(extract_slice(nullptr, {0, 0, 0}, &info, il, xl, t, 2, 1, 0, 1), nullptr);
}

TEST_F(BrickCube, DiagonalsEqualTheCubeSamples)
{
  const TestGrid g(20, 30, 30);
  Streamer3DGridReader r(writeFloat(g, 10, 1));
  const Info3DGrid& info = r.info();
  const int il[3] = {1, 30, 1}, xl[3] = {1, 30, 1};
  struct Case {
    vec<unsigned int, 3> pos;
    bool inlineDiagonal;
    // Diagonals of the 10 x 10 face are numbered 0 to 18, and 9 is the long one. Along an inline
    // diagonal inline and crossline rise together: index 12 starts at inline 12 - 9 = 3, crossline
    // 0 and has 7 cells. Otherwise the crossline falls, and inline plus crossline equals the
    // index: 4 starts at (0, 4) and has 5 cells.
    unsigned int index;
    int cells;
    int firstInline, firstCrossline; // brick-local
  };
  const Case cases[] = {
      {{0, 1, 1}, true, 9, 10, 0, 0},  {{0, 1, 1}, true, 0, 1, 0, 9},  {{1, 2, 1}, true, 18, 1, 9, 0},
      {{1, 2, 2}, true, 12, 7, 3, 0},  {{0, 1, 1}, false, 9, 10, 0, 9}, {{0, 0, 3}, false, 0, 1, 0, 0},
      {{1, 3, 0}, false, 18, 1, 9, 9}, {{1, 1, 2}, false, 4, 5, 0, 4},
  };
  for (const Case& c : cases) {
    const Brick b = r.get_brick(BrickKey(0, r.pos2id(c.pos, 0)));
    auto image = extract_diag_slice(&b, c.pos, &info, il, xl, nullptr, c.inlineDiagonal, c.index);
    ASSERT_NE(image, nullptr);
    int dims[3];
    image->GetDimensions(dims);
    ASSERT_EQ(dims[0], 10);
    ASSERT_EQ(dims[1], c.cells) << "index " << c.index;
    auto* inl = vtkIntArray::SafeDownCast(image->GetFieldData()->GetArray("Inline"));
    auto* crl = vtkIntArray::SafeDownCast(image->GetFieldData()->GetArray("Crossline"));
    ASSERT_TRUE(inl && crl);
    vtkDataArray* s = image->GetPointData()->GetScalars();
    for (int k = 0; k < c.cells; ++k) {
      const long li = c.firstInline + k, lc = c.inlineDiagonal ? c.firstCrossline + k : c.firstCrossline - k;
      const long gi = gridOf(c.pos[2], li, info), gc = gridOf(c.pos[1], lc, info);
      // The line numbers are not clamped although the samples are: in brick {0, 0, 3} the cell at
      // local crossline 0 has grid index -1 and gets crossline number 0, with the samples of the
      // first crossline.
      EXPECT_EQ(inl->GetValue(k), il[0] + gi);
      EXPECT_EQ(crl->GetValue(k), xl[0] + gc);
      for (unsigned int smp = 0; smp < 10; ++smp)
        ASSERT_EQ(s->GetTuple1(k * 10 + smp), g.clamped(gridOf(c.pos[0], smp, info), gc, gi));
    }
  }
  const Brick b = r.get_brick(BrickKey(0, 0));
  EXPECT_EQ(extract_diag_slice(&b, {0, 0, 0}, &info, il, xl, nullptr, true, 19), nullptr);
}

TEST_F(BrickCube, DamagedFilesGiveClearErrors)
{
  const TestGrid g(20, 20, 20);
  const std::string good = writeFloat(g, 8, 2);
  const auto size = std::filesystem::file_size(good);
  // An empty file, two cuts near the start, one after 128 bytes and three bricks of 8 x 8 x 8
  // floats (6272 bytes), and one that lacks only the last 8 bytes.
  const std::uintmax_t cuts[] = {0, 60, 128, 128 + 4 * 512 * 3, size - 8};
  for (std::uintmax_t cut : cuts) {
    const std::string p = path("cut.kvf");
    // A fresh copy for each cut, since the one before has been shortened.
    std::filesystem::copy_file(good, p, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(p, cut);
    try {
      Streamer3DGridReader r(p);
      ADD_FAILURE() << "no error for a file cut at " << cut;
    } catch (const std::runtime_error& e) {
      // The message must name the damaged file, so that a user with several cubes knows which one
      // to replace.
      EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
    }
  }
  const std::string text = path("text.kvf");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reader opens it.
  std::ofstream(text) << std::string(400, 'x');
  EXPECT_THROW(Streamer3DGridReader r(text), std::runtime_error);
  EXPECT_THROW(Streamer3DGridReader r(path("missing.kvf")), std::runtime_error);
  // A writer that never closed leaves a file without an index.
  {
    Streamer3DGridWriter w;
    CreateInputParams params;
    params.filename = path("open.kvf");
    params.size = vec<unsigned int, 3>(4, 4, 4);
    w.create(params);
    // The writer is still alive here, so the reader meets a file that create() has begun and
    // close() has not finished.
    EXPECT_THROW(Streamer3DGridReader r(params.filename), std::runtime_error);
  }
}

} // namespace
