/*
 * Picks along the diagonal of a seismic cube selected by passing true to diagonal() and
 * diagonalWalk(); both calls need the same flag so that samples and outline describe the same
 * diagonal. Both public tracking calls go through track(), which differs only in the display flag.
 */
#include "HuxPickCubeCrlDia.h"

#include "HuxDiagonalOutline.h"
#include "HuxSliceImage.h"

#include "DBaseSeismicCube.h"

namespace Kalvor {

void HuxPickCubeCrlDia::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line,
                               int secondLine, double, double)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  vtkSmartPointer<vtkImageData> image;
  // A windowed diagonal has no image.
  if (!timeWindow())
    image = cube->diagonal(line, secondLine, true);
  // With a time window set, image is still null here, so the helper receives a null image.
  sliceDataFromImage(image, amplitudes, nx, ny);
}

vtkSmartPointer<vtkPolyData> HuxPickCubeCrlDia::diagonalOutline(int inlineNo, int crosslineNo)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  double tx[3], ty[3];
  cube->transX(tx);
  cube->transY(ty);
  return diagonalWalk(inlineNo, crosslineNo, inlineRange(), crosslineRange(), true, tx, ty, timeRange()[0]);
}

void HuxPickCubeCrlDia::track(HuxSlice* slice, bool display)
{
  vtkSmartPointer<vtkPolyData> outline = diagonalOutline(slice->id(), slice->secondId());
  // Element 2 of each range is its step; both are set before trackWithOutline() runs.
  setDiagonalSteps(inlineRange()[2], crosslineRange()[2]);
  trackWithOutline(slice, outline, display);
}

void HuxPickCubeCrlDia::trackSlice(HuxSlice* slice)
{
  track(slice, true);
}

void HuxPickCubeCrlDia::trackSliceNoDisplay(HuxSlice* slice)
{
  track(slice, false);
}

} // namespace Kalvor
