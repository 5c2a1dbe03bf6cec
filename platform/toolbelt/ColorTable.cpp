/*
 * Keeps a lookup table beside its range settings; setting the absolute range stores two numbers
 * and leaves the VTK table untouched.
 */
#include "ColorTable.h"

#include <vtkLookupTable.h>

namespace Kalvor {

ColorTable::ColorTable() : m_table(vtkSmartPointer<vtkLookupTable>::New())
{
  m_table->Build();
}

ColorTable::~ColorTable() = default;

void ColorTable::setVtkTable(vtkLookupTable* table)
{
  // Null is ignored, so the previous table stays.
  if (table)
    m_table = table;
}

void ColorTable::absoluteRange(double& low, double& high) const
{
  low = m_range[0];
  high = m_range[1];
}

void ColorTable::setAbsoluteRange(double low, double high)
{
  m_range[0] = low;
  m_range[1] = high;
}

} // namespace Kalvor
