#include "HuxPickBrickCubeCrlDia.h"

#include "BrickSlices.h"

namespace Kalvor {

vtkSmartPointer<vtkImageData> HuxPickBrickCubeCrlDia::brickSlice(const Brick* brick, const int inlines[3],
                                                            const int crosslines[3], const double times[3]) const
{
  // Diagonal index i + c of the brick-local cells: k = 0 is the one through the
  // own span's first inline and crossline.
  return extract_diag_slice(brick, brickPosition(), grid(), inlines, crosslines, times, false,
                            sliceIndex() + 2 * grid()->border);
}

} // namespace Kalvor
