#pragma once
// The pick of a diagonal of a regular cube, on a regular cube only: cells
// (i0 + k * inline step, c0 + k * crossline step) for an inline diagonal,
// (i0 + k * inline step, c0 - k * crossline step) for a crossline one. A
// slice's ids are the inline and crossline of its first cell (i0, c0).

#include "HuxPickCube.h"

namespace Kalvor {

class HuxPickCubeDiagonal : public HuxPickCube {
public:
  HuxPickCubeDiagonal(DBaseRef<DBaseObject> object, std::string sliceInfo, bool crosslineDiagonal)
      : HuxPickCube(std::move(object), std::move(sliceInfo)), m_crosslineDiagonal(crosslineDiagonal)
  {
  }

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

  bool m_crosslineDiagonal;
};

} // namespace Kalvor
