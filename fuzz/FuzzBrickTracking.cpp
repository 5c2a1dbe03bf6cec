// Damaged or hostile bytes in a stored brick tracking record.

#include "HuxBrickTracking.h"

#include <cstdint>
#include <stdexcept>

// A record refused with std::runtime_error counts as handled; another exception type ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  Kalvor::HuxBrickTracking record;
  try {
    record.fromByteArray(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const QByteArray written = record.toByteArray();
  Kalvor::HuxBrickTracking back;
  // Outside the try, since a record just written must be readable. Written forms are compared,
  // because the input itself may differ from what toByteArray gives.
  back.fromByteArray(written);
  if (back.toByteArray() != written)
    __builtin_trap();
  return 0;
}
