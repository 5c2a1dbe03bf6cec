#pragma once
// Event types of job progress sent to a running page. Both are plain ints, so
// the literals 2235 and 2236 and QEvent::Type values pass where a type is asked.

namespace Kalvor {

enum JobProgressEventType {
  JobProgressInStep = 2235,  // progress inside one step of a job
  JobProgressOverItems = 2236  // progress over the items a job works through
};

} // namespace Kalvor
