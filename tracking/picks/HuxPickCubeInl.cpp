/*
 * Reads one inline section as a flat array of amplitudes. With a time window set, the section is
 * cut to the pick's crossline range and times; otherwise the whole line is taken.
 */
#include "HuxPickCubeInl.h"

#include "HuxSliceImage.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

void HuxPickCubeInl::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int,
                               double tmin, double tmax)
{
  vtkSmartPointer<vtkImageData> image;
  const int* xl = crosslineRange();
  if (object().is_a(DBaseSeismicCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicCube> cube(object());
    image = timeWindow() ? cube->iline(line, xl[0], xl[1], xl[2], tmin, tmax) : cube->iline(line);
  } else if (object().is_a(DBaseSeismicBrickCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicBrickCube> cube(object());
    image = cube->iline(line);
    // A bricked cube hands back the full line, so the cut is made here in trace indices: with own
    // crosslines from 100 by 2, a pick over 110 to 120 keeps traces 5 to 10.
    if (timeWindow()) {
      int own[3];
      double t[3];
      cube->crosslineRange(own);
      cube->timesliceRange(t);
      image = sectionWindow(image, (xl[0] - own[0]) / own[2], (xl[1] - own[0]) / own[2], t[0], t[2], tmin, tmax);
    }
  }
  sliceDataFromImage(image, amplitudes, nx, ny);
}

} // namespace Kalvor
