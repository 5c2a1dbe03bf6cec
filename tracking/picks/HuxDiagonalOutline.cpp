/*
 * Steps diagonally from cell to cell and joins the visited cells into a polyline, mapping each
 * inline and crossline pair to x and y through the affine coefficients tx and ty.
 */
#include "HuxDiagonalOutline.h"

#include "kvVtkDataPainter.h"

#include <vtkCellType.h>

namespace Kalvor {

vtkSmartPointer<vtkPolyData> diagonalWalk(int i0, int c0, const int inlineRange[3], const int crosslineRange[3],
                                          bool crosslineDiagonal, const double tx[3], const double ty[3],
                                          double time)
{
  kvVtkDataPainter painter(0);
  const int di = inlineRange[2];
  const int dc = crosslineDiagonal ? -crosslineRange[2] : crosslineRange[2];
  const auto crosslineInside = [&](int c) {
    return crosslineDiagonal ? c >= crosslineRange[0] : c <= crosslineRange[1];
  };
  int k = 1;
  for (int i = i0, c = c0; crosslineInside(c) && (k == 1 || i <= inlineRange[1]); i += di, c += dc, ++k) {
    painter.appendPoint(tx[0] * i + tx[1] * c + tx[2], ty[0] * i + ty[1] * c + ty[2], time, k, VTK_POLY_LINE);
    // Without an advancing inline and a moving crossline there is no diagonal, so the walk ends
    // after its first point.
    if (di <= 0 || dc == 0)
      break;
  }
  return painter.getVtkPolyData(true);
}

} // namespace Kalvor
