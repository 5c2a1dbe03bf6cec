#pragma once
// Slice images as the picks hand them to the tracker.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

// The image's scalars as floats, first image axis fastest; nx and ny become
// the image's first two dimensions. A null image, or one without scalars,
// gives no amplitudes and nx = ny = 0.
void sliceDataFromImage(vtkSmartPointer<vtkImageData> image, std::vector<float>& amplitudes, unsigned int& nx,
                        unsigned int& ny);

// The image with its first two axes swapped (a crossline section laid out
// like an inline one); null for null.
vtkSmartPointer<vtkImageData> swapFirstAxes(vtkSmartPointer<vtkImageData> image);

} // namespace Kalvor

namespace Kalvor {

// The part of a section (samples along axis 0 from time t0 by dt, traces
// along axis 1) between traces firstTrace and lastTrace and times tmin and
// tmax, both ends included; null when nothing is inside.
vtkSmartPointer<vtkImageData> sectionWindow(vtkSmartPointer<vtkImageData> image, int firstTrace, int lastTrace,
                                            double t0, double dt, double tmin, double tmax);

} // namespace Kalvor
