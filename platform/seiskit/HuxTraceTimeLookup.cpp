/*
 * Keeps the slot bits, slot times and sorted overflow lists in step, so that a time is held at
 * most once per trace. The inline methods in the header handle the common slot case and come here
 * for the rest. A lookup must be sized by setNTraces or setSampling before it keeps anything.
 */
#include "HuxTraceTimeLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kalvor {

void HuxTraceTimeLookup::reset(int n)
{
  // The lists are emptied before the count is zeroed, because a zero count makes lookups and later
  // resets skip them.
  if (m_listed != 0)
    for (std::vector<float>& times : m_lists)
      times.clear();
  m_listed = 0;
  m_traces = std::max(n, 0);
  // Each trace keeps its storage for the next section.
  if (m_lists.size() < size_t(m_traces))
    m_lists.resize(size_t(m_traces));
}

void HuxTraceTimeLookup::setNTraces(int n)
{
  reset(n);
  // Zero samples make slotOf return -1 for every time, which sends all times to the lists.
  m_samples = 0;
  m_samplesD = 0.0;
  m_timeOffset = 0.0;
  m_perInterval = 1.0;
  m_taken.clear();
}

void HuxTraceTimeLookup::setSampling(int n, int samples, double timeOffset, double sampleInterval)
{
  reset(n);
  const size_t slots = size_t(m_traces) * size_t(std::max(samples, 0));
  // Slots cost as much as the section's samples; beyond this the lists serve.
  constexpr size_t MaxSlots = size_t(1) << 27;
  const bool sampled = samples > 0 && slots <= MaxSlots && sampleInterval > 0.0 && std::isfinite(sampleInterval) &&
                       std::isfinite(timeOffset);
  m_samples = sampled ? samples : 0;
  m_samplesD = double(m_samples);
  m_timeOffset = sampled ? timeOffset : 0.0;
  m_perInterval = sampled ? 1.0 / sampleInterval : 1.0;
  // Rounds up to whole 64-bit words: 65 slots need 2.
  const size_t words = sampled ? (slots + 63) / 64 : 0;
  if (m_slots.size() < slots && sampled)
    m_slots.resize(slots);
  // Clearing the bits is enough; old values in m_slots are not read while their bit is off.
  m_taken.assign(words, uint64_t(0));
}

bool HuxTraceTimeLookup::listed(int trace, float time) const
{
  const std::vector<float>& times = m_lists[size_t(trace)];
  return std::binary_search(times.begin(), times.end(), time);
}

void HuxTraceTimeLookup::add(int trace, float time, long slot)
{
  if (std::isnan(time))
    return;
  if (slot >= 0 && taken(slot) && m_slots[size_t(slot)] == time)
    return;
  // A free slot is not proof that the time is new. If A holds the slot and B is listed, deleting A
  // frees the slot; adding B again must then find it in the list.
  if (slot >= 0 && !taken(slot) && !(m_listed != 0 && listed(trace, time))) {
    m_slots[size_t(slot)] = time;
    setTaken(slot, true);
    return;
  }
  std::vector<float>& times = m_lists[size_t(trace)];
  const auto it = std::lower_bound(times.begin(), times.end(), time);
  if (it == times.end() || *it != time) {
    times.insert(it, time);
    ++m_listed;
  }
}

void HuxTraceTimeLookup::unlist(int trace, float time)
{
  std::vector<float>& times = m_lists[size_t(trace)];
  const auto it = std::lower_bound(times.begin(), times.end(), time);
  if (it != times.end() && *it == time) {
    times.erase(it);
    --m_listed;
  }
}

void HuxTraceTimeLookup::clear()
{
  m_traces = m_samples = 0;
  m_samplesD = 0.0;
  m_timeOffset = 0.0;
  m_perInterval = 1.0;
  m_slots = {};
  m_taken = {};
  m_lists = {};
  m_listed = 0;
}

} // namespace Kalvor
