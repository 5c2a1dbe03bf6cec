/*
 * Counterpart of the crossline diagonal pick, with false as the direction flag in both
 * cube->diagonal() and diagonalWalk(). The slice's two ids give the starting cell, from which
 * track() builds the outline before tracking.
 */
#include "HuxPickCubeInlDia.h"

#include "HuxDiagonalOutline.h"
#include "HuxSliceImage.h"

#include "DBaseSeismicCube.h"

namespace Kalvor {

void HuxPickCubeInlDia::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line,
                               int secondLine, double, double)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  vtkSmartPointer<vtkImageData> image;
  // A windowed diagonal has no image.
  if (!timeWindow())
    image = cube->diagonal(line, secondLine, false);
  sliceDataFromImage(image, amplitudes, nx, ny);
}

vtkSmartPointer<vtkPolyData> HuxPickCubeInlDia::diagonalOutline(int inlineNo, int crosslineNo)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  double tx[3], ty[3];
  cube->transX(tx);
  cube->transY(ty);
  // The walk gets both line ranges, so the outline can be limited to the pick's cells; the flag
  // must match the one in sliceData().
  return diagonalWalk(inlineNo, crosslineNo, inlineRange(), crosslineRange(), false, tx, ty, timeRange()[0]);
}

void HuxPickCubeInlDia::track(HuxSlice* slice, bool display)
{
  vtkSmartPointer<vtkPolyData> outline = diagonalOutline(slice->id(), slice->secondId());
  // One move along the diagonal advances both line numbers: with steps 2 and 4, cell (10, 100) is
  // followed by (12, 104).
  setDiagonalSteps(inlineRange()[2], crosslineRange()[2]);
  trackWithOutline(slice, outline, display);
}

void HuxPickCubeInlDia::trackSlice(HuxSlice* slice)
{
  track(slice, true);
}

void HuxPickCubeInlDia::trackSliceNoDisplay(HuxSlice* slice)
{
  track(slice, false);
}

} // namespace Kalvor
