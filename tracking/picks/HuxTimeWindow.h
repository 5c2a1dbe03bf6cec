#pragma once
// The time window a pick narrows to when asked for a range.

namespace Kalvor {

// Starts from current and takes each value of range that asks for a later
// start, an earlier end or a larger step than the object's own; true when
// any value was taken (out is then the window to use).
bool narrowedTimeWindow(const double current[3], const double own[3], const double range[3], double out[3]);

} // namespace Kalvor
