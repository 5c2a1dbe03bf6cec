#include "HuxAttributeGridSlice.h"

#include <algorithm>

namespace Kalvor {

HuxAttributeGridSlice::HuxAttributeGridSlice(int nxIn, int nyIn, const double* source,
                                             vtkSmartPointer<vtkPolyData> outlineIn)
    : nx(std::max(0, nxIn)), ny(std::max(0, nyIn)), outline(std::move(outlineIn))
{
  values = new double[std::size_t(nx) * ny]();
  if (source)
    std::copy(source, source + std::size_t(nx) * ny, values);
}

HuxAttributeGridSlice::~HuxAttributeGridSlice()
{
  delete[] values;
}

HuxAttributeGridSlice::HuxAttributeGridSlice(const HuxAttributeGridSlice& other)
    : HuxAttributeGridSlice(other.nx, other.ny, other.values, other.outline)
{
}

HuxAttributeGridSlice& HuxAttributeGridSlice::operator=(const HuxAttributeGridSlice& other)
{
  if (this != &other) {
    HuxAttributeGridSlice copy(other);
    std::swap(nx, copy.nx);
    std::swap(ny, copy.ny);
    std::swap(values, copy.values);
    std::swap(outline, copy.outline);
  }
  return *this;
}

} // namespace Kalvor
