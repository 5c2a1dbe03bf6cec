#pragma once
// Where the line tracker reports to: info lines, progress in percent tagged
// with a progress event type, and a warning the user must acknowledge. The
// job's running page implements it; tests record the calls.

#include <QString>

namespace Kalvor {

class HuxLineTrackerMonitor {
public:
  virtual ~HuxLineTrackerMonitor() = default;

  // Both must be safe to call from any thread.
  virtual void setInfoMessage(const QString& text) = 0;
  virtual void setProgress(int percent, int type) = 0;

  // Called in the tracker's thread; a dialog front end shows a modal box.
  virtual void showWarning(const QString& title, const QString& text) = 0;
};

} // namespace Kalvor
