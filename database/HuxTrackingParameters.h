#pragma once
// The PARAMETERS text of a tracking dataset, written by the tracking job and
// read by everything that steps through a dataset's slices: one record owns
// the keys. The text is "DATASET_TYPE=<direction>;" followed, for cubes and
// bricked cubes, by the ranges ("START_INLINE=…;END_INLINE=…;INT_INLINE=…;",
// the same for crosslines and time) and, for bricked cubes, "EXTRA_STEP=…;",
// then "SNAP_MODE=…;" and the track and stop criteria's own text.

#include <QString>

namespace Kalvor {

struct HuxTrackingParameters {
  struct Range {
    int start = 0;
    int end = 0;
    int step = 0;
  };

  // "INLINE_TRACKING", "CROSSLINE_TRACKING", "INLINE_DIAGONAL_TRACKING",
  // "CROSSLINE_DIAGONAL_TRACKING", "SURFACE" or "TRACKING_2D".
  QString datasetType;
  bool hasRanges = false;
  Range inlines;
  Range crosslines;
  double timeStart = 0.0;
  double timeEnd = 0.0;
  double timeStep = 0.0;
  // Bricked cubes only: every how many lines a brick was tracked.
  bool hasExtraStep = false;
  int extraStep = 0;
  int snapMode = 0;
  // The criteria's own text (their asString), appended as it is.
  QString criteriaText;

  // The dataset-type key of a tracking direction 0-3 (5 surface, 6 2D line); empty otherwise.
  static QString datasetTypeOf(int trackingType);

  QString toText() const;
  // Reads the keys back; those absent keep their defaults.
  static HuxTrackingParameters fromText(const QString& text);

  // Every how many lines the inline direction was tracked: the extra step, at least 1.
  int lineStride() const { return hasExtraStep && extraStep > 1 ? extraStep : 1; }
};

} // namespace Kalvor
