// Damaged or hostile bytes in a stored slice: a clear error or a slice that
// writes itself back stably, never a crash or an unbounded allocation.

#include "HuxSlice.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  Kalvor::HuxSlice slice;
  try {
    slice.fromByteArray(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const QByteArray written = slice.toByteArray();
  Kalvor::HuxSlice back;
  back.fromByteArray(written);
  if (back.toByteArray() != written)
    __builtin_trap();
  return 0;
}
