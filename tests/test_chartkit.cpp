// The plotting library: item ownership between plot, scene and legend, the
// view's world frame, zoom about the cursor, the digitizer, legend clicks and
// printing.

#include "Plot2D.h"
#include "Plot2DItemCurve.h"
#include "Plot2DLegend.h"
#include "Plot2DLegendItem.h"
#include "Plot2DView.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QPointer>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// Makes a two-point curve that belongs to no plot yet. The caller owns it until attach hands it to
// a plot, which then deletes it when it goes itself; after detach it is the caller's again.
Plot2DItemCurve* curve(const QString& name, double x0, double y0, double x1, double y1)
{
  auto* c = new Plot2DItemCurve;
  const double x[] = {x0, x1}, y[] = {y0, y1};
  c->setData(x, y, 2);
  c->setName(name);
  return c;
}

// A plot on screen, for tests that turn world points into viewport pixels: the mapping means
// something once the window has been laid out. The constructor waits for exposure and reports with
// EXPECT, because gtest's ASSERT macros return from the function and so do not compile in a
// constructor.
struct ShownPlot {
  ShownPlot()
  {
    plot.legendShown = true;
    plot.wheelZoomEnabled = true;
    plot.replot();
    plot.resize(640, 480);
    plot.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&plot));
  }
  Plot2D plot;
};

} // namespace

TEST(Plot2D, ItemsLeavePlotSceneAndLegendWhetherDetachedOrDeleted)
{
  Plot2D plot;
  auto* a = curve("A", 0, 0, 10, 10);
  auto* b = curve("B", 0, 0, 5, 5);
  auto* c = curve("C", 1, 1, 2, 2);
  a->attach(&plot);
  b->attach(&plot);
  c->attach(&plot);
  ASSERT_EQ(plot.itemList(), (QList<Plot2DItem*>{a, b, c}));
  EXPECT_EQ(plot.legend()->rowCount(), 3);
  EXPECT_EQ(a->plot(), &plot);

  b->detach();
  EXPECT_EQ(plot.itemList(), (QList<Plot2DItem*>{a, c}));
  EXPECT_EQ(b->scene(), nullptr);
  EXPECT_EQ(b->plot(), nullptr);
  EXPECT_EQ(plot.legend()->find(b), nullptr);
  EXPECT_EQ(plot.legend()->rowCount(), 2);

  // The row has to be looked up while c still exists. QPointer turns null when the widget is
  // destroyed, so the check right after the delete, with no event loop turn between, shows that
  // the row goes at once.
  QPointer<QWidget> rowOfC = plot.legend()->find(c);
  delete c;
  EXPECT_EQ(plot.itemList(), (QList<Plot2DItem*>{a}));
  EXPECT_TRUE(rowOfC.isNull());
  EXPECT_EQ(plot.scene()->items().size(), 1);

  // Re-attaching a detached item gives it one row again.
  b->attach(&plot);
  // Attaching twice to the same plot must change nothing: a and b give two rows, and b is listed
  // once.
  b->attach(&plot);
  EXPECT_EQ(plot.legend()->rowCount(), 2);
  EXPECT_EQ(plot.itemList().count(b), 1);
}

TEST(Plot2D, PlotDeletesAttachedItemsAndLeavesDetachedOnes)
{
  QPointer<Plot2DItem> attached;
  // Lives outside the block, so it outlasts the plot. It has to be detached before the plot ends,
  // or both the plot and this pointer would delete it.
  std::unique_ptr<Plot2DItem> detached(curve("kept", 0, 0, 1, 1));
  {
    Plot2D plot;
    attached = curve("gone", 0, 0, 1, 1);
    attached->attach(&plot);
    detached->attach(&plot);
    detached->detach();
  }
  EXPECT_TRUE(attached.isNull());
  EXPECT_EQ(detached->plot(), nullptr);
  EXPECT_EQ(detached->scene(), nullptr);
}

TEST(Plot2D, MovingAnItemToAnotherPlotMovesItsLegendRow)
{
  Plot2D first, second;
  auto* a = curve("A", 0, 0, 1, 1);
  a->attach(&first);
  // No detach comes first: attach itself has to take the item out of the first plot's list, legend
  // and scene.
  a->attach(&second);
  EXPECT_EQ(first.itemList().size(), 0);
  EXPECT_EQ(first.legend()->rowCount(), 0);
  EXPECT_EQ(second.itemList(), (QList<Plot2DItem*>{a}));
  EXPECT_EQ(a->scene(), second.scene());
}

TEST(Plot2D, SelectionListKeepsThePlotOrderAndLegendClicksSelect)
{
  Plot2D plot;
  auto* a = curve("A", 0, 0, 1, 1);
  auto* b = curve("B", 0, 0, 1, 1);
  auto* c = curve("C", 0, 0, 1, 1);
  for (auto* item : {a, b, c}) {
    // Qt ignores setSelected(true) on an item without this flag.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->attach(&plot);
  }
  // Selected in the order c, a, yet listed as a, c: the list follows attachment, not selection.
  c->setSelected(true);
  a->setSelected(true);
  EXPECT_EQ(plot.selectedItemList(), (QList<Plot2DItem*>{a, c}));

  auto* row = qobject_cast<Plot2DLegendItem*>(plot.legend()->find(b));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text().text(), "B");
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(plot.selectedItemList(), (QList<Plot2DItem*>{b}));

  row->setItemMode(Plot2DLegendItem::Checkable);
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_FALSE(b->isVisible());
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_TRUE(b->isVisible());
}

