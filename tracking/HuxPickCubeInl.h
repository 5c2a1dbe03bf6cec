#pragma once
// The pick of an inline of a regular cube or a bricked cube. A slice's first id
// is the inline number; its outline runs over the pick's line range.

#include "HuxPickCube.h"

namespace Kalvor {

class HuxPickCubeInl : public HuxPickCube {
public:
  HuxPickCubeInl(DBaseRef<DBaseObject> object, std::string sliceInfo) : HuxPickCube(std::move(object), std::move(sliceInfo)) {}

  vtkSmartPointer<vtkPolyData> sliceOutline(int line) override;
  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;
  // Tracks the slice and keeps its display data as the result.
  void trackSlice(HuxSlice* slice) override;
  using HuxPick::trackSlice;
  // The same without display data; the result stays as it was.
  void trackSliceNoDisplay(HuxSlice* slice);
};

} // namespace Kalvor
