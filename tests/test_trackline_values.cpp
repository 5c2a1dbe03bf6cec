// The trackline attribute table: histogram bins, linear and percentile
// thresholds against values worked out by hand, and refused non-finite values.

#include "TracklineAttributeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kalvor;

namespace {

TracklineAttributeValues table(const std::vector<std::vector<float>>& columns)
{
  TracklineAttributeValues t;
  t.resize((long long)columns[0].size(), int(columns.size()));
  for (std::size_t a = 0; a < columns.size(); ++a)
    for (std::size_t l = 0; l < columns[a].size(); ++l)
      t.setValue((long long)l, int(a), columns[a][l]);
  t.updateRanges();
  t.buildHistograms();
  return t;
}

TEST(TracklineAttributeValues, BinsAndThresholdsMatchHandValues)
{
  // Attribute 0: 0, 1, 2, ... 9 (w = 9e-4); attribute 1: ten values of -4,
  // one 6 (w = 1e-3); attribute 2: one value for all (w = 1).
  std::vector<float> ramp, skewed, flat;
  for (int i = 0; i < 10; ++i) {
    ramp.push_back(float(i));
    skewed.push_back(-4.0f);
    flat.push_back(3.5f);
  }
  skewed.push_back(6.0f);
  ramp.push_back(9.0f);
  flat.push_back(3.5f);
  const TracklineAttributeValues t = table({ramp, skewed, flat});

  // Value v of the ramp lands in bin int(v / 9e-4): 1111 for 1, 9999 for 9.
  EXPECT_EQ(t.binCount(0, 0), 1);
  EXPECT_EQ(t.binCount(0, 1111), 1);
  EXPECT_EQ(t.binCount(0, 9999), 2);
  EXPECT_EQ(t.binCount(1, 0), 10);
  EXPECT_EQ(t.binCount(1, 9999), 1);
  EXPECT_EQ(t.binCount(2, 0), 11);
  int sum = 0;
  for (int b = 0; b < TracklineAttributeValues::Bins; ++b)
    sum += t.binCount(0, b);
  EXPECT_EQ(sum, 11);

  struct Case {
    int attribute;
    float fraction;
    int scale;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {0, 0.0f, 0, 0.0, 0.0},  {0, 0.25f, 0, 2.25, 1e-6}, {0, 1.0f, 0, 9.0, 0.0},
      {1, 0.5f, 0, 1.0, 1e-6}, {2, 0.7f, 0, 3.5, 0.0},
      // Percentiles: target int(11 x) tracklines. 0 -> the minimum; 0.5 ->
      // target 5, the fifth trackline (value 4) alone in bin 4444, share 1:
      // the bin's upper edge 4445 w; 1 -> 9 (bin 9999 upper edge).
      {0, 0.0f, 1, 0.0, 0.0},  {0, 0.5f, 1, 4445 * 9e-4, 1e-4}, {0, 1.0f, 1, 9.0, 1e-4},
      // Ten of eleven at -4: target 5 is half of bin 0: -4 + 0.5 w.
      {1, 0.5f, 1, -4.0 + 0.5e-3, 1e-5}, {1, 1.0f, 1, 6.0, 1e-4},
      // One value: both scales give it everywhere.
      {2, 0.3f, 1, 3.5, 0.0},  {2, 1.0f, 1, 3.5, 0.0},
      // Unknown scale.
      {0, 0.5f, 2, -1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("attribute " + std::to_string(c.attribute) + " fraction " + std::to_string(c.fraction) +
                 " scale " + std::to_string(c.scale));
    EXPECT_NEAR(t.valueAtFraction(c.attribute, c.fraction, c.scale), c.expected, c.tolerance);
  }
}

TEST(TracklineAttributeValues, SingleTracklineAndRefusedValues)
{
  const TracklineAttributeValues one = table({{-2.5f}});
  for (int scale : {0, 1})
    for (float f : {0.0f, 0.5f, 1.0f})
      EXPECT_EQ(one.valueAtFraction(0, f, scale), -2.5f);

  TracklineAttributeValues t;
  t.resize(2, 1);
  t.setValue(0, 0, 1.0f);
  const struct {
    float value;
    const char* text;
  } bad[] = {{std::numeric_limits<float>::quiet_NaN(), "TracklineAttributeValues::setValue NaN"},
             {std::numeric_limits<float>::infinity(), "TracklineAttributeValues::setValue Inf"},
             {-std::numeric_limits<float>::infinity(), "TracklineAttributeValues::setValue Inf"}};
  for (const auto& b : bad) {
    try {
      t.setValue(0, 0, b.value);
      ADD_FAILURE() << "accepted " << b.value;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), b.text);
    }
    EXPECT_EQ(t.value(0, 0), 1.0f) << "nothing stored";
  }
  EXPECT_THROW(t.setValue(2, 0, 1.0f), std::out_of_range);
}

} // namespace
