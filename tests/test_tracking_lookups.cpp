// The extremum lookup (refinement, families, searches) and the claimed-time lookup.

#include "HuxSeisLookup.h"
#include "HuxTraceTimeLookup.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

using namespace Kalvor;

namespace {

HuxSeisLookup lookupOf(const std::vector<float>& trace, int maxPerTrace = INT_MAX, double highest = DBL_MAX,
                       double lowest = -DBL_MAX)
{
  HuxSeisLookup l;
  l.setAmpGrid(trace, int(trace.size()), 1, maxPerTrace, highest, lowest);
  return l;
}

} // namespace

TEST(HuxSeisLookup, ExtremaSitOnTheParabolaVertexAndZerosOnTheLine)
{
  // Samples of -(x - 3.3)^2 + 4 around a peak, then a falling crossing and a trough.
  std::vector<float> s;
  for (int k = 0; k < 7; ++k)
    s.push_back(float(-(k - 3.3) * (k - 3.3) + 4.0));
  s.push_back(-4.0f);
  s.push_back(-5.0f);
  s.push_back(-2.0f);
  const HuxSeisLookup l = lookupOf(s);
  ASSERT_EQ(l.getNumberOfMaxPoints(0), 1);
  EXPECT_NEAR(l.getMaxPoint(0, 0).first, 3.3f, 1e-5);
  EXPECT_NEAR(l.getMaxPoint(0, 0).second, 4.0f, 1e-5);
  // Between samples 1 (-1.29) and 2 (2.31); and between 5 (1.11) and 6 (-3.29).
  ASSERT_EQ(l.count(HuxSeisLookup::RisingZeros, 0), 1);
  EXPECT_NEAR(l.point(HuxSeisLookup::RisingZeros, 0, 0).first, 1.0 + 1.29 / 3.6, 1e-5);
  EXPECT_EQ(l.point(HuxSeisLookup::RisingZeros, 0, 0).second, 0.0f);
  ASSERT_EQ(l.count(HuxSeisLookup::FallingZeros, 0), 1);
  EXPECT_NEAR(l.point(HuxSeisLookup::FallingZeros, 0, 0).first, 5.0 + 1.11 / 4.4, 1e-5);
  ASSERT_EQ(l.getNumberOfMinPoints(0), 1);
  EXPECT_NEAR(l.getMinPoint(0, 0).first, 8.0 + 0.5 * (-4.0 + 2.0) / (-4.0 + 10.0 - 2.0), 1e-5);
}

TEST(HuxSeisLookup, LobeExtremaLeaveOutCamels)
{
  // A positive lobe with two peaks and a positive trough between them, then a
  // negative lobe with two troughs and a negative peak between them.
  const std::vector<float> s = {-1, 1, 3, 2, 4, 1, -1, -3, -2, -5, -1, 1};
  const HuxSeisLookup l = lookupOf(s);
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 3);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 3);
  ASSERT_EQ(l.getNumberOfMaxZeroPoints(0), 1);
  EXPECT_NEAR(l.getMaxBtwZerosPoint(0, 0).first, 4.0f, 0.5f);
  ASSERT_EQ(l.getNumberOfMinZeroPoints(0), 1);
  EXPECT_NEAR(l.getMinBtwZerosPoint(0, 0).first, 9.0f, 0.5f);
  EXPECT_LT(l.getMinBtwZerosPoint(0, 0).second, -5.0f + 1e-3f);
}

TEST(HuxSeisLookup, SearchesNearAndBetween)
{
  const std::vector<float> s = {0, 1, 0, 1, 0, 1, 0, 1, 0};
  const HuxSeisLookup l = lookupOf(s); // peaks at 1, 3, 5, 7
  EXPECT_FLOAT_EQ(l.getMaxNear(0, 4.2f).first, 5.0f);
  EXPECT_FLOAT_EQ(l.getMaxNear(0, 4.0f).first, 3.0f); // a tie goes to the earlier one
  const auto two = l.get2MaxNear(0, 5.4f);
  EXPECT_FLOAT_EQ(two.first.first, 5.0f);
  EXPECT_FLOAT_EQ(two.second.first, 7.0f);
  const auto between = l.getMaxBetween(0, 7.0f, 1.0f);
  ASSERT_EQ(between.size(), 2u); // the ends themselves are left out
  EXPECT_FLOAT_EQ(between[0].first, 3.0f);
  EXPECT_FLOAT_EQ(between[1].first, 5.0f);
  EXPECT_TRUE(l.getMaxBetween(0, 3.0f, 5.0f).empty());
}

