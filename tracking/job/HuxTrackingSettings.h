#pragma once
// One tracking run's settings where the wizard meets the job: the snap mode
// and the track and stop criteria. The criteria editor reads and shows one;
// the job, the preview and the default names take one, so none of them
// needs a window.

#include "HuxSnapMode.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <QString>

namespace Kalvor {

struct HuxTrackingSettings {
  HuxSnapMode snapMode = SnapMin;
  HuxTrackCriteria track;
  HuxStopCriteria stop;
};

// The snap mode as the editor lists it: "Min", "Max", "MinMax", "Min to Zero",
// "Max to Zero", "Zero".
QString snapModeText(HuxSnapMode mode);

} // namespace Kalvor
