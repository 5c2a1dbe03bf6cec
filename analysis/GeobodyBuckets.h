#pragma once
// The band of tentative voxels of the geobody march when the time a step
// can add is bounded: buckets on two levels over the window from the last
// time taken to that bound. The window is cut into blocks of 256 times; a
// ring of block buckets holds (time, index) pairs of the blocks to come,
// and the current block is spread into 256 buckets of one time each, which
// hold just indexes. A bucket of one time is sorted by index when its turn
// comes; indexes pushed at that same time afterwards (free neighbours) wait
// in a small heap beside it. Same order as GeobodyBand: time, then voxel
// index. Few buckets, so the ends where pushes land stay in the cache.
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
    std::int32_t time = 0;
    std::int64_t index = 0;
  };

  // span: the most a push may lie above the last time taken.
  explicit GeobodyBuckets(std::uint32_t span)
  {
    std::uint32_t blocks = 4;
    while (blocks < (span >> kBlockBits) + 2)
      blocks *= 2;
    m_blockMask = blocks - 1;
    // Then a push lies at most blocks - 1 blocks above the current one.
    m_window = (blocks - 2) * kBlock + kBlock - 1;
    m_blocks.resize(blocks);
    m_blockFilled.assign((blocks + 63) / 64, 0);
  }

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }

  void push(std::int32_t time, std::int64_t index)
  {
    const std::uint32_t t = static_cast<std::uint32_t>(time);
    // Below the last time the difference wraps round to above the window.
    if (time < 0 || t - m_last > m_window)
      throw std::logic_error("geobody buckets: a time outside the window");
    ++m_size;
    if (t == m_last && m_taking) {
      m_late.push_back(static_cast<Index>(index));
      std::push_heap(m_late.begin(), m_late.end(), std::greater<Index>());
      return;
    }
    if ((t >> kBlockBits) == m_block) {
      const std::uint32_t b = t & (kBlock - 1);
      if (m_times[b].empty())
        m_timeFilled[b >> 6] |= std::uint64_t(1) << (b & 63);
      m_times[b].push_back(static_cast<Index>(index));
      return;
    }
    const std::uint32_t b = (t >> kBlockBits) & m_blockMask;
    if (m_blocks[b].empty())
      m_blockFilled[b >> 6] |= std::uint64_t(1) << (b & 63);
    m_blocks[b].push_back(Stored{t, static_cast<Index>(index)});
  }

  Entry pop()
  {
    if (m_size == 0)
      throw std::logic_error("geobody buckets: pop from an empty band");
    Entry e;
    next(e, [](std::int64_t) { return true; });
    return e;
  }

  // Takes the next entry that keep(index) says still counts into e; false
  // when none is left. keep is asked once about each entry, after every
  // entry of a smaller time has been taken: for the entries of a time in one
  // go when its turn comes, before its bucket is sorted.
  template <class Keep>
  bool next(Entry& e, Keep&& keep)
  {
    while (m_size > 0) {
      const std::vector<Index>& now = m_times[m_last & (kBlock - 1)];
      if (!m_taking || (m_pos == now.size() && m_late.empty())) {
        advance(keep);
        continue;
      }
      Index index;
      // The bucket's entries were asked about when its turn came.
      bool counts = true;
      if (!m_late.empty() && (m_pos == now.size() || m_late.front() < now[m_pos])) {
        std::pop_heap(m_late.begin(), m_late.end(), std::greater<Index>());
        index = m_late.back();
        m_late.pop_back();
        counts = keep(static_cast<std::int64_t>(index));
      } else {
        index = now[m_pos++];
      }
      --m_size;
      if (counts) {
        e = Entry{static_cast<std::int32_t>(m_last), static_cast<std::int64_t>(index)};
        return true;
      }
    }
    return false;
  }

