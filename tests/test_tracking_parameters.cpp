// The PARAMETERS text of tracking datasets: the one record that writes and
// reads it, against texts of the stored layout.
#include "HuxTrackingParameters.h"

#include <gtest/gtest.h>

using namespace Kalvor;

TEST(TrackingParameters, TextsOfTheStoredLayoutReadBackAndWriteAgainUnchanged)
{
  const struct {
    const char* text;
    const char* type;
    HuxTrackingParameters::Range inlines, crosslines;
    bool extra;
    int stride;
    int snap;
  } cases[] = {
      // A cube with unequal steps and a fractional time step.
      {"DATASET_TYPE=INLINE_TRACKING;START_INLINE=101;END_INLINE=141;INT_INLINE=2;START_CROSSLINE=7;"
       "END_CROSSLINE=37;INT_CROSSLINE=3;START_TIME=4;END_TIME=1000;INT_TIME=2.5;SNAP_MODE=3;TRACK_DIRECTION=0;",
       "INLINE_TRACKING", {101, 141, 2}, {7, 37, 3}, false, 1, 3},
      // A bricked cube tracked every fourth line.
      {"DATASET_TYPE=CROSSLINE_DIAGONAL_TRACKING;START_INLINE=1;END_INLINE=64;INT_INLINE=1;START_CROSSLINE=1;"
       "END_CROSSLINE=64;INT_CROSSLINE=1;START_TIME=0;END_TIME=996;INT_TIME=4;EXTRA_STEP=4;SNAP_MODE=6;",
       "CROSSLINE_DIAGONAL_TRACKING", {1, 64, 1}, {1, 64, 1}, true, 4, 6},
      // A 2D line has no ranges.
      {"DATASET_TYPE=TRACKING_2D;SNAP_MODE=1;USE_DT=1;", "TRACKING_2D", {}, {}, false, 1, 1},
  };
  for (const auto& c : cases) {
    const HuxTrackingParameters p = HuxTrackingParameters::fromText(QString::fromLatin1(c.text));
    EXPECT_EQ(p.datasetType, QLatin1String(c.type));
    EXPECT_EQ(p.inlines.start, c.inlines.start) << c.text;
    EXPECT_EQ(p.inlines.end, c.inlines.end) << c.text;
    EXPECT_EQ(p.inlines.step, c.inlines.step) << c.text;
    EXPECT_EQ(p.crosslines.step, c.crosslines.step) << c.text;
    EXPECT_EQ(p.hasExtraStep, c.extra) << c.text;
    EXPECT_EQ(p.lineStride(), c.stride) << c.text;
    EXPECT_EQ(p.snapMode, c.snap) << c.text;
    EXPECT_EQ(p.toText(), QString::fromLatin1(c.text));
  }
}

TEST(TrackingParameters, DirectionsHaveTheirDatasetTypes)
{
  const char* expected[] = {"INLINE_TRACKING", "CROSSLINE_TRACKING", "INLINE_DIAGONAL_TRACKING",
                            "CROSSLINE_DIAGONAL_TRACKING", "", "SURFACE", "TRACKING_2D", ""};
  for (int type = 0; type < 8; ++type)
    EXPECT_EQ(HuxTrackingParameters::datasetTypeOf(type), QLatin1String(expected[type])) << type;
}
