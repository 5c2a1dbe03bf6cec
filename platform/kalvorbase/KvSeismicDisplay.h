#pragma once
// Shows one inline or crossline section of a seismic cube or bricked cube in
// the 3D view, in grey levels, at its map position with time as z. Its prop
// collection knows the object and the slice, so a pick on it names both.

#include "DBaseRef.h"

#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class KvPropCollection;

class KvSeismicDisplay {
public:
  // sliceType: KvPropCollection::InlineSlice or CrosslineSlice. Null when
  // the object is no cube, the line is off its grid or there is no view.
  static KvPropCollection* showSection(const DBaseRef<DBaseObject>& cube, int sliceType, int number);

  // The table an attribute display made through LODManager starts with.
  vtkLookupTable* lookupTable() const { return m_table; }
  void setLookupTable(vtkLookupTable* table) { m_table = table; }

private:
  vtkSmartPointer<vtkLookupTable> m_table;
};

} // namespace Kalvor
