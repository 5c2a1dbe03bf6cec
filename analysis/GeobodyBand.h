#pragma once
// The band of tentative voxels of the geobody march: the next voxel to
// accept is the one of smallest time, then of smallest voxel index.
//
// Times taken out never decrease (costs are not negative), so the band is a
// radix heap on the time: entries sit in buckets by the highest bit in which
// their time differs from the last time taken, and only the entries of that
// last time are kept ordered, by index, in a small heap. A voxel whose time
// drops is pushed again; its older entries stay behind and the march drops
// them when they come up (the voxel is accepted by then).

#include <cstdint>
#include <vector>

namespace Kalvor {

class GeobodyBand {
public:
  struct Entry {
    std::int32_t time;
    std::int64_t index;
  };

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  // time must not be below the last time popped.
  void push(std::int32_t time, std::int64_t index);
  Entry pop();

private:
  struct Stored {
    std::uint32_t time;
    std::int64_t index;
  };
  int bucketOf(std::uint32_t time) const;
  void pushCurrent(std::int64_t index);
  void refill();

  std::uint32_t m_last = 0;
  std::vector<std::int64_t> m_current; // min-heap of the indexes at time m_last
  std::vector<Stored> m_buckets[33];   // bucket b > 0: highest differing bit b - 1
  std::size_t m_size = 0;
};

} // namespace Kalvor
