#pragma once
// The fixed header of a "cube.kvf" brick file, little-endian:
//   0  char[8]  magic "KVFCUBE\0"
//   8  u32      version (1)
//  12  u32[3]   grid size: samples, crosslines, inlines
//  24  u32      brick size
//  28  u32      border
//  32  i32      sample type (1 = 8-bit signed, 9 = 32-bit float)
//  36  f32      undefined value
//  40  f32[2]   amplitude range (minimum, maximum)
//  48  u64      offset of the brick index (0 while the file is being written)
//  56  char[72] the cube's name, NUL-terminated (empty when unnamed)
// The index holds one u64 per brick id: the file offset of that brick's
// samples, or 0 for an undefined brick. Brick samples follow the header.

#include "Info3DGrid.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Kalvor {

class KvfHeader {
public:
  static constexpr std::size_t kSize = 128;
  static constexpr std::uint32_t kVersion = 1;

  Info3DGrid grid;
  std::uint64_t indexOffset = 0;
  // Longer names are cut to kNameBytes - 1 bytes.
  std::string name;
  static constexpr std::size_t kNameOffset = 56;
  static constexpr std::size_t kNameBytes = kSize - kNameOffset;

  void write(std::ostream& out) const;
  // Throws std::runtime_error naming `path` when the header is not one of ours.
  static KvfHeader read(std::istream& in, const std::string& path);
};

} // namespace Kalvor
