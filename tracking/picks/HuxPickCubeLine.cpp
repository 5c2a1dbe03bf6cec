/*
 * Tracks a line slice along an outline rebuilt from the slice's id; the two entry points differ
 * only in the display flag passed on.
 */
#include "HuxPickCubeLine.h"

#include "HuxLineOutline.h"

namespace Kalvor {

vtkSmartPointer<vtkPolyData> HuxPickCubeLine::sliceOutline(int line)
{
  double tx[3], ty[3];
  // Without a transform the outline is empty, not null.
  if (!objectTransform(tx, ty))
    return vtkSmartPointer<vtkPolyData>::New();
  const int* across = m_crossline ? inlineRange() : crosslineRange();
  return lineOutline(line, across[0], across[1], across[2], m_crossline, tx, ty, timeRange()[0]);
}

void HuxPickCubeLine::trackSlice(HuxSlice* slice)
{
  trackWithOutline(slice, sliceOutline(slice->id()), true);
}

void HuxPickCubeLine::trackSliceNoDisplay(HuxSlice* slice)
{
  trackWithOutline(slice, sliceOutline(slice->id()), false);
}

} // namespace Kalvor
