#pragma once
// The band of tentative voxels of the geobody march when the time a step
// can add is bounded: a circular array of buckets, one per time, over the
// window from the last time taken to that bound. Every entry lies inside
// the window, so a bucket holds a single time and an entry is just its
// voxel index. A bucket is sorted by index when its turn comes; indexes
// pushed at that same time afterwards (free neighbours) wait in a small
// heap beside it. Same order as GeobodyBand: time, then voxel index.
//
// A voxel whose time drops is pushed again; its older entry stays behind
// and the march drops it when it comes up.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Kalvor {

template <class Index>
class GeobodyBuckets {
public:
  struct Entry {
    std::int32_t time;
    std::int64_t index;
  };

  // span: the most a push may lie above the last time taken.
  explicit GeobodyBuckets(std::uint32_t span)
  {
    std::uint32_t count = 64;
    while (count <= span)
      count *= 2;
    m_mask = count - 1;
    m_buckets.resize(count);
    m_filled.assign(count / 64, 0);
  }

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }

  void push(std::int32_t time, std::int64_t index)
  {
    const std::uint32_t t = static_cast<std::uint32_t>(time);
    // Below the last time the difference wraps round to above the window.
    if (time < 0 || t - m_last > m_mask)
      throw std::logic_error("geobody buckets: a time outside the window");
    ++m_size;
    if (t == m_last && m_taking) {
      m_late.push_back(static_cast<Index>(index));
      std::push_heap(m_late.begin(), m_late.end(), std::greater<Index>());
      return;
    }
    const std::uint32_t b = t & m_mask;
    std::vector<Index>& bucket = m_buckets[b];
    if (bucket.empty())
      m_filled[b >> 6] |= std::uint64_t(1) << (b & 63);
    bucket.push_back(static_cast<Index>(index));
  }

  Entry pop()
  {
    if (m_size == 0)
      throw std::logic_error("geobody buckets: pop from an empty band");
    std::vector<Index>& current = m_buckets[m_last & m_mask];
    if (!m_taking || (m_pos == current.size() && m_late.empty()))
      advance();
    std::vector<Index>& now = m_buckets[m_last & m_mask];
    Index index;
    if (!m_late.empty() && (m_pos == now.size() || m_late.front() < now[m_pos])) {
      std::pop_heap(m_late.begin(), m_late.end(), std::greater<Index>());
      index = m_late.back();
      m_late.pop_back();
    } else {
      index = now[m_pos++];
    }
    --m_size;
    return Entry{static_cast<std::int32_t>(m_last), static_cast<std::int64_t>(index)};
  }

private:
  static constexpr std::uint32_t kNone = ~std::uint32_t(0);

  // The distance from time to the first filled bucket at or after it, kNone when none.
  std::uint32_t filledFrom(std::uint32_t time) const
  {
    const std::uint32_t start = time & m_mask;
    const std::size_t words = m_filled.size();
    std::size_t w = start >> 6;
    std::uint64_t bits = m_filled[w] & (~std::uint64_t(0) << (start & 63));
    for (std::size_t n = 0; n <= words; ++n) {
      if (bits != 0) {
        const std::uint32_t b = static_cast<std::uint32_t>(w * 64 + std::size_t(__builtin_ctzll(bits)));
        return (b - start) & m_mask;
      }
      w = w + 1 == words ? 0 : w + 1;
      bits = m_filled[w];
    }
    return kNone;
  }

  // Moves to the next filled bucket and sorts it.
  void advance()
  {
    std::uint32_t next = m_last;
    if (m_taking) {
      m_buckets[m_last & m_mask].clear();
      ++next;
    }
    m_pos = 0;
    m_last = next + filledFrom(next);
    m_taking = true;
    const std::uint32_t b = m_last & m_mask;
    m_filled[b >> 6] &= ~(std::uint64_t(1) << (b & 63));
    std::sort(m_buckets[b].begin(), m_buckets[b].end());
  }

  std::uint32_t m_mask = 0;
  std::vector<std::vector<Index>> m_buckets; // by time & m_mask
  std::vector<std::uint64_t> m_filled;       // a bit per bucket holding entries not taken up yet
  std::uint32_t m_last = 0;                  // the time of the bucket being taken
  bool m_taking = false;                     // whether the bucket of m_last is sorted and being taken
  std::size_t m_pos = 0;                     // next entry of that bucket
  std::vector<Index> m_late;                 // min-heap: pushed at m_last after its bucket was sorted
  std::size_t m_size = 0;
};

} // namespace Kalvor
