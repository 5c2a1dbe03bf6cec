// The line tracker's first and last stages: the sample scan of a trace,
// the vertical links of a trace's points, trace distances, the snap masks,
// the dip size check and the extraction of horizons.

#include "HuxSlice.h"
#include "LineTrackerFixtures.h"
#include "Ma.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Kalvor;
using namespace LineTrackerFixtures;

namespace {

// Runs the tracker's stages on small made-up lines whose points can be worked out by hand. Some
// tests drive single steps: findPoints scans a whole line, while others call reset_traces, then
// add_point for the points of a trace, then link_trace_points for that trace. The run tests set
// the inputs first, call run and read the horizons from the slice. Expected positions are in
// samples and become times as p * Dt + T0. Point kinds are single bits, so that one mask can
// select several of them.
struct Expected {
  int kind;
  double p; // sample position
  float amplitude;
};

struct ScanCase {
  const char* name;
  std::vector<float> samples;
  int mask;
  std::vector<Expected> points;
};

// The step is not 1 and the start not 0, so mixing up sample positions and times shows: position
// 0.5 has to come out as 0.5 * 4 + 100 = 102.
constexpr double Dt = 4.0;
constexpr double T0 = 100.0;

} // namespace

TEST(LineTrackerHelpers, LineAndParabola)
{
  // The first argument is the value looked for, followed by two pairs of position and value; the
  // result is a position. With 0 at 3 and 4 at 5, the value 2 is reached at 4.
  EXPECT_DOUBLE_EQ(Ma::linearInterpolate2Values(0, 0, 1, 1, -1), 0.5);
  EXPECT_DOUBLE_EQ(Ma::linearInterpolate2Values(2, 3, 0, 5, 4), 4.0);
  EXPECT_DOUBLE_EQ(Ma::linearInterpolate2Values(1, 3, 2, 5, 2), 3.0); // flat: the first position
  EXPECT_DOUBLE_EQ(Ma::extreme_pos(1, 1, 2, 3, 3, 1), 2.0);
  EXPECT_NEAR(Ma::extreme_pos(1, 1, 2, 3, 3, 2), 2.0 + 1.0 / 6.0, 1e-12);
  EXPECT_DOUBLE_EQ(Ma::extreme_pos(0, 0, 2, 2, 4, 0), 2.0); // uneven spacing of a plateau's ends
  // The middle point need not be the extremum: x * (4 - x) / 3 passes through all three points and
  // has its top at 2, not at 1.
  EXPECT_NEAR(Ma::extreme_pos(0, 0, 1, 1, 4, 0), 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(Ma::extreme_pos(0, 0, 1, 1, 2, 2), 1.0); // collinear: the middle position
}

TEST(LineTrackerPoints, SampleScans)
{
  // Kinds are 1 trough, 2 peak, 4 rising and 8 falling crossing. An extremum's position is the
  // vertex of a parabola, but its amplitude is interpolated linearly between samples: for 1, 3, 2
  // the position is 2 + 1/6 and the amplitude 3 - 1/6, on the way from 3 to 2, where the parabola
  // itself would rise above 3. A crossing in the last pair of samples is not reported, so 1, -1, 1
  // gives the fall at 0.5 and the trough at 1, but no rise at 1.5.
  const std::vector<ScanCase> cases = {
      {"falling crossing", {1, -1, -1, -1}, 15, {{8, 0.5, 0}}},
      {"rising crossing", {-1, 1, 1, 1}, 15, {{4, 0.5, 0}}},
      {"peak on a plateau", {0, 2, 2, 2, 0}, 2, {{2, 2.0, 2}}},
      {"rising crossing before a plateau", {0, 2, 2, 2, 0}, 4, {{4, 0.0, 0}}},
      {"flat trace", {0, 0, 0}, 15, {}},
      {"last pair never tested", {2, 1, -1}, 15, {}},
      {"peak between samples", {0, 1, 3, 2, 0}, 2, {{2, 2.0 + 1.0 / 6.0, float(3 - 1.0 / 6.0)}}},
      {"trough between samples", {0, -1, -3, -2, 0}, 1, {{1, 2.0 + 1.0 / 6.0, float(-3 + 1.0 / 6.0)}}},
      {"crossing before extremum", {1, -1, 1}, 15, {{8, 0.5, 0}, {1, 1.0, -1}}},
      {"kinds outside the mask", {0, 2, 2, 2, 0}, 1, {}},
      {"snap mode 5 keeps falling crossings", {1, -1, 1, -1, 1, 1}, HuxLineTracker::snapMaskFromMode(5),
       {{8, 0.5, 0}, {8, 2.5, 0}}},
      {"snap mode 6 keeps both crossings", {1, -1, 1, -1, 1, 1}, HuxLineTracker::snapMaskFromMode(6),
       {{8, 0.5, 0}, {4, 1.5, 0}, {8, 2.5, 0}, {4, 3.5, 0}}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HuxLineInput in = line({c.samples}, Dt, T0);
    // A dip ramp of 0.1 per sample shows where the dip was sampled.
    std::vector<float> ramp;
    for (std::size_t k = 0; k < c.samples.size(); ++k)
      ramp.push_back(0.1f * float(k));
    HuxLineTracker t;
    t.setSnapMask(c.mask);
    findPoints(t, in, image(int(c.samples.size()), 1, ramp));
    // Ends the test on a wrong count, since the loop below indexes the found points by the
    // expected ones.
    ASSERT_EQ(t.points().size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const auto& p = t.points()[i];
      EXPECT_EQ(p.kind, c.points[i].kind);
      EXPECT_NEAR(p.time, c.points[i].p * Dt + T0, 1e-4);
      EXPECT_NEAR(p.amplitude, c.points[i].amplitude, 1e-5);
      EXPECT_NEAR(p.dip, 0.1 * c.points[i].p, 1e-5);
      // Before merging, each point is alone in a group that has the point's own index.
      EXPECT_EQ(p.group, int(i));
      EXPECT_EQ(t.groups()[i].points, std::deque<int>{int(i)});
    }
    // The range holds the first and the last point index, both included; a trace without points
    // has -1 for both.
    const vec<int, 2> expectedRange =
        c.points.empty() ? vec<int, 2>(-1, -1) : vec<int, 2>(0, int(c.points.size()) - 1);
    EXPECT_EQ(t.tracePoints()[0], expectedRange);
  }
}

TEST(LineTrackerPoints, SnapModeMasks)
{
  // Modes 3 and 6 combine the bits of two kinds, 1 | 2 and 4 | 8. Mode 5 is bit 8, so mode and
  // mask numbers are not interchangeable, and modes 0 and 7 select nothing.
  const int expected[] = {0, 1, 2, 3, 4, 8, 12, 0};
  for (int mode = 0; mode <= 7; ++mode)
    EXPECT_EQ(HuxLineTracker::snapMaskFromMode(mode), expected[mode]) << "snap mode " << mode;
}

TEST(LineTrackerPoints, PointsOfATraceAreLinkedUpAndDown)
{
  HuxLineTracker t;
  t.setSnapMask(2);
  t.reset_traces(2);
  HuxLineTracker::TrackingPoint p;
  p.kind = 2;
  for (int i = 0; i < 7; ++i) {
    p.time = float(10 * i);
    t.add_point(p);
  }
  // The second argument is the index of the trace's first point. No end is passed, so the call
  // comes after this trace's last point and before the next trace's first. Trace 1 passes 7 below,
  // because points 0 to 6 came before it.
  t.link_trace_points(0, 0);
  p.trace = 1;
  for (int i = 0; i < 3; ++i) {
    p.time = float(10 * i);
    t.add_point(p);
  }
  p.kind = 1; // not in the mask: dropped
  t.add_point(p);
  t.link_trace_points(1, 7);

  ASSERT_EQ(t.points().size(), 10u);
  EXPECT_EQ(t.tracePoints()[1], (vec<int, 2>(7, 9)));
  EXPECT_EQ(t.points()[7].above, -1);
  EXPECT_EQ(t.points()[7].below, 8);
  EXPECT_EQ(t.points()[8].above, 7);
  EXPECT_EQ(t.points()[8].below, 9);
  EXPECT_EQ(t.points()[9].below, -1);
  // Groups mirror the links of their points; each still has one point here, so group 8 lies
  // between groups 7 and 9.
  EXPECT_EQ(t.groups()[8].above, std::set<int>{7});
  EXPECT_EQ(t.groups()[8].below, std::set<int>{9});
  EXPECT_TRUE(t.groups()[7].above.empty());
  EXPECT_EQ(t.points()[6].below, -1); // traces do not chain into each other
}

TEST(LineTrackerPoints, PathLengthRunsFromTraceAToTraceB)
{
  // Steps 5, 5, 1, 5 and 10 between the six traces.
  HuxLineInput in = line(Traces(6, std::vector<float>(3, 0.0f)));
  in.x = {0, 3, 6, 6, 10, 20};
  in.y = {0, 4, 8, 9, 12, 12};
  HuxLineTracker t;
  findPoints(t, in, constantDip(in));
  EXPECT_DOUBLE_EQ(t.path_length(3, 4), 5.0); // neighbours are a step apart, not 0
  EXPECT_DOUBLE_EQ(t.path_length(3, 3), 0.0);
  // The order of the arguments matters: from a later trace back to an earlier one the result is 0,
  // not the distance or its negative.
  EXPECT_DOUBLE_EQ(t.path_length(4, 3), 0.0);
  // The steps are summed along the traces, not measured straight across: 5 + 10 = 15, where the
  // direct way from (6, 9) to (20, 12) is about 14.3.
  EXPECT_DOUBLE_EQ(t.path_length(3, 5), 15.0);
  EXPECT_DOUBLE_EQ(t.path_length(0, 3), 11.0);
  EXPECT_DOUBLE_EQ(t.path_length(0, 5), 5.0 + 5.0 + 1.0 + 5.0 + 10.0);
}

TEST(LineTrackerPoints, SpansOverlap)
{
  HuxLineTracker t;
  t.setSnapMask(2);
  t.reset_traces(6);
  HuxLineTracker::TrackingPoint p;
  p.kind = 2;
  for (int trace = 0; trace < 6; ++trace) {
    p.trace = trace;
    t.add_point(p);
  }
  // One point was added per trace, so the point indices are trace numbers too: a covers 0 to 2, b
  // 2 to 3 and c 3 to 5. Sharing a single trace, as a and b share trace 2, already counts as
  // overlap.
  HuxLineTracker::PointGroup a{{0, 1, 2}, {}, {}, {}}, b{{2, 3}, {}, {}, {}}, c{{3, 4, 5}, {}, {}, {}};
  EXPECT_TRUE(t.spans_overlap(a, b));
  EXPECT_TRUE(t.spans_overlap(b, a));
  EXPECT_FALSE(t.spans_overlap(a, c));
  EXPECT_TRUE(t.spans_overlap(b, c));
}

TEST(LineTrackerRun, DipOfAnotherSizeIsRefused)
{
  const HuxLineInput in = line(Traces(4, std::vector<float>{0, 1, 0, -1, 0}));
  // The line has 4 traces of 5 samples, and the sizes give samples before traces: the first is
  // wrong in its traces only, the second in its samples only.
  for (auto dims : {std::vector<int>{5, 3}, std::vector<int>{4, 4}}) {
    HuxLineTracker t;
    RecordingMonitor monitor;
    t.setLine(in);
    t.setSnapMask(3);
    t.setMonitor(&monitor);
    t.setDip(image(dims[0], dims[1], std::vector<float>(std::size_t(dims[0] * dims[1]), 0.0f)));
    HuxSlice slice(-1, -1);
    QString message;
    // A wrong size makes run return false, fill the message and warn the monitor with the same
    // text behind a prefix, whereas absent inputs throw.
    EXPECT_FALSE(t.run(message, &slice));
    EXPECT_EQ(message, "Dip line dimension dont match the base seismic line.");
    EXPECT_EQ(monitor.warnings, QStringList{"Horizon tracking: Dip line dimension dont match the base seismic line."});
    EXPECT_EQ(slice.size(), 0);
  }
}

TEST(LineTrackerRun, MissingInputsThrow)
{
  const HuxLineInput in = line(Traces(4, std::vector<float>{0, 1, 0, -1, 0}));
  HuxSlice slice;
  QString message;
  HuxLineTracker noDip;
  noDip.setLine(in);
  EXPECT_THROW(noDip.run(message, &slice), std::invalid_argument);
  HuxLineTracker noLine;
  noLine.setDip(constantDip(in));
  EXPECT_THROW(noLine.run(message, &slice), std::invalid_argument);
  // The number of positions has to match the traces; here x has 3 entries for 4 traces.
  HuxLineInput fewPositions = in;
  fewPositions.x.pop_back();
  HuxLineTracker t;
  t.setLine(fewPositions);
  t.setDip(constantDip(in));
  EXPECT_THROW(t.run(message, &slice), std::invalid_argument);
  // The message goes with a false return; a run that throws leaves it empty.
  EXPECT_TRUE(message.isEmpty());
}

namespace {

// Flat peaks of amplitude 5: 20 traces at sample 20, the first 10 at 40, the
// first 5 at 60.
HuxLineInput threeEvents()
{
  Traces traces(20, std::vector<float>(80, 0.0f));
  for (int i = 0; i < 20; ++i) {
    event(traces[std::size_t(i)], 20, 5);
    if (i < 10)
      event(traces[std::size_t(i)], 40, 5);
    if (i < 5)
      event(traces[std::size_t(i)], 60, 5);
  }
  // With 2 ms per sample from 50 ms on, the events lie at 90, 130 and 170 ms.
  return line(traces, 2.0, 50.0);
}

std::vector<int> lengths(const HuxSlice& slice)
{
  std::vector<int> v;
  for (const HuxHorizon& h : slice.horizons())
    v.push_back(h.size());
  return v;
}

HuxSlice track(const HuxLineInput& in, int mask, vec<int, 2> sizeRange, RecordingMonitor* monitor = nullptr)
{
  HuxLineTracker t;
  t.setLine(in);
  t.setDip(constantDip(in));
  t.setSnapMask(mask);
  t.setSizeRange(sizeRange);
  t.setMonitor(monitor);
  HuxSlice slice(-1, -1);
  QString message;
  // An ASSERT cannot stand here: googletest's fatal checks return without a value, and this
  // function returns a slice.
  EXPECT_TRUE(t.run(message, &slice));
  return slice;
}

} // namespace

TEST(LineTrackerRun, ExtractsGroupsOfTheKeptSizes)
{
  // Both ends of the size range are included: the horizon of 10 points passes with 10 as the lower
  // and as the upper limit.
  const HuxLineInput in = threeEvents();
  EXPECT_EQ(lengths(track(in, 2, {2, INT_MAX})), (std::vector<int>{20, 10, 5}));
  EXPECT_EQ(lengths(track(in, 2, {10, INT_MAX})), (std::vector<int>{20, 10})); // delete shorter than 10
  EXPECT_EQ(lengths(track(in, 2, {2, 10})), (std::vector<int>{10, 5}));        // delete longer than 10
  EXPECT_EQ(lengths(track(in, 2, {1, 1})).size(), 0u); // single points: none left after merging
}

TEST(LineTrackerRun, HorizonsCarryTraceInCrosslineAndGroupName)
{
  // The limits drop the horizons of 20 and 10 points. The one left began as the third point of
  // trace 0, hence group index 2, although it is the only horizon in the slice.
  const HuxSlice slice = track(threeEvents(), 2, {2, 5});
  ASSERT_EQ(slice.size(), 1);
  const HuxHorizon& h = slice.horizons()[0];
  EXPECT_EQ(h.name(), "horizon_2"); // the group's index, not the count of horizons
  EXPECT_EQ(h.snapMode(), 2);
  ASSERT_EQ(h.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.points()[i].crossline(), i);
    EXPECT_EQ(h.points()[i].iline(), 0);
    EXPECT_DOUBLE_EQ(h.points()[i].time(), 50.0 + 60 * 2.0);
    EXPECT_FLOAT_EQ(h.points()[i].amplitude(), 5.0f);
  }
}

TEST(LineTrackerRun, SnapModesOfTheHorizons)
{
  // A wave with every kind of point on every trace.
  Traces traces(12, std::vector<float>(64));
  // The phase of 0.3 puts extrema and crossings between the samples, the first peak near 3.2, and
  // 64 samples hold four periods of 16.
  for (auto& trace : traces)
    for (std::size_t k = 0; k < trace.size(); ++k)
      trace[k] = float(std::sin(2 * M_PI * double(k) / 16.0 + 0.3));
  const HuxLineInput in = line(traces);
  for (int mode : {1, 2, 3, 4, 5, 6}) {
    std::set<int> modes;
    const HuxSlice slice = track(in, HuxLineTracker::snapMaskFromMode(mode), {2, INT_MAX});
    for (const HuxHorizon& h : slice.horizons())
      modes.insert(h.snapMode());
    // A horizon's snap mode names one kind: modes 3 and 6 give horizons of two kinds but none that
    // mixes them, and falling crossings, kind 8, are reported as 5.
    const std::map<int, std::set<int>> expected = {{1, {1}}, {2, {2}}, {3, {1, 2}}, {4, {4}}, {5, {5}}, {6, {4, 5}}};
    EXPECT_EQ(modes, expected.at(mode)) << "snap mode " << mode;
  }
}

TEST(LineTrackerRun, ReportsProgressAndStages)
{
  RecordingMonitor monitor;
  track(threeEvents(), 2, {2, INT_MAX}, &monitor);
  EXPECT_EQ(monitor.infos, (QStringList{"Identifying tracking points..", "Identifying merge possibilities..",
                                        "Tracking.."}));
  // Calling back() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(monitor.progress.empty());
  EXPECT_EQ(monitor.progress.back(), 100);
  for (int type : monitor.types)
    EXPECT_EQ(type, HuxLineTracker::ProgressType);
  for (int p : monitor.progress)
    EXPECT_TRUE(p >= 0 && p <= 100) << p;
}
