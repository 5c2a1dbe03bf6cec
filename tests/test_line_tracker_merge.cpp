// The line tracker's merging: link scores and their bonus, the look-ahead
// tolerance, re-scoring beside merged neighbours, bridges that would cross
// another horizon, gap fill, link removal and the stop at infinite keys.

#include "HuxSlice.h"
#include "LineTrackerFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>

using namespace Kalvor;
using namespace LineTrackerFixtures;

namespace {

constexpr int Samples = 200;

// Traces of dt 1 ms (time = sample) with the given events (sample, amplitude).
HuxLineInput section(const std::vector<std::vector<std::pair<int, float>>>& events)
{
  Traces traces(events.size(), std::vector<float>(Samples, 0.0f));
  for (std::size_t i = 0; i < events.size(); ++i)
    for (const auto& [k, a] : events[i])
      event(traces[i], k, a);
  return line(traces);
}

struct Staged {
  HuxLineInput in;
  HuxLineTracker t;
};

void stage(HuxLineTracker& t, const HuxLineInput& in, int mask, float tolerance)
{
  t.setSnapMask(mask);
  t.setTimeTolerance(tolerance);
  findPoints(t, in, constantDip(in));
}

bool hasNaNKey(const HuxLineTracker& t)
{
  for (const auto& [key, id] : t.linkSet())
    if (std::isnan(key))
      return true;
  return false;
}

} // namespace

