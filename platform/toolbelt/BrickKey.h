#pragma once
// The key of one brick of a bricked cube: the first field is the resolution
// level (always 0 here), the second the brick's sequence number.

#include <cstdint>

namespace Kalvor {

struct BrickKey {
  std::uint32_t first = 0;
  std::uint32_t second = 0;

  BrickKey() = default;
  BrickKey(std::uint32_t level, std::uint32_t id) : first(level), second(id) {}

  bool operator==(const BrickKey& o) const { return first == o.first && second == o.second; }
  bool operator!=(const BrickKey& o) const { return !(*this == o); }
  bool operator<(const BrickKey& o) const
  {
    return first < o.first || (first == o.first && second < o.second);
  }
};

} // namespace Kalvor
