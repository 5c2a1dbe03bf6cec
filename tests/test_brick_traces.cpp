// The bricked cube trace iterator: every trace once, pillar by pillar, with
// its own samples, whatever the bricks' sizes, sample type or dead parts.

#include "SeismicBrickCubeTraceIterator.h"
#include "Streamer3DGridWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace Kalvor;

namespace {

// None of these sizes is a multiple of the 6 own samples of a brick, so the last brick along each
// axis is only partly filled: 17 splits into 6, 6 and 5, 10 into 6 and 4, 13 into 6, 6 and 1.
constexpr unsigned NS = 17, NX = 10, NI = 13;
constexpr float Undef = -999.0f;

// Values are whole numbers from -100 to 27 here, the top one at inline 12, crossline 9, sample 16
// (84 + 27 + 16 - 100). They fit a signed char and can't equal Undef, so both sample types can be
// compared exactly.
float sampleAt(int i, int c, int s) { return static_cast<float>((i * 7 + c * 3 + s) % 200 - 100); }

std::string writeCube(const QTemporaryDir& dir, int sampleType, bool deadCorner)
{
  // The name holds only type and dead flag, so cases that differ just in the samples asked write
  // cube90.kvf again. The iterators of the earlier case are out of scope by then.
  const std::string path = QDir(dir.path()).filePath(QStringLiteral("cube%1%2.kvf").arg(sampleType).arg(deadCorner)).toStdString();
  std::vector<float> floats;
  std::vector<signed char> bytes;
  // Samples run fastest, then crosslines, then inlines, which must match the order NS, NX, NI in
  // params.size.
  for (unsigned i = 0; i < NI; ++i)
    for (unsigned c = 0; c < NX; ++c)
      for (unsigned s = 0; s < NS; ++s) {
        floats.push_back(sampleAt(i, c, s));
        bytes.push_back(static_cast<signed char>(sampleAt(i, c, s)));
      }
  // The first brick column (inlines and crosslines 0 to 5) holds no live trace.
  std::vector<char> live(NI * NX, 1);
  // One flag per trace, inline by inline: inline 5, crossline 5 is entry 55. The sample values
  // stay in the grid, so a reader that gave them back for a dead trace would fail the test.
  if (deadCorner)
    for (unsigned i = 0; i < 6; ++i)
      for (unsigned c = 0; c < 6; ++c)
        live[i * NX + c] = 0;
  CreateInputParams params;
  params.filename = path;
  params.size = vec<unsigned int, 3>(NS, NX, NI);
  params.sampleType = sampleType;
  params.undefValue = Undef;
  // A border of 1 on both sides leaves 8 - 2 = 6 own samples per axis, the step all pillar numbers
  // in these tests rest on.
  params.brickSize = 8;
  params.border = 1;
  params.amplitude[0] = -127.0f;
  params.amplitude[1] = 127.0f;
  Streamer3DGridWriter writer;
  writer.create(params);
  if (sampleType == 1)
    writer.write_grid(bytes.data(), live.data());
  else
    writer.write_grid(floats.data(), live.data());
  // Closed before the path is returned, because the callers open readers on it at once.
  writer.close();
  return path;
}

} // namespace

