// Track and stop criteria: what refuses a seed or stops a step, and the text form.

#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// A window whose front is the newest point; times and amplitudes from new to old.
std::deque<HuxPoint> window(std::initializer_list<std::pair<double, float>> points)
{
  // push_back keeps the listed order, so the first pair of the list becomes the front. The two
  // leading zeros are the same for each point, which leaves time and amplitude as the only
  // differences.
  std::deque<HuxPoint> w;
  for (const auto& p : points)
    w.push_back(HuxPoint(0, 0, p.first, p.second));
  return w;
}

// The dT test is on in a new HuxStopCriteria, as the dT tests below rely on without setting it.
// Switching it off lets the one criterion a test enables decide the result.
HuxStopCriteria timesOnly()
{
  HuxStopCriteria c(0.0);
  c.useDT = false;
  return c;
}

} // namespace

// met() returns true for a refusal, not for an acceptance. Camels are allowed by default, so the
// positive trough passes until the flag is cleared.
TEST(HuxTrackCriteria, CamelsOffRefusesPositiveTroughsAndNegativePeaks)
{
  HuxTrackCriteria c;
  EXPECT_FALSE(c.met(1, 0.5f));
  c.camels = false;
  // Modes 1 and 2 are refused by the sign of the amplitude, a trough at 0.5 or a peak at -0.5;
  // modes 4 and 5 pass at amplitude 0.
  const struct { int mode; float amplitude; bool met; } cases[] = {
      {1, -0.5f, false}, {1, 0.5f, true}, {2, 0.5f, false}, {2, -0.5f, true}, {4, 0.0f, false}, {5, 0.0f, false}};
  for (const auto& k : cases)
    EXPECT_EQ(c.met(k.mode, k.amplitude), k.met) << k.mode << " " << k.amplitude;
}

// The two-argument met() tests a seed, which has no earlier points to compare with.
TEST(HuxStopCriteria, AmplitudeRangeAndDeviationRefuseSeeds)
{
  HuxStopCriteria c = timesOnly();
  c.useMinMax = true;
  c.minTrough = -10.0;
  c.maxTrough = -2.0;
  c.minPeak = 3.0;
  c.maxPeak = 8.0;
  // -5 lies inside the trough range -10 to -2, -1 lies above it, and 9 exceeds the peak maximum of
  // 8.
  EXPECT_FALSE(c.met(1, -5.0f));
  EXPECT_TRUE(c.met(1, -1.0f));
  EXPECT_TRUE(c.met(2, 9.0f));
  EXPECT_FALSE(c.met(3, 4.0f)); // MinMax tests by sign
  EXPECT_TRUE(c.met(3, -11.0f));
  EXPECT_FALSE(c.met(4, 0.0f)); // zero crossings have no amplitude test
  HuxStopCriteria d = timesOnly();
  d.useDeviation = true;
  d.deviationPercent = 50.0;
  // Half of each extreme becomes the threshold: -10 gives -5 and 20 gives 10. A trough at -6 and a
  // peak at 11 reach it, while -4 and 9 fall short and are refused.
  d.setAmplitudeRange(-10.0f, 20.0f);
  EXPECT_FALSE(d.met(1, -6.0f));
  EXPECT_TRUE(d.met(1, -4.0f));
  EXPECT_FALSE(d.met(2, 11.0f));
  EXPECT_TRUE(d.met(2, 9.0f));
}

TEST(HuxStopCriteria, DTLimitGrowsWithTimeFromTheStartTime)
{
  // 8 ms, increase 1.5 ms per second, start 0: 14 ms at 4000 ms.
  HuxStopCriteria c(0.0);
  c.maxDT = 8.0;
  c.dTIncrease = 0.0015;
  EXPECT_DOUBLE_EQ(c.dTLimit(4000.0), 14.0);
  const HuxPoint none(0, 0, 0.0);
  // A projected time of 0.0 means that there is no projection, so the step is taken from the
  // previous point: 13.9 ms stays under the limit of 14, and 14.1 ms in the next check exceeds it.
  EXPECT_FALSE(c.met(1, window({{4000.0, -1.0f}, {3986.1, -1.0f}}), 0.0, HuxPoint(0, 0, 4000.0)));
  EXPECT_TRUE(c.met(1, window({{4000.0, -1.0f}, {3985.9, -1.0f}}), 0.0, HuxPoint(0, 0, 4000.0)));
  c.setStartTime(1000.0);
  // The increase counts from the start time: 8 + 0.0015 * 3000 = 12.5. Before the start time it
  // does not turn negative, so at 500 ms the limit stays 8 and does not drop to 7.25.
  EXPECT_DOUBLE_EQ(c.dTLimit(4000.0), 12.5);
  EXPECT_DOUBLE_EQ(c.dTLimit(500.0), 8.0);
  c.useDT = false;
  EXPECT_FALSE(c.met(1, window({{4000.0, -1.0f}, {3000.0, -1.0f}}), 0.0, none));
}

