#pragma once
// A job's progress in percent. The event's type is its JobProgressEventType:
// 2235 inside one step, 2236 over items.

#include "JobProgressEventType.h"

#include <QEvent>

namespace Kalvor {

class JobProgressEvent : public QEvent {
public:
  JobProgressEvent(int percentage, int progressType);
  ~JobProgressEvent() override;

  int percentage() const { return m_percentage; }

private:
  int m_percentage;
};

} // namespace Kalvor
