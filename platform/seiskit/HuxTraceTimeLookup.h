#pragma once
// The times already taken on each trace of a section, so that two horizons of
// one tracking pass never pass through the same event. Times are compared
// exactly: they come from the same event positions.

#include <vector>

namespace Kalvor {

class HuxTraceTimeLookup {
public:
  // Clears every trace and keeps n empty ones.
  void setNTraces(int n);
  int nTraces() const { return int(m_times.size()); }

  // Times on traces outside 0 .. nTraces - 1 are neither kept nor found.
  void addTime(int trace, float time);
  bool hasTime(int trace, float time) const;
  void delTime(int trace, float time);
  void clear();

private:
  // Sorted per trace; few entries each.
  std::vector<std::vector<float>> m_times;
};

} // namespace Kalvor
