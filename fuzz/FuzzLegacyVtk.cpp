// Damaged or hostile legacy VTK bytes in the module's blobs (surface grids,
// slice display data, outlines): refused as damage, or a data set that VTK's
// reader reads whole; never a crash or an allocation the bytes do not back.

#include "VtkByteArray.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  try {
    vtkSmartPointer<vtkDataSet> set = Kalvor::QByteArrayToVTKDataSet(bytes);
    if (set)
      set->GetNumberOfPoints();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
