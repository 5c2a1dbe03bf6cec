// Damaged or hostile bytes in a stored surface record.

#include "HuxSurface.h"

#include <cstdint>
#include <stdexcept>

// A record that cannot be read ends the run quietly; one that can be read must survive being
// written and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  Kalvor::HuxSurface surface;
  try {
    surface.fromByteArray(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const QByteArray written = surface.toByteArray();
  Kalvor::HuxSurface back;
  // This read stands outside the try on purpose: an exception over bytes the surface has just
  // written ends the run as a failure.
  back.fromByteArray(written);
  if (back.toByteArray() != written || back.pointCount() != surface.pointCount())
    __builtin_trap();
  return 0;
}