private:
  static constexpr int kBlockBits = 8;
  static constexpr std::uint32_t kBlock = 1u << kBlockBits;
  static constexpr std::uint32_t kNone = ~std::uint32_t(0);

  struct Stored {
    std::uint32_t time;
    Index index;
  };

  // The first set bit at or after from, or at or after from round the ring
  // when wrap; kNone when none.
  static std::uint32_t firstSet(const std::vector<std::uint64_t>& bits, std::uint32_t from, bool wrap)
  {
    const std::size_t words = bits.size();
    std::size_t w = from >> 6;
    std::uint64_t word = bits[w] & (~std::uint64_t(0) << (from & 63));
    for (std::size_t n = 0; n <= words; ++n) {
      if (word != 0)
        return static_cast<std::uint32_t>(w * 64 + std::size_t(__builtin_ctzll(word)));
      if (++w == words) {
        if (!wrap)
          return kNone;
        w = 0;
      }
      word = bits[w];
    }
    return kNone;
  }
  static std::uint32_t firstSet(const std::uint64_t (&bits)[kBlock / 64], std::uint32_t from)
  {
    for (std::uint32_t w = from >> 6; w < kBlock / 64; ++w) {
      const std::uint64_t word = bits[w] & (w == (from >> 6) ? ~std::uint64_t(0) << (from & 63) : ~std::uint64_t(0));
      if (word != 0)
        return w * 64 + static_cast<std::uint32_t>(__builtin_ctzll(word));
    }
    return kNone;
  }

  // Moves to the next time that holds entries and sorts its bucket, less
  // the entries that keep drops (which may leave it empty).
  template <class Keep>
  void advance(Keep& keep)
  {
    std::uint32_t from = m_last;
    if (m_taking) {
      m_times[m_last & (kBlock - 1)].clear();
      ++from;
    }
    m_pos = 0;
    for (;;) {
      if ((from >> kBlockBits) == m_block) {
        const std::uint32_t b = firstSet(m_timeFilled, from & (kBlock - 1));
        if (b != kNone) {
          m_last = (m_block << kBlockBits) | b;
          break;
        }
      }
      // The current block is used up: spread the next filled one.
      const std::uint32_t start = (m_block + 1) & m_blockMask;
      const std::uint32_t found = firstSet(m_blockFilled, start, true);
      m_block += ((found - start) & m_blockMask) + 1;
      std::vector<Stored>& block = m_blocks[found];
      m_blockFilled[found >> 6] &= ~(std::uint64_t(1) << (found & 63));
      for (const Stored& s : block) {
        const std::uint32_t b = s.time & (kBlock - 1);
        if (m_times[b].empty())
          m_timeFilled[b >> 6] |= std::uint64_t(1) << (b & 63);
        m_times[b].push_back(s.index);
      }
      block.clear();
      from = m_block << kBlockBits;
    }
    m_taking = true;
    const std::uint32_t b = m_last & (kBlock - 1);
    m_timeFilled[b >> 6] &= ~(std::uint64_t(1) << (b & 63));
    std::vector<Index>& now = m_times[b];
    const auto end = std::remove_if(now.begin(), now.end(), [&keep](Index i) {
      return !keep(static_cast<std::int64_t>(i));
    });
    m_size -= static_cast<std::size_t>(now.end() - end);
    now.erase(end, now.end());
    std::sort(now.begin(), now.end());
  }

  std::uint32_t m_blockMask = 0;
  std::uint32_t m_window = 0;
  std::vector<std::vector<Stored>> m_blocks; // by (time >> kBlockBits) & m_blockMask
  std::vector<std::uint64_t> m_blockFilled;  // a bit per block bucket holding entries
  std::vector<Index> m_times[kBlock];        // the current block by time & (kBlock - 1)
  std::uint64_t m_timeFilled[kBlock / 64] = {}; // a bit per time bucket holding entries not taken up yet
  std::uint32_t m_block = 0;                 // the current block: time >> kBlockBits
  std::uint32_t m_last = 0;                  // the time being taken
  bool m_taking = false;                     // whether the bucket of m_last is sorted and being taken
  std::size_t m_pos = 0;                     // next entry of that bucket
  std::vector<Index> m_late;                 // min-heap: pushed at m_last after its bucket was sorted
  std::size_t m_size = 0;
};

} // namespace Kalvor