TEST(HuxStopCriteria, GradientStepsAreMeasuredFromTheProjectedTime)
{
  HuxStopCriteria c(0.0);
  c.maxDT = 2.0;
  // Previous point 100, projected 110, newest 111: dT 1 from the projection.
  EXPECT_FALSE(c.met(2, window({{111.0, 1.0f}, {100.0, 1.0f}}), 110.0, HuxPoint(0, 0, 111.0)));
  // Measured from 1e-9 the step is 111 ms and from the previous point 11 ms, both above the limit
  // of 2.
  EXPECT_TRUE(c.met(2, window({{111.0, 1.0f}, {100.0, 1.0f}}), 1e-9, HuxPoint(0, 0, 111.0)));
}

TEST(HuxStopCriteria, DT2RefusesAmbiguousChoices)
{
  HuxStopCriteria c = timesOnly();
  c.useDT2 = true;
  c.minDT2 = 4.0;
  // Both distances are taken from the older point at 100. The newest point is 2 ms away, and the
  // last argument of met() is the runner-up, which must be at least 4 ms farther off.
  const auto w = window({{102.0, 1.0f}, {100.0, 1.0f}});
  EXPECT_TRUE(c.met(2, w, 0.0, HuxPoint(0, 0, 95.0)));   // 5 against 2: only 3 apart
  EXPECT_FALSE(c.met(2, w, 0.0, HuxPoint(0, 0, 107.0))); // 7 against 2
  // A runner-up equal to the newest point counts as none. Taken as a rival it would give a gap of
  // 0, and a step with a single candidate would stop.
  EXPECT_FALSE(c.met(2, w, 0.0, HuxPoint(0, 0, 102.0))); // no second choice
}

TEST(HuxStopCriteria, DDTAverageAndRelativeAmplitude)
{
  HuxStopCriteria c = timesOnly();
  c.useDDT = true;
  c.maxDDT = 3.0;
  // The steps are 4 and 2 ms, a change of 2 within the limit of 3. With 110 as the newest time
  // they are 6 and 2, a change of 4.
  EXPECT_FALSE(c.met(1, window({{108.0, -1.0f}, {104.0, -1.0f}, {102.0, -1.0f}}), 0.0, HuxPoint()));
  EXPECT_TRUE(c.met(1, window({{110.0, -1.0f}, {104.0, -1.0f}, {102.0, -1.0f}}), 0.0, HuxPoint()));

  HuxStopCriteria a = timesOnly();
  a.useRelativeAmplitude = true;
  a.relativeAmplitudeLimit = 20;
  // Without averaging only the previous point counts: 1.1 against 1.0 is 10 percent, and the older
  // 2.0 has no say. The next check reaches 30 percent and stops.
  EXPECT_FALSE(a.met(2, window({{0.0, 1.1f}, {0.0, 1.0f}, {0.0, 2.0f}}), 0.0, HuxPoint()));
  EXPECT_TRUE(a.met(2, window({{0.0, 1.3f}, {0.0, 1.0f}, {0.0, 1.0f}}), 0.0, HuxPoint()));
  a.useAverage = true; // against the mean of the older points: 1.5
  // 1.6 is about 7 percent off the mean of 1.5, but would be 60 percent off the previous point
  // alone.
  EXPECT_FALSE(a.met(2, window({{0.0, 1.6f}, {0.0, 1.0f}, {0.0, 2.0f}}), 0.0, HuxPoint()));

  HuxStopCriteria r = timesOnly();
  r.useMinMax = true;
  r.minPeak = 1.0;
  r.useAverage = true; // the mean 1.2 stays in range though the newest does not
  // For the range test the mean includes the newest point, (0.6 + 1.5 + 1.5) / 3 = 1.2, unlike the
  // relative test above, which averages the older ones.
  EXPECT_FALSE(r.met(2, window({{0.0, 0.6f}, {0.0, 1.5f}, {0.0, 1.5f}}), 0.0, HuxPoint()));
  r.useAverage = false;
  EXPECT_TRUE(r.met(2, window({{0.0, 0.6f}, {0.0, 1.5f}, {0.0, 1.5f}}), 0.0, HuxPoint()));
}

