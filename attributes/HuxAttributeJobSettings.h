#pragma once
// The inputs of one run of the seismic attributes job, copied from the
// wizard's pages in the GUI thread before the job's thread starts.

#include "HuxSeismicAttributeType.h"

#include <QString>

namespace Kalvor {

struct HuxAttributeJobSettings {
  QString seismicReference; // "<project> : /<path>"
  QString surfaceDataset;
  int startTime = 0; // ms; surfaces whose MIN_TIME lies in [startTime, endTime]
  int endTime = 0;
  HuxSeismicAttributeType attributeType = HuxSeismicAttributeType::RMS;
  QString attributeName;
  int windowTop = 0; // ms relative to each surface point
  int windowBottom = 0;
  QString externalCube; // reference text; empty for none
  QString trackingDataset; // facies: empty for the dataset's own
  QString trackingSource;  // facies: "From Inline" or another source
  QString userFunction;
};

} // namespace Kalvor
