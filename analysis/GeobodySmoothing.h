#pragma once
// Laplacian smoothing of a geobody surface with VTK's filter, all its other
// settings at their defaults.

#include <vtkSmartPointer.h>

class vtkPolyData;

namespace Kalvor {

vtkSmartPointer<vtkPolyData> smoothGeobody(vtkPolyData* surface, double relaxation, int iterations);

} // namespace Kalvor
