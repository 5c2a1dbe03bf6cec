#pragma once
// The band of tentative voxels of the geobody march: the next voxel to
// accept is the one of smallest time, then of smallest voxel index. The
// march takes it when a step can add more time than GeobodyBuckets spans.
//
// Times taken out never decrease (costs are not negative), so the band is a
// radix heap on the time: entries sit in buckets by the highest bit in which
// their time differs from the last time taken, and only the entries of that
// last time are kept ordered, by index, in a small heap. A voxel whose time
// drops is pushed again; its older entries stay behind and the march drops
// them when they come up (the voxel is accepted by then).
//
// Index is the unsigned type that holds every voxel index: 32 bits keep an
// entry in 8 bytes; sub-volumes of more voxels take 64.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Kalvor {

template <class Index>
class GeobodyBand {
public:
  struct Entry {
    std::int32_t time = 0;
    std::int64_t index = 0;
  };

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }

  // time must not be below the last time popped.
  void push(std::int32_t time, std::int64_t index)
  {
    const std::uint32_t t = static_cast<std::uint32_t>(time);
    if (time < 0 || t < m_last)
      throw std::logic_error("geobody band: a time below the last one taken");
    ++m_size;
    if (t == m_last)
      pushCurrent(static_cast<Index>(index));
    else
      m_buckets[bucketOf(t)].push_back(Stored{t, static_cast<Index>(index)});
  }

  Entry pop()
  {
    if (m_size == 0)
      throw std::logic_error("geobody band: pop from an empty band");
    if (m_current.empty())
      refill();
    std::pop_heap(m_current.begin(), m_current.end(), std::greater<Index>());
    const Index index = m_current.back();
    m_current.pop_back();
    --m_size;
    return Entry{static_cast<std::int32_t>(m_last), static_cast<std::int64_t>(index)};
  }

  // Takes the next entry that keep(index) says still counts into e; false
  // when none is left. keep is asked about each entry when it comes up.
  template <class Keep>
  bool next(Entry& e, Keep&& keep)
  {
    while (m_size > 0) {
      e = pop();
      if (keep(e.index))
        return true;
    }
    return false;
  }

private:
  struct Stored {
    std::uint32_t time;
    Index index;
  };

  int bucketOf(std::uint32_t time) const
  {
    const std::uint32_t diff = time ^ m_last;
    return diff == 0 ? 0 : 32 - __builtin_clz(diff);
  }

  void pushCurrent(Index index)
  {
    m_current.push_back(index);
    std::push_heap(m_current.begin(), m_current.end(), std::greater<Index>());
  }

  void refill()
  {
    int b = 1;
    while (m_buckets[b].empty())
      ++b;
    std::vector<Stored> moving;
    moving.swap(m_buckets[b]);
    std::uint32_t least = moving.front().time;
    for (const Stored& s : moving)
      least = std::min(least, s.time);
    m_last = least;
    for (const Stored& s : moving) {
      if (s.time == m_last)
        pushCurrent(s.index);
      else
        m_buckets[bucketOf(s.time)].push_back(s);
    }
    // Keep the bucket's memory for its next use.
    moving.clear();
    if (m_buckets[b].empty())
      m_buckets[b].swap(moving);
  }

  std::uint32_t m_last = 0;
  std::vector<Index> m_current;        // min-heap of the indexes at time m_last
  std::vector<Stored> m_buckets[33];   // bucket b > 0: highest differing bit b - 1
  std::size_t m_size = 0;
};

} // namespace Kalvor