TEST(HuxCriteriaText, EveryFieldReadsBack)
{
  HuxTrackCriteria t;
  t.direction = 1;
  t.camels = false;
  t.gradient = false;
  t.backtrack = true;
  t.deletion = true;
  t.deleteLonger = 1;
  t.deletionLimit = 77;
  const HuxTrackCriteria tb = HuxTrackCriteria::fromString(t.asString());
  // Equal texts alone would not reveal a field that the text leaves out, so some fields are also
  // compared directly.
  EXPECT_EQ(tb.asString(), t.asString());
  EXPECT_EQ(tb.direction, 1u);
  EXPECT_EQ(tb.deletionLimit, 77);
  EXPECT_TRUE(tb.backtrack);

  HuxStopCriteria s(1234.5);
  s.setAmplitudeRange(-3.25f, 7.5f);
  s.useAverage = true;
  s.averageSamples = 7;
  s.useDT = false;
  s.maxDT = 0.1 + 0.2; // not exactly representable in a short text
  s.dTIncrease = 0.0015;
  s.useRelativeAmplitude = true;
  s.relativeAmplitudeLimit = 33;
  s.useDT2 = true;
  s.minDT2 = 2.5;
  s.useDDT = true;
  s.maxDDT = 1.75;
  s.useDeviation = true;
  s.deviationPercent = 42.0;
  s.useMinMax = true;
  s.minTrough = -9.999999680285692e37;
  s.maxTrough = -0.5;
  s.minPeak = 0.25;
  s.maxPeak = 9.999999680285692e37;
  s.useLookAhead = true;
  s.lookAheadTraces = 5;
  const HuxStopCriteria sb = HuxStopCriteria::fromString(s.asString(3));
  EXPECT_EQ(sb.asString(3), s.asString(3));
  // The comparison is exact, so the text must carry enough digits to restore the same double.
  EXPECT_EQ(sb.maxDT, s.maxDT);
  EXPECT_EQ(sb.startTime(), 1234.5);
  EXPECT_EQ(sb.amplitudeMinimum(), -3.25f);
  EXPECT_EQ(sb.minTrough, -9.999999680285692e37);
  EXPECT_EQ(sb.lookAheadTraces, 5);
}

TEST(HuxCriteriaText, ReadsOutOfAWholeParameterTextAndNeverUsesItsKeys)
{
  HuxTrackCriteria t;
  t.deletionLimit = 12;
  HuxStopCriteria s(0.0);
  s.maxDT = 6.0;
  const std::string criteria = t.asString() + s.asString(1);
  // find() also matches inside longer words, so no criteria key may even contain one of these
  // names. Otherwise a reader of the whole parameter text could take a criterion for a range or
  // the snap mode.
  for (const char* key : {"DATASET_TYPE", "START_", "END_", "INT_", "EXTRA_STEP", "SNAP_MODE"})
    EXPECT_EQ(criteria.find(key), std::string::npos) << key;
  const std::string parameters = "DATASET_TYPE=INLINE_TRACKING;START_INLINE=100;END_INLINE=300;INT_INLINE=1;"
                                 "START_TIME=0;END_TIME=4000;INT_TIME=4;SNAP_MODE=2;" + criteria;
  EXPECT_EQ(HuxTrackCriteria::fromString(parameters).deletionLimit, 12);
  EXPECT_EQ(HuxStopCriteria::fromString(parameters).maxDT, 6.0);
  EXPECT_EQ(HuxStopCriteria::fromString("").asString(), HuxStopCriteria(0.0).asString());
}

TEST(HuxCriteriaText, BadValuesNameTheirKey)
{
  try {
    HuxStopCriteria::fromString("STOP_MAX_DT=eight;");
    // Reached only when the text "eight" is accepted as a number.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("STOP_MAX_DT"), std::string::npos);
  }
  // The flag takes 0 or 1, so 2 is refused rather than read as true. The limit in the next check
  // does not fit a 32-bit int and must throw instead of wrapping.
  EXPECT_THROW(HuxTrackCriteria::fromString("TRACK_CAMELS=2;"), std::runtime_error);
  EXPECT_THROW(HuxTrackCriteria::fromString("TRACK_DELETION_LIMIT=99999999999;"), std::runtime_error);
}
