#pragma once
// The outline of an inline or crossline: one polyline of a point per trace
// at the time start, each point's scalar its line number across the slice.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// Points at (inline, crossline) = (line, c) for c = first, first + step, ...
// while c <= last, or (c, line) with crosslineSlice.
vtkSmartPointer<vtkPolyData> lineOutline(int line, int first, int last, int step, bool crosslineSlice,
                                         const double tx[3], const double ty[3], double time);

} // namespace Kalvor
