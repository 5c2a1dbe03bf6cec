#pragma once
// The pick of an inline diagonal: cells (i0 + k * inline step, c0 + k * crossline step), on a regular cube only. A slice's ids are the inline
// and crossline of its first cell (i0, c0).

#include "HuxPickCube.h"

namespace Kalvor {

class HuxPickCubeInlDia : public HuxPickCube {
public:
  HuxPickCubeInlDia(DBaseRef<DBaseObject> object, std::string sliceInfo) : HuxPickCube(std::move(object), std::move(sliceInfo)) {}

  // Throw DBaseException "Failed to convert %1 to %2" on anything but a regular cube.
  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;
  void trackSlice(HuxSlice* slice) override;
  using HuxPick::trackSlice;
  void trackSliceNoDisplay(HuxSlice* slice);
  // The cells of the diagonal inside the pick's ranges as a polyline, the
  // k-th point (from 1) with scalar k.
  virtual vtkSmartPointer<vtkPolyData> diagonalOutline(int inlineNo, int crosslineNo);

private:
  void track(HuxSlice* slice, bool display);
};

} // namespace Kalvor
