#pragma once
// A colour table for attribute displays: a VTK lookup table and how its range
// is chosen. Range style 2 keeps the table's own absolute range whatever the
// data's values are; any other style follows the range of the data shown.

#include <vtkSmartPointer.h>

class vtkLookupTable;

namespace Kalvor {

class ColorTable {
public:
  static const int AbsoluteRangeStyle = 2;

  ColorTable();
  ~ColorTable();

  vtkLookupTable* getVtkTable() const { return m_table; }
  void setVtkTable(vtkLookupTable* table);

  int rangeStyle() const { return m_rangeStyle; }
  void setRangeStyle(int style) { m_rangeStyle = style; }

  void absoluteRange(double& low, double& high) const;
  void setAbsoluteRange(double low, double high);

private:
  vtkSmartPointer<vtkLookupTable> m_table;
  int m_rangeStyle = 0;
  double m_range[2] = {0.0, 1.0};
};

} // namespace Kalvor
