#pragma once
// Shows seismic in the 3D view through the host's active seismic lookup
// table: a section of a cube or bricked cube (an inline, a crossline or a
// time slice, which the view's section bar moves later), or a 2D line's
// section hung along its traces at its times. Each display registers with the
// host's actor handling, and its prop collection names the object and, for a
// cube, the slice, so a pick on it names both. An instance carries the lookup
// table of an image draped by LODManager::displaySeismic.

#include "DBaseRef.h"
#include "KvSeismicSection.h"

#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>

namespace Kalvor {


class KvSeismicDisplay {
public:
  KvSeismicDisplay();
  ~KvSeismicDisplay();
  // The table the draped image is coloured through; without one, a copy of
  // the host's active seismic table spanned over the image's values.
  void setLookupTable(vtkLookupTable* table) { m_table = table; }
  vtkLookupTable* lookupTable() const { return m_table; }

  // sliceType: KvPropCollection::InlineSlice, CrosslineSlice or TimeSlice
  // (number: the time in ms). Null when the object is no cube, the slice is
  // off its grid or there is no view.
  static KvSeismicSection* showSection(const DBaseRef<DBaseObject>& cube, int sliceType, int number);
  // The 2D line's section; null for no line, a line without samples or no view.
  static KvPropCollection* showLine(const DBaseRef<DBaseObject>& line);

private:
  vtkSmartPointer<vtkLookupTable> m_table;
};

} // namespace Kalvor
