#pragma once
// Where the tracking job reports: its lines (through the HuxPickMonitor side,
// which picks share) and its progress. The job runs in the GUI thread but
// reports from the workers of its parallel loops too, so both operations
// must be safe from any thread at once.

#include "HuxPickMonitor.h"

namespace Kalvor {

class HuxJobMonitor : public HuxPickMonitor {
public:
  // progressType: 2235 inside one step (JobProgressEventType).
  virtual void postProgress(int percent, int progressType) = 0;
  // A modal warning for the user; called in the GUI thread only.
  virtual void showWarning(const QString& /*title*/, const QString& /*text*/) {}
  // The run is over: the wizard's monitor beeps.
  virtual void runEnded() {}
  // Between batches of a long run, so that the user's Cancel is seen.
  virtual void letEventsRun() {}
};

} // namespace Kalvor
