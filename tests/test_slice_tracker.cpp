// The preview's slice tracker: seeding, claiming, the end rules, directions,
// look ahead, pass order, and how the result is placed on the section.

#include "EventSection.h"
#include "HuxSliceTracker.h"

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

constexpr double Dt = 4.0;

std::vector<int> traces(const HuxHorizon& h)
{
  std::vector<int> out;
  for (const HuxPoint& p : h.points())
    out.push_back(p.crossline());
  return out;
}


} // namespace

TEST(HuxSliceTracker, ClaimedSeedsStartNoHorizon)
{
  HuxSliceTracker t((EventSection(40, 6).event(0, 5, 20.0, -1.0f)).image(), 0.0, Dt);
  t.update();
  ASSERT_EQ(t.result().size(), 1);
  EXPECT_EQ(traces(t.result().horizons()[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(HuxSliceTracker, ASeedThatGainsNoPointIsReleased)
{
  // Trace 0's trough lies 30 samples from the others: beyond dT.
  HuxSliceTracker t((EventSection(60, 4).event(0, 0, 40.0, -1.0f).event(1, 3, 10.0, -1.0f)).image(), 0.0, Dt);
  t.update();
  ASSERT_EQ(t.result().size(), 1);
  EXPECT_EQ(traces(t.result().horizons()[0]), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(t.claimedPositions().hasTime(0, float(40.0 * Dt)));
  EXPECT_TRUE(t.claimedPositions().hasTime(1, float(10.0 * Dt)));
}

TEST(HuxSliceTracker, DeletionByLength)
{
  // Trough A spans 9 traces, trough B 10.
  const EventSection s = EventSection(80, 12).event(0, 8, 20.0, -1.0f).event(0, 9, 60.0, -1.0f);
  const struct { int deleteLonger, limit; std::vector<int> kept; bool aClaimed, bClaimed; } cases[] = {
      {0, 10, {10}, false, true}, // shorter than 10 goes, and gives its times back
      {0, 9, {9, 10}, true, true},
      {1, 9, {9}, true, true},    // longer than 9 goes, its times stay taken
      {1, 10, {9, 10}, true, true},
  };
  for (const auto& c : cases) {
    HuxSliceTracker t((s).image(), 0.0, Dt);
    t.trackCriteria().deletion = true;
    t.trackCriteria().deleteLonger = c.deleteLonger;
    t.trackCriteria().deletionLimit = c.limit;
    t.update();
    std::vector<int> sizes;
    for (const HuxHorizon& h : t.result().horizons())
      sizes.push_back(h.size());
    EXPECT_EQ(sizes, c.kept) << c.deleteLonger << " " << c.limit;
    EXPECT_EQ(t.claimedPositions().hasTime(4, float(20.0 * Dt)), c.aClaimed);
    EXPECT_EQ(t.claimedPositions().hasTime(4, float(60.0 * Dt)), c.bClaimed);
  }
}

TEST(HuxSliceTracker, DirectionsDecideSeedOrderAndWay)
{
  const EventSection s = EventSection(40, 5).event(0, 4, 20.0, -1.0f);
  HuxSliceTracker down((s).image(), 0.0, Dt);
  down.trackCriteria().direction = 1;
  down.update();
  ASSERT_EQ(down.result().size(), 1);
  EXPECT_EQ(traces(down.result().horizons()[0]), (std::vector<int>{4, 3, 2, 1, 0}));

  // Both ways: the weak troughs of traces 0 and 1 may not start a horizon,
  // but the window's average lets the horizon seeded on trace 2 take them on
  // its way back, in front of its other points.
  const EventSection weak = EventSection(40, 6).event(0, 1, 20.0, -0.4f).event(2, 5, 20.0, -1.0f);
  HuxSliceTracker both(weak.image(), 0.0, Dt);
  both.stopCriteria().useMinMax = true;
  both.stopCriteria().maxTrough = -0.5;
  both.stopCriteria().useAverage = true;
  both.update();
  ASSERT_EQ(both.result().size(), 1);
  EXPECT_EQ(traces(both.result().horizons()[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  both.stopCriteria().useAverage = false;
  both.update();
  ASSERT_EQ(both.result().size(), 1);
  EXPECT_EQ(traces(both.result().horizons()[0]), (std::vector<int>{2, 3, 4, 5}));
}

TEST(HuxSliceTracker, LookAheadBridgesTracesWithoutEvents)
{
  for (int gap : {3, 4}) {
    const EventSection s = EventSection(40, 10).event(0, 2, 20.0, -1.0f).event(3 + gap, 9, 20.0, -1.0f);
    HuxSliceTracker t((s).image(), 0.0, Dt);
    t.trackCriteria().gradient = false;
    t.trackCriteria().backtrack = true; // looks back at the last accepted trace, across the gap
    t.stopCriteria().useLookAhead = true;
    t.stopCriteria().lookAheadTraces = 3;
    t.update();
    ASSERT_GE(t.result().size(), 1);
    if (gap == 3) {
      ASSERT_EQ(t.result().size(), 1);
      EXPECT_EQ(traces(t.result().horizons()[0]), (std::vector<int>{0, 1, 2, 6, 7, 8, 9}));
    } else {
      EXPECT_EQ(t.result().size(), 2);
    }
  }
}

TEST(HuxSliceTracker, MinMaxListsTroughsBeforePeaksAndZeroModesTrackNothing)
{
  const EventSection s = EventSection(60, 4).event(0, 3, 15.0, 1.0f).event(0, 3, 30.0, -1.0f).event(0, 3, 45.0, 1.0f);
  HuxSliceTracker t((s).image(), 0.0, Dt);
  t.setMode(3);
  t.update();
  EXPECT_EQ(t.mode(), 3);
  std::vector<int> modes;
  for (const HuxHorizon& h : t.result().horizons())
    modes.push_back(h.snapMode());
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 2}));
  for (int mode : {4, 5, 6}) {
    t.setMode(mode);
    t.update();
    EXPECT_EQ(t.result().size(), 0) << mode;
  }
}

TEST(HuxSliceTracker, ResultIsPlacedOnTheImageExtentAndTimeOffset)
{
  HuxSliceTracker t(EventSection(40, 4).event(0, 3, 20.25, -1.0f).image(7), 500.0, Dt);
  t.update();
  ASSERT_EQ(t.result().size(), 1);
  const HuxPointList& p = t.result().horizons()[0].points();
  ASSERT_EQ(p.size(), 4);
  EXPECT_EQ(p[0].crossline(), 7);
  EXPECT_EQ(p[3].crossline(), 10);
  EXPECT_NEAR(p[0].time(), 500.0 + 20.25 * Dt, 0.1 * Dt); // a Gaussian bump is no parabola
  EXPECT_EQ(p[0].iline(), HuxPoint().iline());
  EXPECT_EQ(p[0].type(), 1);
  EXPECT_EQ(p[1].type(), HuxPoint().type());
  EXPECT_EQ(p[3].type(), 2);
}

TEST(HuxSliceTracker, WithoutImage)
{
  HuxSliceTracker t(nullptr, 0.0, Dt);
  t.update();
  EXPECT_EQ(t.result().size(), 0);
  HuxSlice slice;
  try {
    t.trackPass(&slice);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot get image; make sure crossline optimization has been done");
  }
}
