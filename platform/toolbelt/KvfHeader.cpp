/*
 * Packs the fixed-size header into one zeroed byte buffer and unpacks it again, with both
 * directions using the same hard-coded offsets, so a field moved in write must be moved in read
 * too. Reading rejects a bad stream in stages: length, magic, version, grid values, then the index
 * offset. Only a header that passes them all gets its brick list built and is returned.
 */
#include "KvfHeader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace Kalvor {

namespace {

const char kMagic[8] = {'K', 'V', 'F', 'C', 'U', 'B', 'E', '\0'};

template <typename T>
void put(char* buf, std::size_t at, T value)
{
  // Copying bytes avoids a misaligned access through a cast pointer; the caller must keep at +
  // sizeof(T) within the buffer.
  std::memcpy(buf + at, &value, sizeof(T));
}

template <typename T>
T get(const char* buf, std::size_t at)
{
  T value;
  std::memcpy(&value, buf + at, sizeof(T));
  return value;
}

} // namespace

void KvfHeader::write(std::ostream& out) const
{
  char buf[kSize] = {};
  std::memcpy(buf, kMagic, sizeof(kMagic));
  put<std::uint32_t>(buf, 8, kVersion);
  for (std::size_t a = 0; a < 3; ++a)
    put<std::uint32_t>(buf, 12 + 4 * a, grid.size[a]);
  put<std::uint32_t>(buf, 24, grid.brickSize);
  put<std::uint32_t>(buf, 28, grid.border);
  put<std::int32_t>(buf, 32, grid.sampleType);
  put<float>(buf, 36, grid.undefValue);
  put<float>(buf, 40, grid.amplitudeRange[0]);
  put<float>(buf, 44, grid.amplitudeRange[1]);
  put<std::uint64_t>(buf, 48, indexOffset);
  // The buffer is zeroed and at most 71 of the 72 name bytes are copied, so a terminating NUL
  // remains.
  std::memcpy(buf + kNameOffset, name.data(), std::min(name.size(), kNameBytes - 1));
  out.write(buf, kSize);
}

KvfHeader KvfHeader::read(std::istream& in, const std::string& path)
{
  char buf[kSize];
  if (!in.read(buf, kSize))
    throw std::runtime_error("Brick file " + path + " is too short for a header");
  if (std::memcmp(buf, kMagic, sizeof(kMagic)) != 0)
    throw std::runtime_error("File " + path + " is not a brick cube file");
  if (get<std::uint32_t>(buf, 8) != kVersion)
    throw std::runtime_error("Brick file " + path + " has unsupported version " +
                             std::to_string(get<std::uint32_t>(buf, 8)));
  KvfHeader h;
  for (std::size_t a = 0; a < 3; ++a)
    h.grid.size[a] = get<std::uint32_t>(buf, 12 + 4 * a);
  h.grid.brickSize = get<std::uint32_t>(buf, 24);
  h.grid.border = get<std::uint32_t>(buf, 28);
  h.grid.sampleType = get<std::int32_t>(buf, 32);
  h.grid.undefValue = get<float>(buf, 36);
  h.grid.amplitudeRange[0] = get<float>(buf, 40);
  h.grid.amplitudeRange[1] = get<float>(buf, 44);
  h.indexOffset = get<std::uint64_t>(buf, 48);
  h.name.assign(buf + kNameOffset, strnlen(buf + kNameOffset, kNameBytes - 1));
  try {
    h.grid.validate();
  } catch (const std::invalid_argument& e) {
    // Rethrown so that callers see one exception type, with the path in the message.
    throw std::runtime_error("Brick file " + path + " has a bad header: " + e.what());
  }
  if (h.indexOffset == 0)
    throw std::runtime_error("Brick file " + path + " was not finished (no brick index)");
  // The list is not stored in the file, so it is built once the grid fields are set and validated.
  h.grid.makeBrickList();
  return h;
}

} // namespace Kalvor
