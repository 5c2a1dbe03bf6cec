#pragma once
// The band of tentative voxels of the geobody march: the next voxel to
// accept is the one of smallest time, then of smallest voxel index. A voxel
// whose time drops is pushed again; its older entries stay behind and are
// dropped by the march when they come up (the voxel is accepted by then),
// which costs less than finding and removing them.

#include <cstdint>
#include <vector>

namespace Kalvor {

class GeobodyBand {
public:
  struct Entry {
    std::int32_t time;
    std::int64_t index;
  };

  bool empty() const { return m_heap.empty(); }
  std::size_t size() const { return m_heap.size(); }
  void push(std::int32_t time, std::int64_t index);
  Entry pop();

private:
  // Time then index as one unsigned number: times are never negative here.
  __extension__ typedef unsigned __int128 Key;
  static Key key(std::int32_t time, std::int64_t index)
  {
    return (static_cast<Key>(static_cast<std::uint32_t>(time)) << 64) | static_cast<std::uint64_t>(index);
  }

  std::vector<Key> m_heap; // four-ary min-heap
};

} // namespace Kalvor
