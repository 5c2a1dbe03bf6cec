// Damaged or hostile bytes in a stored selection pool: reading never crashes,
// and what was read writes back to bytes that read back the same.

#include "HuxSurfacePool.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  Kalvor::HuxSurfacePool pool;
  pool.fromBytes(bytes);
  const QByteArray written = pool.toBytes();
  Kalvor::HuxSurfacePool back;
  if (!back.fromBytes(written) || back.size() != pool.size() || back.toBytes() != written)
    __builtin_trap();
  return 0;
}
