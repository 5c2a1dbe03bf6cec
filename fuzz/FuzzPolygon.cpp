// Damaged or hostile bytes in a stored polygon: all points or none.

#include "HuxPolygonBlob.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  // Bytes, not points, are compared: NaN coordinates never equal themselves.
  const QByteArray written = Kalvor::polygonToBytes(Kalvor::polygonFromBytes(bytes));
  if (Kalvor::polygonToBytes(Kalvor::polygonFromBytes(written)) != written)
    __builtin_trap();
  return 0;
}
