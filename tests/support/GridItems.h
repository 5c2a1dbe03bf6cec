/*
 * Builds a GridData from a short description of its geometry, values and holes, and offers checks
 * on the result. A test changes the GridSpec fields it cares about, or starts from sizedGrid, and
 * passes it to makeGrid. countDefined then tells how many nodes the grid reports as defined, and
 * near compares colours with some slack.
 */
#pragma once
// Small grids for map item tests, and where a map shows a world point.

#include "GridData.h"
#include "Plot2DItemGrid.h"
#include "UndefinedValue.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>

#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <limits>

namespace Kalvor {

struct GridSpec {
  int nx = 6;
  int ny = 4;
  double ox = 1000.0;
  double oy = 2000.0;
  double dx = 25.0;
  double dy = 12.5;
  double angle = 0.0;
  // Node (2, 3) gets 100 + 20 + 15 = 135 by default, so neighbouring nodes differ in both
  // directions.
  std::function<double(int, int)> time = [](int i, int j) { return 100.0 + 10.0 * i + 5.0 * j; };
  std::function<bool(int, int)> hole = [](int, int) { return false; };
};

inline GridSpec sizedGrid(int nx, int ny, double dx, double dy, double angle = 0.0)
{
  GridSpec s;
  s.nx = nx;
  s.ny = ny;
  s.dx = dx;
  s.dy = dy;
  s.angle = angle;
  return s;
}

// TIME (active scalars), AMP = -TIME and the arrays that displays skip.
inline boost::shared_ptr<GridData> makeGrid(const GridSpec& s)
{
  auto g = vtkSmartPointer<vtkStructuredPoints>::New();
  g->SetDimensions(s.nx, s.ny, 1);
  g->SetOrigin(s.ox, s.oy, 0.0);
  g->SetSpacing(s.dx, s.dy, 1.0);
  auto named = [&](const char* name, double sign) {
    auto a = vtkSmartPointer<vtkFloatArray>::New();
    a->SetName(name);
    // The i loop is innermost because VTK stores x fastest: node (i, j) is tuple i + j * nx. A
    // hole becomes infinity whatever the sign, so it falls on the same node in each array.
    for (int j = 0; j < s.ny; ++j)
      for (int i = 0; i < s.nx; ++i)
        a->InsertNextValue(s.hole(i, j) ? std::numeric_limits<float>::infinity() : float(sign * s.time(i, j)));
    return a;
  };
  g->GetPointData()->SetScalars(named("TIME", 1.0));
  g->GetPointData()->AddArray(named("AMP", -1.0));
  g->GetPointData()->AddArray(named("scalars", 1.0));
  // Sign 0 makes this array zero outside the holes.
  g->GetPointData()->AddArray(named("Rotation Angle", 0.0));
  boost::shared_ptr<GridData> grid(new GridData(g));
  // The angle is set on the GridData alone; the VTK origin and spacing stay unrotated.
  grid->setRotationAngleDegrees(s.angle);
  return grid;
}

inline int countDefined(const GridData& grid)
{
  int n = 0;
  for (int j = 0; j < grid.ny(); ++j)
    for (int i = 0; i < grid.nx(); ++i) {
      bool defined = false;
      grid.getValue(i, j, &defined, QString());
      n += defined;
    }
  return n;
}

// Colours differ by at most `tolerance` in each channel.
inline bool near(QColor a, QColor b, int tolerance)
{
  // Alpha is not compared. With tolerance 3, reds of 100 and 103 match but 100 and 104 do not.
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace Kalvor
