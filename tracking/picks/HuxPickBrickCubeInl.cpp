/*
 * Cuts the current brick's inline sections, with time and crossline as the image axes. guideSlice
 * calls back into brickSlice, so the dip and azimuth sections are taken at the same slice index as
 * the seismic one.
 */
#include "HuxPickBrickCubeInl.h"

#include "BrickSlices.h"

namespace Kalvor {

vtkSmartPointer<vtkImageData> HuxPickBrickCubeInl::brickSlice(const Brick* brick, const int inlines[3],
                                                            const int crosslines[3], const double times[3]) const
{
  return extract_slice(brick, brickPosition(), grid(), inlines, crosslines, times, Info3DGrid::DIM_INLINE,
                       sliceIndex(), Info3DGrid::DIM_TIME, Info3DGrid::DIM_CROSSLINE);
}

// The ids and times are ignored, as the base class's slice index already names the cut.
vtkSmartPointer<vtkImageData> HuxPickBrickCubeInl::dipSliceFromId(int, int, double, double)
{
  return guideSlice(dipBrick(), dipCube());
}

vtkSmartPointer<vtkImageData> HuxPickBrickCubeInl::aziSliceFromId(int, int, double, double)
{
  return guideSlice(azimuthBrick(), azimuthCube());
}

} // namespace Kalvor
