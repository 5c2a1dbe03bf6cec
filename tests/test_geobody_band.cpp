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

// far: how far above the last time taken a push may go. With dropping,
// entries whose index is 3 modulo 7 no longer count and are passed over.
template <class Band>
void matchesOrderedSet(Band band, std::int64_t firstIndex, std::int64_t indexSpan, std::uint32_t far,
                       bool dropping = false)
{
  const auto counts = [dropping](std::int64_t index) { return !dropping || index % 7 != 3; };
  // The next entry, passing over those that no longer count.
  const auto next = [&](std::pair<std::int32_t, std::int64_t>& e) {
    if (!dropping) {
      const auto got = band.pop();
      e = {got.time, got.index};
      return true;
    }
    typename Band::Entry got;
    if (!band.next(got, counts))
      return false;
    e = {got.time, got.index};
    return true;
  };
  const auto dropUncounted = [&](std::multiset<std::pair<std::int32_t, std::int64_t>>& set) {
    while (!set.empty() && !counts(set.begin()->second))
      set.erase(set.begin());
  };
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
    dropUncounted(expected);
    if (!expected.empty() && random() % 2 == 0) {
      const auto want = *expected.begin();
      expected.erase(expected.begin());
      std::pair<std::int32_t, std::int64_t> got;
      ASSERT_TRUE(next(got));
      ASSERT_EQ(got, want) << "pop " << popped;
      last = got.first;
      ++popped;
    }
    // Entries that no longer count may stay until their turn.
    if (!dropping) {
      ASSERT_EQ(band.size(), expected.size());
    }
  }
  for (dropUncounted(expected); !expected.empty(); dropUncounted(expected)) {
    const auto want = *expected.begin();
    expected.erase(expected.begin());
    std::pair<std::int32_t, std::int64_t> got;
    ASSERT_TRUE(next(got));
    ASSERT_EQ(got, want);
  }
  if (dropping) {
    std::pair<std::int32_t, std::int64_t> got;
    EXPECT_FALSE(next(got));
  }
  EXPECT_TRUE(band.empty());
  EXPECT_GT(popped, 1000);
}

TEST(GeobodyBand, OrderOfAnOrderedSet)
{
  matchesOrderedSet(GeobodyBand<std::uint32_t>(), 0, 4000, 5000000);
  // Indexes beyond 32 bits, few enough to repeat.
  matchesOrderedSet(GeobodyBand<std::uint64_t>(), std::int64_t(1) << 33, 3000, 5000000);
  // Windows within one block of times, and of a ring of blocks smaller
  // than, equal to and just past a power of two.
  for (std::uint32_t far : {63u, 255u, 5000u, 4095u, 4096u, 130000u})
    matchesOrderedSet(GeobodyBuckets<std::uint32_t>(far), 0, 4000, far);
  matchesOrderedSet(GeobodyBuckets<std::uint64_t>(70000), std::int64_t(1) << 33, 3000, 70000);
  // Entries that no longer count, passed over by both bands.
  matchesOrderedSet(GeobodyBand<std::uint32_t>(), 0, 4000, 5000000, true);
  for (std::uint32_t far : {255u, 5000u})
    matchesOrderedSet(GeobodyBuckets<std::uint32_t>(far), 0, 4000, far, true);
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
  // Beyond its window a block bucket would hold times of two blocks.
  EXPECT_THROW(buckets.push(10 + 100000, 1), std::logic_error);
  EXPECT_EQ(buckets.pop().index, 3);
  EXPECT_THROW(buckets.pop(), std::logic_error);
}

} // namespace
