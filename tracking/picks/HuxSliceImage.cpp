/*
 * Cuts section images to a window, exchanges their first two axes and copies their scalars into
 * flat float arrays. Unusable input gives a null image or an empty array instead of an exception,
 * so the functions can be chained: a null from sectionWindow ends as nx = ny = 0 in
 * sliceDataFromImage.
 */
#include "HuxSliceImage.h"

#include <vtkFloatArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImagePermute.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

void sliceDataFromImage(vtkSmartPointer<vtkImageData> image, std::vector<float>& amplitudes, unsigned int& nx,
                        unsigned int& ny)
{
  amplitudes.clear();
  nx = ny = 0;
  if (!image)
    return;
  vtkDataArray* scalars = image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  int dims[3];
  image->GetDimensions(dims);
  const vtkIdType n = vtkIdType(dims[0]) * dims[1];
  // The outputs are already zeroed, so an image with too few values gives an empty section, not a
  // partly filled one.
  if (!scalars || dims[0] < 1 || dims[1] < 1 || scalars->GetNumberOfTuples() < n)
    return;
  nx = unsigned(dims[0]);
  ny = unsigned(dims[1]);
  amplitudes.resize(size_t(n));
  // Single-component floats are copied as one block; other scalar types are converted value by
  // value.
  if (auto* floats = vtkFloatArray::SafeDownCast(scalars); floats && floats->GetNumberOfComponents() == 1) {
    std::copy(floats->GetPointer(0), floats->GetPointer(0) + n, amplitudes.begin());
    return;
  }
  for (vtkIdType k = 0; k < n; ++k)
    amplitudes[size_t(k)] = float(scalars->GetTuple1(k));
}

vtkSmartPointer<vtkImageData> swapFirstAxes(vtkSmartPointer<vtkImageData> image)
{
  if (!image)
    return nullptr;
  auto centre = vtkSmartPointer<vtkImageChangeInformation>::New();
  centre->SetInputData(image);
  centre->CenterImageOn();
  centre->Update();
  auto permute = vtkSmartPointer<vtkImagePermute>::New();
  permute->SetInputConnection(centre->GetOutputPort());
  // Output axis 0 takes input axis 1 and the reverse, so a 50 x 200 image becomes 200 x 50.
  permute->SetFilteredAxes(1, 0, 2);
  permute->Update();
  vtkSmartPointer<vtkImageData> out = permute->GetOutput();
  return out;
}

} // namespace Kalvor

namespace Kalvor {

vtkSmartPointer<vtkImageData> sectionWindow(vtkSmartPointer<vtkImageData> image, int firstTrace, int lastTrace,
                                            double t0, double dt, double tmin, double tmax)
{
  // Written as a negation so that a NaN interval is turned away too.
  if (!image || !(dt > 0.0))
    return nullptr;
  int dims[3];
  image->GetDimensions(dims);
  vtkDataArray* scalars = image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  // The tolerance keeps an end sample that rounding puts just off the grid. With t0 = 0, dt = 4,
  // tmin = 10 and tmax = 20, samples 3 to 5 remain.
  const int s0 = std::max(0, int(std::ceil((tmin - t0) / dt - 1e-6)));
  const int s1 = std::min(dims[0] - 1, int(std::floor((tmax - t0) / dt + 1e-6)));
  const int c0 = std::max(0, firstTrace), c1 = std::min(dims[1] - 1, lastTrace);
  if (!scalars || s1 < s0 || c1 < c0)
    return nullptr;
  auto out = vtkSmartPointer<vtkImageData>::New();
  out->SetDimensions(s1 - s0 + 1, c1 - c0 + 1, 1);
  out->SetOrigin(t0 + s0 * dt, 0.0, 0.0);
  out->SetSpacing(dt, 1.0, 1.0);
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetNumberOfTuples(vtkIdType(s1 - s0 + 1) * (c1 - c0 + 1));
  vtkIdType k = 0;
  // Samples run fastest, as in the source image.
  for (int c = c0; c <= c1; ++c)
    for (int s = s0; s <= s1; ++s)
      values->SetValue(k++, float(scalars->GetTuple1(vtkIdType(c) * dims[0] + s)));
  out->GetPointData()->SetScalars(values);
  return out;
}

} // namespace Kalvor