TEST(Plot2DView, WorldYRunsUpAndTheWheelZoomsAboutTheCursor)
{
  ShownPlot shown;
  curve("A", 0, 0, 1000, 500)->attach(&shown.plot);
  Plot2DView* view = shown.plot.view();
  view->fitInWindow();
  // Viewport y grows downwards in Qt, so the higher world point must get the smaller pixel y.
  EXPECT_LT(view->mapFromScene(QPointF(500, 400)).y(), view->mapFromScene(QPointF(500, 100)).y());
  EXPECT_LT(view->mapFromScene(QPointF(100, 250)).x(), view->mapFromScene(QPointF(900, 250)).x());

  // A point off the centre stays under the cursor while the scale grows.
  const QPoint cursor = view->mapFromScene(QPointF(800, 100));
  // Mapped back from the whole pixel, not taken as (800, 100), so that the rounding of
  // mapFromScene does not count as drift.
  const QPointF before = view->mapToScene(cursor);
  const double width = view->mapToScene(view->viewport()->rect()).boundingRect().width();
  // A delta of 240 is two wheel notches of 120, each scaling by 1.15: the visible width falls to 1
  // / 1.3225 of itself, say from 1000 to about 756.
  QWheelEvent wheel(QPointF(cursor), QPointF(view->viewport()->mapToGlobal(cursor)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  const double zoomed = view->mapToScene(view->viewport()->rect()).boundingRect().width();
  EXPECT_NEAR(zoomed, width / (1.15 * 1.15), width * 0.01);
  const QPointF after = view->mapToScene(cursor);
  const double pixel = zoomed / view->viewport()->width();
  EXPECT_NEAR(after.x(), before.x(), 2 * pixel);
  EXPECT_NEAR(after.y(), before.y(), 2 * pixel);
}

TEST(Plot2DView, DigitizerCollectsClicksUntilDoubleClickOrRightClick)
{
  ShownPlot shown;
  curve("A", 0, 0, 100, 100)->attach(&shown.plot);
  Plot2DView* view = shown.plot.view();
  view->fitInWindow();
  int finished = 0;
  QObject::connect(view, &Plot2DView::digitizationFinished, [&] { ++finished; });

  view->setOperationMode(Plot2DView::Digitize);
  view->digitizeStart();
  const QList<QPointF> corners{{10, 10}, {90, 10}, {90, 90}};
  for (const QPointF& p : corners)
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(p));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(10, 90)));
  EXPECT_EQ(finished, 1);
  const QPolygonF polygon = view->digitizer();
  ASSERT_EQ(polygon.size(), 4);
  // A generous pixel size in world units: with a viewport 500 pixels wide it is 0.4, which lets a
  // corner be 0.8 off.
  const double pixel = 100.0 / view->viewport()->width() * 2;
  EXPECT_NEAR(polygon[1].x(), 90, 2 * pixel);
  EXPECT_NEAR(polygon[3].y(), 90, 2 * pixel);

  // A new start forgets the old polygon; a right click ends the new one.
  view->digitizeStart();
  EXPECT_TRUE(view->digitizer().isEmpty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(20, 20)));
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->mapFromScene(QPointF(50, 50)));
  EXPECT_EQ(finished, 2);
  // The right click ends the polygon without adding its own point (50, 50).
  EXPECT_EQ(view->digitizer().size(), 1);

  // Outside the digitize mode clicks add nothing.
  view->setOperationMode(Plot2DView::Select);
  view->setDigitizer(QPolygonF({{0, 0}, {1, 1}, {1, 0}}));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(30, 30)));
  EXPECT_EQ(view->digitizer().size(), 3);
}

TEST(Plot2DView, AxesNameWorldOrLinePositions)
{
  Plot2D plot;
  Plot2DView* view = plot.view();
  EXPECT_EQ(view->positionText(QPointF(1200, 3400)), "X 1200.0  Y 3400.0");
  QTransform toLines;
  // QTransform applies the later call to a point first: (100, 50) is scaled to (4, 4) and then
  // moved to (14, 204). With the calls swapped the offsets would be scaled too.
  toLines.translate(10, 200);
  toLines.scale(0.04, 0.08);
  view->setAxisLabels(Plot2DView::InlineCrossline, toLines);
  EXPECT_EQ(view->positionText(QPointF(100, 50)), "IL 14.0  XL 204.0");
}

TEST(Plot2D, PrintsTheMapIntoAPdf)
{
  ShownPlot shown;
  curve("A", 0, 0, 100, 100)->attach(&shown.plot);
  shown.plot.view()->fitInWindow();
  QTemporaryDir dir;
  const QString file = dir.filePath("map.pdf");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  shown.plot.print(&printer);
  QPdfWriter writer(dir.filePath("written.pdf"));
  shown.plot.print(&writer);
  // Both devices are still alive here, so print must have finished its painting for the files to
  // be complete.
  for (const QString& name : {file, dir.filePath("written.pdf")}) {
    QFile pdf(name);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_GT(pdf.size(), 500);
  }
}

TEST(Plot2D, ClearEmptiesCurvesButKeepsThem)
{
  Plot2D plot;
  auto* c = curve("A", 0, 0, 1, 1);
  c->attach(&plot);
  EXPECT_FALSE(c->noData());
  plot.clear();
  EXPECT_TRUE(c->noData());
  EXPECT_EQ(plot.itemList().size(), 1);
}

TEST(Plot2DSymbol, HeightBelowOneMeansSquare)
{
  Plot2DSymbol s;
  // A height of -1 takes the width instead, giving 10 by 10; a height of 4 is at least one and
  // stays.
  s.setSize(QSize(10, -1));
  EXPECT_EQ(s.size(), QSize(10, 10));
  s.setSize(QSize(12, 4));
  EXPECT_EQ(s.size(), QSize(12, 4));
}
