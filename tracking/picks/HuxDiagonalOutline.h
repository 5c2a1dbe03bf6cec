#pragma once
// The walk of a diagonal over a cube's lines, as its outline.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// From (i0, c0) by (inlineStep, +crosslineStep), or by (inlineStep,
// -crosslineStep) for a crossline diagonal, while the inline stays <= lastInline
// and the crossline <= lastCrossline (>= firstCrossline for a crossline
// diagonal); the first cell's inline is not tested. The k-th point (from 1)
// has scalar k and stands at the time.
vtkSmartPointer<vtkPolyData> diagonalWalk(int i0, int c0, const int inlineRange[3], const int crosslineRange[3],
                                          bool crosslineDiagonal, const double tx[3], const double ty[3],
                                          double time);

} // namespace Kalvor
