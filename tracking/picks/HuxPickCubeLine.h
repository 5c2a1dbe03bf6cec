#pragma once
// The pick of an inline or a crossline of a regular cube or a bricked cube. A
// slice's first id is the line's number; its outline runs over the pick's
// range of the other lines. The direction classes read the slice.

#include "HuxPickCube.h"

namespace Kalvor {

class HuxPickCubeLine : public HuxPickCube {
public:
  HuxPickCubeLine(DBaseRef<DBaseObject> object, std::string sliceInfo, bool crossline)
      : HuxPickCube(std::move(object), std::move(sliceInfo)), m_crossline(crossline)
  {
  }

  vtkSmartPointer<vtkPolyData> sliceOutline(int line) override;
  // Tracks the slice and keeps its display data as the result.
  void trackSlice(HuxSlice* slice) override;
  using HuxPick::trackSlice;
  // The same without display data; the result stays as it was.
  void trackSliceNoDisplay(HuxSlice* slice);

private:
  bool m_crossline;
};

} // namespace Kalvor