TEST(LineTrackerMerge, NeighbourLinkMetric)
{
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<int, float>>> events;
    int mask;
    std::vector<float> keys; // in link order
  };
  const float m = std::sqrt(8.0f) * 0.2f; // time misfit 2 both ways, amplitudes 5 and 4
  const std::vector<Case> cases = {
      {"peaks", {{{100, 5}}, {{102, 4}}}, 2, {m}},
      {"close second candidate earns the bonus", {{{100, 5}}, {{102, 4}, {106, 4.5f}}}, 2,
       {100 + m, 100 + std::sqrt(72.0f) * 0.1f}},
      {"distant second candidate earns none", {{{100, 5}}, {{102, 4}, {110, 4.5f}}}, 2,
       {m, std::sqrt(200.0f) * 0.1f}},
      {"troughs divide by the larger magnitude, like peaks", {{{100, -5}}, {{102, -4}}}, 1, {m}},
      {"beyond the tolerance", {{{100, 5}}, {{111, 5}}}, 2, {}},
      {"inside the tolerance", {{{100, 5}}, {{110, 5}}}, 2, {0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HuxLineTracker t;
    stage(t, section(c.events), c.mask, 10.0f);
    t.find_merge_possibilities(false, 1);
    ASSERT_EQ(t.mergeLinks().size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_NEAR(t.mergeLinks()[i].metric, c.keys[i], 1e-4);
      EXPECT_EQ(t.mergeLinks()[i].itr->second, int(i));
      EXPECT_EQ(t.mergeLinks()[i].itr->first, t.mergeLinks()[i].metric);
    }
  }
}

TEST(LineTrackerMerge, EveryLinkIsListedAtBothEnds)
{
  HuxLineTracker t;
  stage(t, section({{{100, 5}}, {{102, 4}, {106, 4.5f}}}), 2, 10.0f);
  t.find_merge_possibilities(false, 1);
  for (std::size_t id = 0; id < t.mergeLinks().size(); ++id) {
    const auto& link = t.mergeLinks()[id];
    for (int p : {link.pointA, link.pointB})
      EXPECT_TRUE(t.points()[std::size_t(p)].links.count(int(id)));
    for (int g : {link.groupA, link.groupB})
      EXPECT_TRUE(t.groups()[std::size_t(g)].links.count(int(id)));
  }
}

TEST(LineTrackerMerge, ZeroCrossingLinksScoreTheirTimeMisfit)
{
  // Falling crossings half a sample after 100 and 101.
  Traces traces(2, std::vector<float>(Samples, 1.0f));
  for (int k = 101; k < Samples; ++k) {
    traces[0][std::size_t(k)] = -1.0f;
    traces[1][std::size_t(k + 1 < Samples ? k + 1 : k)] = -1.0f;
  }
  HuxLineTracker t;
  stage(t, line(traces), 8, 10.0f);
  t.find_merge_possibilities(false, 1);
  ASSERT_EQ(t.mergeLinks().size(), 1u);
  EXPECT_FALSE(hasNaNKey(t));
  EXPECT_NEAR(t.mergeLinks()[0].metric, std::sqrt(2.0f), 1e-4);
}

TEST(LineTrackerMerge, LookAheadWidensToleranceAndChargesSkippedTraces)
{
  // Trace 0 and trace 3 only; tolerance 2 + 15 * 0.5.
  for (auto [k, linked] : {std::pair<int, bool>{109, true}, {110, false}}) {
    HuxLineTracker t;
    stage(t, section({{{100, 5}}, {}, {}, {{k, 5}}}), 2, 2.0f);
    t.find_merge_possibilities(true, 15);
    ASSERT_EQ(t.mergeLinks().size(), linked ? 1u : 0u) << k;
    if (linked) {
      EXPECT_FLOAT_EQ(t.mergeLinks()[0].metric, 30.0f); // equal amplitudes; two traces skipped
    }
  }
}

TEST(LineTrackerMerge, ParallelNeighboursMakeALinkCheaper)
{
  // Upper and lower events on traces 0 to 5, a middle pair on traces 2 and 3.
  std::vector<std::vector<std::pair<int, float>>> events(6);
  for (int i = 0; i < 6; ++i)
    events[std::size_t(i)] = {{80, 5}, {120, 5}};
  events[2].insert(events[2].begin() + 1, {100, 5});
  events[3].insert(events[3].begin() + 1, {102, 4});
  HuxLineTracker t;
  stage(t, section(events), 2, 10.0f);
  t.find_merge_possibilities(false, 1);
  const int middle = linkBetween(t, pointAt(t, 2, 100), pointAt(t, 3, 102));
  const int upper = linkBetween(t, pointAt(t, 2, 80), pointAt(t, 3, 80));
  const int lower = linkBetween(t, pointAt(t, 2, 120), pointAt(t, 3, 120));
  ASSERT_GE(middle, 0);
  const float metric = t.mergeLinks()[std::size_t(middle)].metric;
  EXPECT_FLOAT_EQ(t.rescored_key(middle), metric);

  t.merge(upper);
  EXPECT_FLOAT_EQ(t.mergeLinks()[std::size_t(middle)].itr->first, float(double(metric) * double(0.01f)));
  t.merge(lower);
  EXPECT_EQ(t.mergeLinks()[std::size_t(middle)].itr->first, 0.0f);
  EXPECT_EQ(t.mergeLinks()[std::size_t(middle)].metric, metric); // the creation score stays
}

TEST(LineTrackerMerge, BridgeAcrossAnotherHorizonIsInvalid)
{
  // X runs over all traces at 100; Y ends on trace 4 at 120; Z starts on
  // trace 7, above X (70) or still below it (118).
  for (auto [zTime, valid] : {std::pair<int, bool>{70, false}, {118, true}}) {
    std::vector<std::vector<std::pair<int, float>>> events(11);
    for (int i = 0; i <= 10; ++i) {
      auto& e = events[std::size_t(i)];
      if (i >= 7)
        e.push_back({zTime, 5});
      e.push_back({100, 5});
      if (i <= 4)
        e.push_back({120, 5});
    }
    HuxLineTracker t;
    stage(t, section(events), 2, 10.0f);
    t.find_merge_possibilities(false, 1);
    t.optimize();
    t.setTimeTolerance(50.0f);
    const std::size_t before = t.mergeLinks().size();
    t.find_merge_possibilities(true, 15);
    ASSERT_EQ(t.mergeLinks().size(), before + 1) << zTime;
    EXPECT_EQ(t.is_valid_merge(int(before)), valid) << zTime;
  }
}

TEST(LineTrackerMerge, GapsOfADippingLineAreFilledOnTheStraightBridge)
{
  // A peak dipping 3 ms per trace, with gaps of one, two and three traces:
  // every filled point lies on the straight line between the gap's ends (no
  // first fill at the left end's time, no stair-step).
  const std::set<int> gaps = {6, 12, 13, 20, 21, 22};
  std::vector<std::vector<std::pair<int, float>>> events(30);
  for (int i = 0; i < 30; ++i)
    if (!gaps.count(i))
      events[std::size_t(i)] = {{60 + 3 * i, 5}};
  const HuxLineInput in = section(events);
  HuxLineTracker t;
  t.setLine(in);
  t.setDip(constantDip(in));
  t.setSnapMask(2);
  t.setTimeTolerance(10.0f);
  t.setLookAhead(15);
  HuxSlice slice;
  QString message;
  ASSERT_TRUE(t.run(message, &slice));
  ASSERT_EQ(slice.size(), 1);
  const HuxHorizon& h = slice.horizons()[0];
  ASSERT_EQ(h.size(), 30);
  for (int i = 0; i < 30; ++i) {
    const HuxPoint& p = h.points()[i];
    EXPECT_EQ(p.crossline(), i);
    EXPECT_NEAR(p.time(), 60.0 + 3.0 * i, 1e-3) << "trace " << i;
    EXPECT_EQ(p.amplitude(), gaps.count(i) ? 0.0f : 5.0f) << i;
  }
  ASSERT_EQ(t.points().size(), 24u + 6u);
  for (std::size_t k = 24; k < 30; ++k) {
    EXPECT_EQ(t.points()[k].dip, 0.0f);
    EXPECT_EQ(t.points()[k].kind, 2);
  }
}

TEST(LineTrackerMerge, ADipGuideLinksNeighbouringTracesOfASteepEvent)
{
  // 14 ms per trace, beyond the tolerance of 10.5 ms without a guide; the
  // guide gives the dip in ms per metre of the 25 m trace spacing.
  std::vector<std::vector<std::pair<int, float>>> events(8);
  for (int i = 0; i < 8; ++i)
    events[std::size_t(i)] = {{40 + 14 * i, 5}};
  const HuxLineInput in = section(events);
  struct Case {
    float dip;
    std::size_t links;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{14.0f / 25.0f, 7}, Case{-14.0f / 25.0f, 0}}) {
    HuxLineTracker t;
    t.setSnapMask(2);
    t.setTimeTolerance(10.0f);
    findPoints(t, in, constantDip(in, c.dip));
    t.find_merge_possibilities(false, 1);
    EXPECT_EQ(t.linkSet().size(), c.links) << c.dip;
    for (const auto& [key, id] : t.linkSet())
      EXPECT_NEAR(key, 0.0f, 1e-3) << c.dip; // the guide predicts each time exactly
  }
}

