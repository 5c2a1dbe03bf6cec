#pragma once
// Where a pick reports its lines: the job's running page implements it. Picks
// of parallel loops call postInfo from worker threads, so an implementation
// must be safe to call from any thread at once (for example by posting an
// event to the page's own thread).

#include <QString>

namespace Kalvor {

class HuxPickMonitor {
public:
  virtual ~HuxPickMonitor() = default;
  virtual void postInfo(const QString& line) = 0;
};

} // namespace Kalvor
