#pragma once
// Row order of surface grids.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// Reverses the rows of every point array in place; geometry stays.
void flipGridRows(vtkSmartPointer<vtkImageData>& grid);

} // namespace Kalvor