TEST(LineTrackerMerge, NoLinkCrossesAHorizonOfTheSamePolarity)
{
  // X, a peak, runs flat at 100 over traces 0 to 9. Y, a peak too, lies at
  // 90 on trace 3 (above X, a trough between them) and its match on trace 4
  // at 108, below X: the horizons that come out must not swap their order,
  // whether X's or Y's link is taken first, in phase 1 and with bridges.
  for (int lookAhead : {1, 15}) {
    std::vector<std::vector<std::pair<int, float>>> events(10);
    for (int i = 0; i < 10; ++i) {
      auto& e = events[std::size_t(i)];
      if (i == 3)
        e.push_back({90, 3});
      e.push_back({100, 5});
      if (i == 4)
        e.push_back({108, 3});
    }
    const HuxLineInput in = section(events);
    HuxLineTracker t;
    t.setLine(in);
    t.setDip(constantDip(in));
    t.setSnapMask(3);
    t.setTimeTolerance(20.0f);
    t.setLookAhead(lookAhead);
    HuxSlice slice;
    QString message;
    ASSERT_TRUE(t.run(message, &slice));
    EXPECT_EQ(sameKindCrossings(slice), 0) << "look-ahead " << lookAhead;
  }
}

TEST(LineTrackerMerge, RemovingALinkTwiceChangesNothing)
{
  HuxLineTracker t;
  stage(t, section({{{100, 5}}, {{102, 4}, {106, 4.5f}}}), 2, 10.0f);
  t.find_merge_possibilities(false, 1);
  t.remove_link(0);
  const std::size_t left = t.linkSet().size();
  EXPECT_EQ(t.mergeLinks()[0].itr, t.linkSet().end());
  EXPECT_FALSE(t.points()[std::size_t(t.mergeLinks()[0].pointA)].links.count(0));
  t.remove_link(0);
  EXPECT_EQ(t.linkSet().size(), left);
  EXPECT_FALSE(t.is_valid_merge(0));
}

