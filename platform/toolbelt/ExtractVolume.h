#pragma once
// A box of a bricked cube's samples (time, crossline, inline; end exclusive)
// as an image of doubles, time along x. Samples of undefined bricks are the
// reader's undefined value. Reads only the bricks the box touches.

#include "vec.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class BrickCache;
class Streamer3DGridReader;

// Throws std::invalid_argument for an empty box or one beyond the grid.
vtkSmartPointer<vtkImageData> extract_volume(Streamer3DGridReader& reader, const vec<unsigned int, 3>& start,
                                             const vec<unsigned int, 3>& end);
// The same through a cache, whose bricks overlapping boxes share.
vtkSmartPointer<vtkImageData> extract_volume(BrickCache& cache, const vec<unsigned int, 3>& start,
                                             const vec<unsigned int, 3>& end);
// The same samples as floats into out (the box's sample count of them, time
// fastest), without an image: for runs that compute in floats.
void extract_floats(BrickCache& cache, const vec<unsigned int, 3>& start, const vec<unsigned int, 3>& end, float* out);

} // namespace Kalvor
