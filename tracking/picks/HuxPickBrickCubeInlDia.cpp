#include "HuxPickBrickCubeInlDia.h"

#include "BrickSlices.h"

namespace Kalvor {

vtkSmartPointer<vtkImageData> HuxPickBrickCubeInlDia::brickSlice(const Brick* brick, const int inlines[3],
                                                            const int crosslines[3], const double times[3]) const
{
  // Diagonal index i - c + brickSize - 1 of the brick-local cells: k = 0 is the one
  // through the own span's first inline and last crossline.
  return extract_diag_slice(brick, brickPosition(), grid(), inlines, crosslines, times, true,
                            sliceIndex() + 2 * grid()->border - 1);
}

} // namespace Kalvor
