#pragma once
// One run of the trackline attribute computation on a 2D line's tracking
// dataset: the inputs the dialog fills, and the run that stores eighteen
// cell fields per trackline in the dataset's display data.

#include "DBaseRef.h"
#include "DBaseSeismicLine.h"
#include "HuxTracklineAttributes.h"
#include "HuxTracklineLaps.h"

#include <QString>

#include <functional>

namespace Kalvor {

struct HuxTracklineAttributeSettings {
  DBaseRef<DBaseSeismicLine> line;
  QString tracking;
  double maxDist = 2000.0;
  int minSizeEndpointLine = 150;
  int minSizeIntersectedLine = 150;
  int endpointTangentLength = 40;
  int intersectionTangentLength = 40;
  int windowWidth = 11;
  int windowHeight = 11;

  // Where the run reports: progress (false to cancel), the display data sets
  // it shows and a warning; unset ones are silent.
  HuxTracklineProgress progress;
  HuxShowDataSet show;
  std::function<void(const QString& text)> warn;

  // True when the fields were stored; false when the tracking is missing or
  // unusable (after a warning) or the user cancelled.
  bool run();
};

} // namespace Kalvor
