#pragma once
// One plane of one loaded brick as an image, for the trackers.
//
// Both cuts keep the brick's border. Image coordinates are the cube's: along
// time start + (p0 * core - border + l) * step, along crosslines and inlines
// first + (p * core - border + l) * step, with p the brick position and l
// the brick-local index. Null ranges give brick grid indices instead.
// Each function returns null for a null or undefined brick, a null grid, or
// an index or dimension outside the brick.

#include "Brick.h"
#include "Info3DGrid.h"
#include "vec.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// The plane where the brick-local index along `sliceDim` is border + index:
// index 0 is the brick's first own line (or sample), index core the next
// brick's first. Image axis 0 runs along `dimA`, axis 1 along `dimB`
// (Info3DGrid::eDimmensions: 0 time, 1 crossline, 2 inline), each brickSize
// long; the scalars keep the brick's sample type.
vtkSmartPointer<vtkImageData> extract_slice(const Brick* brick, const vec<unsigned int, 3>& position,
                                            const Info3DGrid* grid, const int inlineRange[3],
                                            const int crosslineRange[3], const double timeRange[3],
                                            int sliceDim, unsigned int index, int dimA, int dimB);

// One diagonal of the brick's inline-crossline plane, index 0 .. 2*brickSize-2,
// with brick-local inline i and crossline c:
// - inline diagonal: the cells with i - c = index - (brickSize - 1), inline and
//   crossline rising together (index brickSize - 1 starts at the brick's corner);
// - crossline diagonal: the cells with i + c = index, inline rising while the
//   crossline falls.
// Image axis 0 is time (brickSize samples), axis 1 the diagonal's cells in
// order of rising inline. The field data arrays "Inline" and "Crossline" give
// each cell's line numbers.
vtkSmartPointer<vtkImageData> extract_diag_slice(const Brick* brick, const vec<unsigned int, 3>& position,
                                                 const Info3DGrid* grid, const int inlineRange[3],
                                                 const int crosslineRange[3], const double timeRange[3],
                                                 bool inlineDiagonal, unsigned int index);

} // namespace Kalvor