TEST(LineTrackerMerge, TroughOfZeroAmplitudeIsScoredAndMerged)
{
  // Troughs of amplitude -1 and 0: the larger magnitude is 1, so the link
  // has a finite score (time misfit 2 both ways, ratio 1) and merges.
  auto troughs = [](int secondTime) {
    Traces traces(2, std::vector<float>(Samples, 0.0f));
    event(traces[0], 100, -1.0f);
    traces[1][std::size_t(secondTime - 1)] = 1.0f;
    traces[1][std::size_t(secondTime + 1)] = 1.0f;
    return line(traces);
  };
  HuxLineTracker t;
  stage(t, troughs(102), 1, 10.0f);
  t.find_merge_possibilities(false, 1);
  ASSERT_EQ(t.linkSet().size(), 1u);
  EXPECT_NEAR(t.linkSet().begin()->first, std::sqrt(8.0f), 1e-4);
  t.optimize();
  EXPECT_EQ(t.groups()[std::size_t(t.points()[0].group)].points.size(), 2u);

  HuxLineTracker same; // equal times: no misfit, score 0
  stage(same, troughs(100), 1, 10.0f);
  same.find_merge_possibilities(false, 1);
  ASSERT_EQ(same.linkSet().size(), 1u);
  EXPECT_EQ(same.linkSet().begin()->first, 0.0f);
}

TEST(LineTrackerMerge, PhaseOneJoinsFlatEventsIntoOneHorizonEach)
{
  std::vector<std::vector<std::pair<int, float>>> events(30);
  for (int i = 0; i < 30; ++i)
    events[std::size_t(i)] = {{50, 5}, {90, float(-4 - i % 3)}, {130, float(3 + i % 2)}};
  const HuxLineInput in = section(events);
  HuxLineTracker t;
  t.setLine(in);
  t.setDip(constantDip(in));
  t.setSnapMask(3);
  HuxSlice slice;
  QString message;
  ASSERT_TRUE(t.run(message, &slice));
  ASSERT_EQ(slice.size(), 3);
  for (const HuxHorizon& h : slice.horizons())
    EXPECT_EQ(h.size(), 30);
  EXPECT_FALSE(hasNaNKey(t));
}

TEST(LineTrackerMerge, BetterTroughMatchMergesFirst)
{
  // A trough with two candidates on the next trace: the one of equal
  // amplitude (score 0) must win over a weaker, later one (score > 0), as
  // for peaks. A signed divisor would score the weak one negative and merge it first.
  Traces traces(2, std::vector<float>(Samples, 0.0f));
  event(traces[0], 100, -5.0f);
  event(traces[1], 101, -5.0f);
  event(traces[1], 108, -2.0f);
  HuxLineTracker t;
  stage(t, line(traces), 1, 10.0f);
  t.find_merge_possibilities(false, 1);
  t.optimize();
  const int first = pointAt(t, 0, 100);
  const std::deque<int>& joined = t.groups()[std::size_t(t.points()[std::size_t(first)].group)].points;
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined.back(), pointAt(t, 1, 101));
  EXPECT_FALSE(hasNaNKey(t));
}
