/*
 * Smooths a surface by running it once through VTK's filter.
 */
#include "GeobodySmoothing.h"

#include <vtkPolyData.h>
#include <vtkSmoothPolyDataFilter.h>

namespace Kalvor {

vtkSmartPointer<vtkPolyData> smoothGeobody(vtkPolyData* surface, double relaxation, int iterations)
{
  auto smooth = vtkSmartPointer<vtkSmoothPolyDataFilter>::New();
  smooth->SetInputData(surface);
  smooth->SetRelaxationFactor(relaxation);
  smooth->SetNumberOfIterations(iterations);
  smooth->Update();
  // The smart pointer holds its own reference, so the result outlives the filter.
  vtkSmartPointer<vtkPolyData> out = smooth->GetOutput();
  return out;
}

} // namespace Kalvor
