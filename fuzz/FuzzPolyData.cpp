// Damaged or hostile bytes in a project's compact poly data: a clear error or
// a data set that encodes itself back stably, never a crash or an unbounded
// allocation.

#include "PolyDataBlob.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  vtkSmartPointer<vtkPolyData> poly;
  try {
    poly = Kalvor::PolyDataBlob::decode(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (!poly || !Kalvor::PolyDataBlob::canEncode(poly))
    return 0;
  const QByteArray written = Kalvor::PolyDataBlob::encode(poly);
  vtkSmartPointer<vtkPolyData> back = Kalvor::PolyDataBlob::decode(written);
  if (!back || Kalvor::PolyDataBlob::encode(back) != written)
    __builtin_trap();
  return 0;
}
