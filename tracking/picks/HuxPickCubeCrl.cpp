/*
 * Reads one crossline's amplitudes from a regular or a bricked cube, swaps the image's first two
 * axes and hands it to sliceDataFromImage.
 */
#include "HuxPickCubeCrl.h"

#include "HuxSliceImage.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

void HuxPickCubeCrl::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int,
                               double tmin, double tmax)
{
  vtkSmartPointer<vtkImageData> image;
  const int* il = inlineRange();
  if (object().is_a(DBaseSeismicCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicCube> cube(object());
    // A regular cube optimized neither as a whole nor for this crossline gives no image.
    if (cube->optimized() || cube->optimizedCrl(line))
      image = swapFirstAxes(timeWindow() ? cube->crossline(line, il[0], il[1], il[2], tmin, tmax)
                                         : cube->crossline(line));
  } else if (object().is_a(DBaseSeismicBrickCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicBrickCube> cube(object());
    image = swapFirstAxes(cube->crossline(line));
    if (timeWindow()) {
      int own[3];
      double t[3];
      cube->inlineRange(own);
      cube->timesliceRange(t);
      // The bricked crossline is read whole and cut afterwards, by trace indices counted from the
      // cube's own first inline: with own inlines from 100 by 2, inline 110 is trace 5.
      image = sectionWindow(image, (il[0] - own[0]) / own[2], (il[1] - own[0]) / own[2], t[0], t[2], tmin, tmax);
    }
  }
  sliceDataFromImage(image, amplitudes, nx, ny);
}

} // namespace Kalvor
