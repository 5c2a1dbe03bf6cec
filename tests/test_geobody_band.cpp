// The bands of the geobody march (radix heap and buckets) against an
// ordered set: entries come out by time, then index, also when an entry of
// the current time and a smaller index arrives late, with 32-bit and with
// 64-bit indexes.

#include "GeobodyBand.h"
#include "GeobodyBuckets.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

using namespace Kalvor;

namespace {

// far: how far above the last time taken a push may go.
template <class Band>
void matchesOrderedSet(Band band, std::int64_t firstIndex, std::int64_t indexSpan, std::uint32_t far)
{
  std::multiset<std::pair<std::int32_t, std::int64_t>> expected;
  std::mt19937_64 random(99u);
  std::int32_t last = 0;
  int popped = 0;
  for (int round = 0; round < 20000; ++round) {
    const int pushes = int(random() % 4);
    for (int p = 0; p < pushes; ++p) {
      // A third at the current time (free neighbours), the rest later, some far.
      const std::uint64_t r = random() % 3;
      const std::int32_t time =
          r == 0 ? last : last + std::int32_t(r == 1 ? random() % std::min<std::uint32_t>(2000, far + 1) : random() % (far + 1));
      const std::int64_t index = firstIndex + std::int64_t(random() % std::uint64_t(indexSpan));
      band.push(time, index);
      expected.emplace(time, index);
    }
    if (!expected.empty() && random() % 2 == 0) {
      const auto want = *expected.begin();
      expected.erase(expected.begin());
      const auto got = band.pop();
      ASSERT_EQ(got.time, want.first) << "pop " << popped;
      ASSERT_EQ(got.index, want.second) << "pop " << popped;
      last = got.time;
      ++popped;
    }
    ASSERT_EQ(band.size(), expected.size());
  }
  while (!expected.empty()) {
    const auto want = *expected.begin();
    expected.erase(expected.begin());
    const auto got = band.pop();
    ASSERT_EQ(got.time, want.first);
    ASSERT_EQ(got.index, want.second);
  }
  EXPECT_TRUE(band.empty());
  EXPECT_GT(popped, 1000);
}

TEST(GeobodyBand, OrderOfAnOrderedSet)
{
  matchesOrderedSet(GeobodyBand<std::uint32_t>(), 0, 4000, 5000000);
  // Indexes beyond 32 bits, few enough to repeat.
  matchesOrderedSet(GeobodyBand<std::uint64_t>(), std::int64_t(1) << 33, 3000, 5000000);
  // Windows of buckets smaller than, equal to and just past a power of two.
  for (std::uint32_t far : {5000u, 4095u, 4096u, 63u})
    matchesOrderedSet(GeobodyBuckets<std::uint32_t>(far), 0, 4000, far);
  matchesOrderedSet(GeobodyBuckets<std::uint64_t>(70000), std::int64_t(1) << 33, 3000, 70000);
}

TEST(GeobodyBand, RefusesWhatWouldBreakItsOrder)
{
  GeobodyBand<std::uint32_t> band;
  band.push(10, 5);
  band.push(20, 3);
  EXPECT_EQ(band.pop().time, 10);
  EXPECT_THROW(band.push(9, 1), std::logic_error);
  EXPECT_THROW(band.push(-1, 1), std::logic_error);
  EXPECT_EQ(band.pop().index, 3);
  EXPECT_THROW(band.pop(), std::logic_error);

  GeobodyBuckets<std::uint32_t> buckets(100);
  buckets.push(10, 5);
  buckets.push(20, 3);
  EXPECT_EQ(buckets.pop().time, 10);
  EXPECT_THROW(buckets.push(9, 1), std::logic_error);
  EXPECT_THROW(buckets.push(-1, 1), std::logic_error);
  // Beyond the window the bucket would hold two times.
  EXPECT_THROW(buckets.push(10 + 128, 1), std::logic_error);
  EXPECT_EQ(buckets.pop().index, 3);
  EXPECT_THROW(buckets.pop(), std::logic_error);
}

} // namespace
