// A 1000 x 1000 attribute map item on the interpretation map: the time to
// draw it in a 1200 x 900 view, and to colour it again after its lookup table
// changed (the new raster and its first drawing). Target: each under 50 ms.
// Run with QT_QPA_PLATFORM=offscreen.

#include "GridData.h"
#include "ImageData.h"
#include "Plot2D.h"
#include "Plot2DItemGrid.h"
#include "Plot2DView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vtkFloatArray.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

using namespace Kalvor;

namespace {

// Builds a synthetic attribute grid and a colour table, hands both to a map item in a plot, and
// renders the view repeatedly into an off-screen image. One untimed draw comes first, so work done
// only at the first drawing stays out of the figures. The recolour timing ends with the same draw
// as the plain one, so its figure contains a full draw. The raster conversion is timed alone
// afterwards to show its share. The result is only printed: a missed target still returns 0.
boost::shared_ptr<GridData> bigGrid(int n)
{
  auto g = vtkSmartPointer<vtkStructuredPoints>::New();
  g->SetDimensions(n, n, 1);
  g->SetSpacing(12.5, 25.0, 1.0);
  g->SetOrigin(500000.0, 6700000.0, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  time->SetNumberOfValues(vtkIdType(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // For n = 1000 this is a disc of radius 50 nodes around i = 300, j = 600. Its nodes get
      // infinity, so the raster also meets non-finite values.
      const bool hole = std::hypot(i - n * 0.3, j - n * 0.6) < n * 0.05;
      time->SetValue(vtkIdType(j) * n + i, hole ? std::numeric_limits<float>::infinity()
                                                : float(1000.0 + 200.0 * std::sin(i * 0.01) * std::cos(j * 0.013)));
    }
  g->GetPointData()->SetScalars(time);
  boost::shared_ptr<GridData> grid(new GridData(g));
  grid->setRotationAngleDegrees(23.0);
  return grid;
}

vtkSmartPointer<vtkLookupTable> table(double hueEnd)
{
  auto t = vtkSmartPointer<vtkLookupTable>::New();
  t->SetNumberOfTableValues(256);
  t->SetHueRange(0.667, hueEnd);
  // Matches the grid's finite values, 1000 plus or minus 200, so the whole table is used.
  t->SetTableRange(800.0, 1200.0);
  t->Build();
  return t;
}

// Median of `runs` timings in milliseconds.
double median(int runs, const std::function<void()>& work)
{
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // With 9 runs this is index 4, the fifth smallest. An even count would give the upper of the two
  // middle values; runs must be at least 1.
  return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  Plot2D plot;
  plot.resize(1200, 900);
  auto* item = new Plot2DItemGrid(bigGrid(1000), table(0.0));
  item->setAttributeName("TIME");
  item->setMapDisplay(item->lookupTable(), "TIME");
  item->setName("big");
  item->attach(&plot);
  plot.show();
  plot.view()->fitInWindow();
  QImage target(plot.view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  auto draw = [&] {
    QPainter painter(&target);
    plot.view()->render(&painter);
  };
  draw();
  const double drawMs = median(9, draw);
  bool flip = false;
  const double recolourMs = median(9, [&] {
    // The hue end alternates between 0.1 and 0.0, starting with 0.1 because the item was made with
    // 0.0, so every run brings a table that differs from the one in use.
    flip = !flip;
    item->setMapDisplay(table(flip ? 0.1 : 0.0), "TIME");
    draw();
  });
  const double rasterMs = median(9, [&] { item->grid()->toImage(item->lookupTable(), "TIME"); });
  std::printf("1000 x 1000 map item, 1200 x 900 view (median of 9)\n");
  std::printf("  draw:                         %7.1f ms\n", drawMs);
  std::printf("  recolour after a new table:   %7.1f ms (of which the raster %0.1f ms)\n", recolourMs, rasterMs);
  std::printf("  target: each under 50 ms: %s\n", drawMs < 50.0 && recolourMs < 50.0 ? "met" : "missed");
  return 0;
}