TEST(BrickTraces, EveryTraceOnceWithItsSamples)
{
  QTemporaryDir dir;
  // NS + 5 asks for samples below the cube, and 9 stops inside the second brick of a pillar
  // (samples 6 to 11).
  const struct {
    int sampleType;
    bool deadCorner;
    int samples; // asked per trace
  } cases[] = {{9, false, NS}, {9, true, NS}, {1, false, NS}, {9, false, NS + 5}, {9, false, 9}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << k.sampleType << " dead " << k.deadCorner << " samples " << k.samples);
    const std::string path = writeCube(dir, k.sampleType, k.deadCorner);
    SeismicBrickCubeTraceIterator traces(std::make_shared<Streamer3DGridReader>(path), k.samples);
    // Bricks of 6 own samples: 2 along crosslines, 3 along inlines.
    EXPECT_EQ(traces.pillarCount(), 6);
    std::set<std::pair<int, int>> seen;
    std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
    int pillars = 0;
    while (traces.nextPillar(pillar)) {
      ++pillars;
      for (const auto& t : pillar) {
        // insert reports false for a pair already seen, so a trace delivered twice, as from a
        // shared border, stops the test here.
        ASSERT_TRUE(seen.insert({t.inlineIndex, t.crosslineIndex}).second) << t.inlineIndex << "/" << t.crosslineIndex;
        ASSERT_EQ(static_cast<int>(t.samples.size()), k.samples);
        const bool dead = k.deadCorner && t.inlineIndex < 6 && t.crosslineIndex < 6;
        for (int s = 0; s < k.samples; ++s) {
          // Dead traces are still delivered, filled with Undef, and so is the tail from sample 17
          // on when more samples are asked than the cube has.
          const float expected = dead || s >= static_cast<int>(NS) ? Undef : sampleAt(t.inlineIndex, t.crosslineIndex, s);
          ASSERT_EQ(t.samples[s], expected) << t.inlineIndex << "/" << t.crosslineIndex << " sample " << s;
        }
      }
    }
    EXPECT_EQ(pillars, 6);
    // Duplicates were ruled out above, so 130 distinct pairs mean that no trace was left out.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(NI * NX));
    EXPECT_FALSE(traces.nextPillar(pillar));

    // Visited one at a time: the same traces, samples and order.
    SeismicBrickCubeTraceIterator again(std::make_shared<Streamer3DGridReader>(path), k.samples);
    SeismicBrickCubeTraceIterator visited(std::make_shared<Streamer3DGridReader>(path), k.samples);
    std::size_t at = 0;
    bool same = true;
    while (again.nextPillar(pillar)) {
      at = 0;
      ASSERT_TRUE(visited.visitNextPillar([&](int inl, int crl, const float* samples) {
        // An ASSERT in the lambda leaves only the lambda, not the test. It keeps pillar[at++] in
        // range if too many traces are visited; too few show up in the count after the call.
        ASSERT_LT(at, pillar.size());
        const auto& t = pillar[at++];
        same = same && inl == t.inlineIndex && crl == t.crosslineIndex &&
               std::equal(t.samples.begin(), t.samples.end(), samples);
      }));
      EXPECT_EQ(at, pillar.size());
      EXPECT_EQ(visited.currentPillar(), again.currentPillar());
    }
    EXPECT_TRUE(same);
    EXPECT_FALSE(visited.visitNextPillar([](int, int, const float*) {}));
  }
}

TEST(BrickTraces, IteratorsSharingPillarsBetweenThreads)
{
  QTemporaryDir dir;
  const std::string path = writeCube(dir, 9, true);
  // Bricks of 6 own samples: pillar p covers crosslines 6 (p % 2) on and inlines 6 (p / 2) on.
  const auto pillarOf = [](const SeismicBrickCubeTraceIterator::Trace& t) {
    // Inline 12, crossline 9 gives 12 / 6 * 2 + 9 / 6 = 5, the last pillar.
    return t.inlineIndex / 6 * 2 + t.crosslineIndex / 6;
  };
  {
    // The order the source hands out; an index past the last ends the walk.
    std::vector<int> order{4, 0, 99, 1};
    std::size_t next = 0;
    SeismicBrickCubeTraceIterator traces(std::make_shared<Streamer3DGridReader>(path), int(NS),
                                         [&] { return order[next++]; });
    std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
    std::vector<int> seen;
    while (traces.nextPillar(pillar)) {
      seen.push_back(traces.currentPillar());
      for (const auto& t : pillar)
        ASSERT_EQ(pillarOf(t), traces.currentPillar());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 0}));
  }
  // Three threads, each on its own reader, share one counter: every trace once.
  std::atomic<int> counter{0};
  std::mutex mutex;
  std::set<std::pair<int, int>> seen;
  std::vector<std::thread> threads;
  bool allInTheirPillar = true;
  for (int k = 0; k < 3; ++k)
    threads.emplace_back([&] {
      SeismicBrickCubeTraceIterator traces(std::make_shared<Streamer3DGridReader>(path), int(NS),
                                           [&] { return counter.fetch_add(1); });
      std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
      while (traces.nextPillar(pillar)) {
        // The lock guards seen and allInTheirPillar. Reading the pillar stays outside it, so the
        // threads can read at the same time.
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& t : pillar) {
          allInTheirPillar = allInTheirPillar && pillarOf(t) == traces.currentPillar();
          EXPECT_TRUE(seen.insert({t.inlineIndex, t.crosslineIndex}).second);
        }
      }
    });
  // The shared results are read without the lock below, which needs all threads finished.
  for (auto& t : threads)
    t.join();
  EXPECT_TRUE(allInTheirPillar);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(NI * NX));
}
