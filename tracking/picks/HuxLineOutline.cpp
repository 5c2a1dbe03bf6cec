/*
 * Draws one slice line as a polyline: the running line number is also the point's scalar, and the
 * fixed one fills the other input of the affine map.
 */
#include "HuxLineOutline.h"

#include "kvVtkDataPainter.h"

#include <vtkCellType.h>

namespace Kalvor {

vtkSmartPointer<vtkPolyData> lineOutline(int line, int first, int last, int step, bool crosslineSlice,
                                         const double tx[3], const double ty[3], double time)
{
  kvVtkDataPainter painter(0);
  // A step of zero or less gives no points instead of an endless loop.
  for (int c = first; step > 0 && c <= last; c += step) {
    const double i = crosslineSlice ? c : line;
    const double x = crosslineSlice ? line : c;
    painter.appendPoint(tx[0] * i + tx[1] * x + tx[2], ty[0] * i + ty[1] * x + ty[2], time, c, VTK_POLY_LINE);
  }
  return painter.getVtkPolyData(true);
}

} // namespace Kalvor
