#include "HuxTraceTimeLookup.h"

#include <algorithm>

namespace Kalvor {

void HuxTraceTimeLookup::setNTraces(int n)
{
  // Each trace keeps its storage for the next section.
  m_times.resize(size_t(std::max(n, 0)));
  for (std::vector<float>& times : m_times)
    times.clear();
}

void HuxTraceTimeLookup::addTime(int trace, float time)
{
  if (trace < 0 || trace >= nTraces())
    return;
  std::vector<float>& times = m_times[size_t(trace)];
  const auto it = std::lower_bound(times.begin(), times.end(), time);
  if (it == times.end() || *it != time)
    times.insert(it, time);
}

bool HuxTraceTimeLookup::hasTime(int trace, float time) const
{
  if (trace < 0 || trace >= nTraces())
    return false;
  const std::vector<float>& times = m_times[size_t(trace)];
  return std::binary_search(times.begin(), times.end(), time);
}

void HuxTraceTimeLookup::delTime(int trace, float time)
{
  if (trace < 0 || trace >= nTraces())
    return;
  std::vector<float>& times = m_times[size_t(trace)];
  const auto it = std::lower_bound(times.begin(), times.end(), time);
  if (it != times.end() && *it == time)
    times.erase(it);
}

void HuxTraceTimeLookup::clear()
{
  m_times.clear();
}

} // namespace Kalvor
