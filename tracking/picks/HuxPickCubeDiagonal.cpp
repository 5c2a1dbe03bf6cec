/*
 * Tracks one diagonal of a regular cube, named by the slice's two ids. m_crosslineDiagonal chooses
 * the direction for both the amplitudes and the outline, so the two must keep using the same flag.
 */
#include "HuxPickCubeDiagonal.h"

#include "HuxDiagonalOutline.h"
#include "HuxSliceImage.h"

#include "DBaseSeismicCube.h"

namespace Kalvor {

void HuxPickCubeDiagonal::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line,
                                    int secondLine, double, double)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  vtkSmartPointer<vtkImageData> image;
  // A windowed diagonal has no image.
  if (!timeWindow())
    image = cube->diagonal(line, secondLine, m_crosslineDiagonal);
  sliceDataFromImage(image, amplitudes, nx, ny);
}

// The walk is given the pick's current line ranges and drawn at the start of its time range.
vtkSmartPointer<vtkPolyData> HuxPickCubeDiagonal::diagonalOutline(int inlineNo, int crosslineNo)
{
  const DBaseRef<DBaseSeismicCube> cube(object());
  double tx[3], ty[3];
  cube->transX(tx);
  cube->transY(ty);
  return diagonalWalk(inlineNo, crosslineNo, inlineRange(), crosslineRange(), m_crosslineDiagonal, tx, ty,
                      timeRange()[0]);
}

// The steps between diagonal traces are set before trackWithOutline, because that call already
// runs the passes.
void HuxPickCubeDiagonal::track(HuxSlice* slice, bool display)
{
  vtkSmartPointer<vtkPolyData> outline = diagonalOutline(slice->id(), slice->secondId());
  setDiagonalSteps(inlineRange()[2], crosslineRange()[2]);
  trackWithOutline(slice, outline, display);
}

void HuxPickCubeDiagonal::trackSlice(HuxSlice* slice)
{
  track(slice, true);
}

// Fills the slice but leaves the pick's data as it was.
void HuxPickCubeDiagonal::trackSliceNoDisplay(HuxSlice* slice)
{
  track(slice, false);
}

} // namespace Kalvor
