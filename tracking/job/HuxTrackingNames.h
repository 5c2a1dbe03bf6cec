#pragma once
// Texts the tracking wizard composes from a run's settings: the default names
// of the output datasets, the name of a displayed result and the job
// description.

#include "HuxTrackingSettings.h"

#include <QString>

namespace Kalvor {

struct HuxTrackingReference;

// "_" + snap mode, then "_delshort10tr"/"_dellong10tr", "_dt8" + "_dyn15",
// "_dA10", "_ddt3" for the criteria that are on.
QString outputNameTail(const HuxTrackingSettings& settings);
// Snap mode, then "_delshort10"/"_dellong10", "_dt8", "_ddt3" for the criteria that are on.
QString displayNameTail(const HuxTrackingSettings& settings);

// The five output names; empty where they do not fit the object: "2D" + tail
// for a 2D line, "INL", "CRL", "INL_DIA", "CRL_DIA" + tail for a whole cube.
struct HuxTrackingOutputNames {
  QString inlineName, crosslineName, inlineDiagonalName, crosslineDiagonalName, line2DName;
};
HuxTrackingOutputNames defaultOutputNames(const HuxTrackingReference& ref, const HuxTrackingSettings& settings);

// The name a picked-slice or 2D line result is shown under.
QString resultDisplayName(const HuxTrackingReference& ref, const HuxTrackingSettings& settings);
// The job description lines, each ending in "\n".
QString trackingJobDescription(const QString& seismicText, const HuxTrackingReference& ref,
                               const HuxTrackingSettings& settings);

} // namespace Kalvor