TEST(HuxSeisLookup, EmptyAnswersAreMarked)
{
  const HuxSeisLookup l = lookupOf({1, 2, 3, 4});
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMinNear(0, 1.0f)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxPoint(0, 0)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxNear(5, 1.0f)));
  EXPECT_EQ(l.getNumberOfMaxPoints(-1), 0);
  const auto two = lookupOf({0, 1, 0}).get2MaxNear(0, 0.0f);
  EXPECT_FALSE(HuxSeisLookup::invalidTimeAmplitude(two.first));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(two.second));
  HuxSeisLookup cleared = lookupOf({0, 1, 0});
  cleared.clear();
  EXPECT_EQ(cleared.getNumberOfMaxPoints(0), 0);
}

TEST(HuxSeisLookup, PlateausDeadSamplesAndTheStrongestOnly)
{
  const HuxSeisLookup flat = lookupOf({0, 2, 2, 2, 0});
  ASSERT_EQ(flat.getNumberOfMaxPoints(0), 1);
  EXPECT_FLOAT_EQ(flat.getMaxPoint(0, 0).first, 2.0f);
  EXPECT_FLOAT_EQ(flat.getMaxPoint(0, 0).second, 2.0f);
  // A dead sample (above the highest value) takes no event and breaks no line.
  const HuxSeisLookup dead = lookupOf({-1, 1, 999, 1, -1, 2, -1}, INT_MAX, 100.0, -100.0);
  ASSERT_EQ(dead.getNumberOfMaxPoints(0), 1);
  EXPECT_NEAR(dead.getMaxPoint(0, 0).first, 5.0f, 0.5f);
  EXPECT_EQ(dead.count(HuxSeisLookup::RisingZeros, 0), 2);
  EXPECT_EQ(dead.count(HuxSeisLookup::FallingZeros, 0), 2);
  const HuxSeisLookup strongest = lookupOf({0, 1, 0, 3, 0, 2, 0}, 2);
  ASSERT_EQ(strongest.getNumberOfMaxPoints(0), 2);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 0).first, 3.0f);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 1).first, 5.0f);
  EXPECT_THROW(HuxSeisLookup().setAmpGrid({1, 2}, 2, 2, 1, 1, 1), std::invalid_argument);
}

TEST(HuxSeisLookup, TracesAreKeptApart)
{
  HuxSeisLookup l;
  l.setAmpGrid({0, 1, 0, 0, 0, 0, -1, 0}, 4, 2, INT_MAX, DBL_MAX, -DBL_MAX);
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 1);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 0);
  EXPECT_EQ(l.getNumberOfMaxPoints(1), 0);
  EXPECT_FLOAT_EQ(l.getMinPoint(1, 0).first, 2.0f);
}

TEST(HuxTraceTimeLookup, AddFindDeleteClear)
{
  HuxTraceTimeLookup claims;
  claims.setNTraces(3);
  claims.addTime(1, 12.5f);
  claims.addTime(1, 12.5f);
  claims.addTime(1, 4.0f);
  claims.addTime(7, 1.0f); // outside: ignored
  EXPECT_TRUE(claims.hasTime(1, 12.5f));
  EXPECT_FALSE(claims.hasTime(0, 12.5f));
  EXPECT_FALSE(claims.hasTime(1, 12.50001f));
  EXPECT_FALSE(claims.hasTime(7, 1.0f));
  claims.delTime(1, 12.5f);
  EXPECT_FALSE(claims.hasTime(1, 12.5f));
  EXPECT_TRUE(claims.hasTime(1, 4.0f));
  claims.setNTraces(3);
  EXPECT_FALSE(claims.hasTime(1, 4.0f));
  claims.clear();
  EXPECT_EQ(claims.nTraces(), 0);
}
