#pragma once
// The times already taken on each trace of a section, so that two horizons of
// one tracking pass never pass through the same event. Times are compared
// exactly (as floats: -0 and 0 are one time; NaN is never kept).
//
// With a sampling (setSampling) each trace has one slot per sample: a time
// lives in the slot of the sample it falls in, and a second time in a taken
// slot, or a time outside the trace, goes to a sorted list of the trace. The
// events of one kind lie on distinct samples, so the lists stay empty and a
// test reads one slot. Without a sampling (or on a section too large for
// the slots) every time goes to the lists.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kalvor {

class HuxTraceTimeLookup {
public:
  // Clears every trace and keeps n empty ones, without a sampling.
  void setNTraces(int n);
  // Clears every trace and keeps n empty ones of samples slots each; the time
  // t falls in the sample floor((t - timeOffset) / sampleInterval).
  void setSampling(int n, int samples, double timeOffset, double sampleInterval);
  int nTraces() const { return m_traces; }

  // Times on traces outside 0 .. nTraces - 1 are neither kept nor found.
  void addTime(int trace, float time)
  {
    if (unsigned(trace) >= unsigned(m_traces))
      return;
    const long slot = slotOf(trace, time);
    // Without listed times a free slot cannot hide the time elsewhere.
    if (slot >= 0 && m_listed == 0 && !taken(slot)) {
      m_slots[size_t(slot)] = time;
      setTaken(slot, true);
      return;
    }
    add(trace, time, slot);
  }
  bool hasTime(int trace, float time) const
  {
    if (unsigned(trace) >= unsigned(m_traces))
      return false;
    const long slot = slotOf(trace, time);
    if (slot >= 0 && taken(slot) && m_slots[size_t(slot)] == time)
      return true;
    return m_listed != 0 && listed(trace, time);
  }
  void delTime(int trace, float time)
  {
    if (unsigned(trace) >= unsigned(m_traces))
      return;
    const long slot = slotOf(trace, time);
    // A time is kept once: in its slot or in the list, never both.
    if (slot >= 0 && taken(slot) && m_slots[size_t(slot)] == time)
      setTaken(slot, false);
    else if (m_listed != 0)
      unlist(trace, time);
  }
  // Forgets every trace and its storage.
  void clear();

private:
  // The slot of a time on a trace, or -1 when it has none.
  long slotOf(int trace, float time) const
  {
    const double sample = (double(time) - m_timeOffset) * m_perInterval;
    if (!(sample >= 0.0 && sample < m_samplesD))
      return -1;
    return long(trace) * m_samples + long(sample);
  }
  bool taken(long slot) const { return (m_taken[size_t(slot) >> 6] >> (slot & 63)) & 1u; }
  void setTaken(long slot, bool on)
  {
    const uint64_t bit = uint64_t(1) << (slot & 63);
    m_taken[size_t(slot) >> 6] = on ? m_taken[size_t(slot) >> 6] | bit : m_taken[size_t(slot) >> 6] & ~bit;
  }
  bool listed(int trace, float time) const;
  void add(int trace, float time, long slot);
  void unlist(int trace, float time);
  void reset(int n);

  int m_traces = 0;
  int m_samples = 0;
  double m_samplesD = 0.0;
  double m_timeOffset = 0.0;
  double m_perInterval = 1.0;
  // The time of each slot, valid where its bit in m_taken is set: the bits
  // are few enough to stay in the cache and to clear at once.
  std::vector<float> m_slots;
  std::vector<uint64_t> m_taken;
  // The sorted lists of the times without a free slot, and how many they hold.
  std::vector<std::vector<float>> m_lists;
  size_t m_listed = 0;
};

} // namespace Kalvor
