// The host's 3D view under Xvfb: drawing into a PNG, picking a shown section
// through an installed handler, and dragging the plane widget.
#include "Kv3DView.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPicking.h"
#include "KvPropCollection.h"
#include "MainWindow.h"
#include "PickedActorHandler.h"
#include "SeisPlaneWidget.h"
#include "StaticWrapper.h"
#include "HuxDisplay.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkScalarBarActor.h>
#include <vtkPointData.h>
#include <vtkLookupTable.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

using namespace Kalvor;

namespace {

// The 3D view needs its OpenGL format before the application exists.
const bool s_formatSet = [] {
  // As the initialiser of a namespace-scope constant, the lambda runs during static
  // initialisation, ahead of main; the returned true only gives the constant a value.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

// Gives each test a new, already rendered view whose camera looks straight down the z axis in
// parallel projection. A world point therefore lands on the same pixel whatever its z, and
// display() can turn world positions into clicks and image positions.
class View3D : public ::testing::Test {
protected:
  void SetUp() override
  {
    view = std::make_unique<Kv3DView>();
    view->resize(400, 300);
    view->show();
    // A failed assertion in SetUp keeps the test body from running, so no test draws into or
    // clicks on a window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    vtkCamera* camera = view->renderer()->GetActiveCamera();
    camera->SetPosition(0.0, 0.0, 10.0);
    camera->SetFocalPoint(0.0, 0.0, 0.0);
    camera->SetViewUp(0.0, 1.0, 0.0);
    camera->ParallelProjectionOn();
    // The parallel scale is half the visible height: world y from -1.5 to 1.5 fills the viewport
    // whatever its size in pixels.
    camera->SetParallelScale(1.5);
    // Nothing is displayed yet, so the box for the near and far planes is given by hand. It must
    // enclose all that the tests draw later, or parts of it would be clipped.
    view->renderer()->ResetCameraClippingRange(-5, 5, -5, 5, -5, 5);
    view->renderWindow()->Render();
  }
  // The view goes first, while holder still keeps its display; holder is released only when the
  // fixture itself is destroyed.
  void TearDown() override { view.reset(); }

  // Display position of a world point, origin at the bottom left.
  QPoint display(double x, double y, double z)
  {
    vtkRenderer* renderer = view->renderer();
    renderer->SetWorldPoint(x, y, z, 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    // Adding 0.5 before the cast rounds to the nearest pixel for positions inside the window:
    // 149.6 becomes 150.
    return QPoint(static_cast<int>(d[0] + 0.5), static_cast<int>(d[1] + 0.5));
  }

  // Sends a click straight to the VTK interactor, past Qt's mouse events. The position must be set
  // before the press, because observers read it from the interactor. It counts from the bottom
  // left, as display() does, so no flip is needed.
  void clickAt(const QPoint& p)
  {
    vtkRenderWindowInteractor* interactor = view->interactor();
    interactor->SetEventInformation(p.x(), p.y());
    interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
  }

  std::unique_ptr<Kv3DView> view;
  PropHolder holder;
};

// Builds one polyline cell of 11 points from x = -1 to x = 1 in the plane z = 0.
vtkSmartPointer<vtkPolyData> horizontalLine(double y)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  // The cell announces its point count first, so exactly 11 InsertCellPoint calls have to follow;
  // change the loop and this number together.
  cells->InsertNextCell(11);
  for (int i = 0; i <= 10; ++i) {
    points->InsertNextPoint(-1.0 + 0.2 * i, y, 0.0);
    cells->InsertCellPoint(i);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(cells);
  return poly;
}

// Uses limits instead of an exact match with pure red, so that slightly blended pixels still
// count.
bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

// True when a pixel within two pixels of (x, y) is red.
bool redNear(const QImage& image, const QPoint& p)
{
  // QImage counts rows from the top and display() from the bottom: in an image 300 high, display y
  // 200 is row 99.
  const int y = image.height() - 1 - p.y();
  // The 5 x 5 search absorbs the rounding in display(); valid() drops neighbours that fall outside
  // the image.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (image.valid(p.x() + dx, y + dy) && isRed(image.pixel(p.x() + dx, y + dy)))
        return true;
  return false;
}

TEST(MainWindowView, TheCentralWidgetIsTheActive3DView)
{
  MainWindow window;
  auto* view = qobject_cast<Kv3DView*>(window.centralWidget());
  // The cast gives null for a central widget of another class, and the assertion stops the test
  // before view is dereferenced below.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(StaticWrapper<Kv3DView>::activeKvObject, view);
  EXPECT_EQ(StaticWrapper<vtkRenderer>::activeKvObject.GetPointer(), view->renderer());
  EXPECT_NE(StaticWrapper<KvActorHandling>::activeKvObject.GetPointer(), nullptr);
}

TEST_F(View3D, PolyLineIsDrawnWhereItLies)
{
  const QColor red(Qt::red);
  displayDataSet(horizontalLine(0.5), holder, &red, 5);
  const QString path = QDir::temp().filePath(QStringLiteral("hux_view_line.png"));
  ASSERT_TRUE(view->saveImage(path));
  QImage image(path);
  ASSERT_FALSE(image.isNull());

  int onLine = 0;
  // Seven samples, from -0.9 to 0.9 in steps of 0.3, all inside the line's ends at -1 and 1.
  for (double x = -0.9; x <= 0.9; x += 0.3)
    onLine += redNear(image, display(x, 0.5, 0.0)) ? 1 : 0;
  EXPECT_EQ(onLine, 7);
  // The mirror position would be red if the picture were upside down; the next check, at x = 1.3,
  // lies past the line's end at 1.
  EXPECT_FALSE(redNear(image, display(0.0, -0.5, 0.0)));
  EXPECT_FALSE(redNear(image, display(1.3, 0.5, 0.0)));
}

struct Pick {
  int calls = 0;
  vtkActor* actor = nullptr;
  double position[3] = {0.0, 0.0, 0.0};
};
// Global because recordPick is passed as a plain function pointer and gets no client data. It
// outlives a test, so it has to be reset before counting.
Pick s_pick;

// Copies the three coordinates, so the record does not depend on the caller's array after the
// call. The copy is unconditional: a miss, where actor is null, must still come with three
// readable doubles.
void recordPick(vtkRenderWindow*, vtkRenderer*, vtkActor* actor, double* position)
{
  ++s_pick.calls;
  s_pick.actor = actor;
  std::copy(position, position + 3, s_pick.position);
}

TEST_F(View3D, PickingDeliversThePickedSection)
{
  auto section = vtkSmartPointer<vtkImageData>::New();
  // With 11 points a side, 0.2 apart from -1, the section spans -1 to 1 both ways. The click at
  // (0.4, 0.2) falls on node (7, 6).
  section->SetDimensions(11, 11, 1);
  section->SetOrigin(-1.0, -1.0, 0.0);
  section->SetSpacing(0.2, 0.2, 1.0);
  displayImage(section, holder, 0.0, nullptr);
  holder->setObjectName(QStringLiteral("Demo/Seismic/cube"));
  holder->setSlice(KvPropCollection::InlineSlice, 120);
  view->renderWindow()->Render();

  QAction select(nullptr);
  // Installing only ties the handler to the action. The first click must go unrecorded, and
  // picking starts with the trigger.
  install_handler(boost::make_shared<PickedActorHandler>(QIcon(), QCursor(Qt::CrossCursor), &recordPick, QStringList()),
                  QStringLiteral("Select seismic line"), &select);
  s_pick = Pick();
  clickAt(display(0.4, 0.2, 0.0));
  EXPECT_EQ(s_pick.calls, 0) << "no handler is active before the action";

  select.trigger();
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
  clickAt(display(0.4, 0.2, 0.0));
  ASSERT_EQ(s_pick.calls, 1);
  ASSERT_NE(s_pick.actor, nullptr);
  EXPECT_NEAR(s_pick.position[0], 0.4, 0.05);
  EXPECT_NEAR(s_pick.position[1], 0.2, 0.05);
  // Goes from the picked actor back to the display that owns it. Comparing with holder shows that
  // slice type and number are read from the very collection set up above.
  auto* picked = KvPropCollection::SafeDownCast(find_actor_collection(s_pick.actor, true));
  ASSERT_EQ(picked, holder.GetPointer());
  EXPECT_TRUE(picked->showsSlice());
  EXPECT_EQ(picked->sliceType(), KvPropCollection::InlineSlice);
  EXPECT_EQ(picked->sliceNumber(), 120);

  // This point is outside the section, which ends at 1, but inside the visible height of 1.5. The
  // handler is still called, with a null actor.
  clickAt(display(1.4, 1.4, 0.0));
  ASSERT_EQ(s_pick.calls, 2) << "picking stays on until the handler ends it";
  EXPECT_EQ(s_pick.actor, nullptr);

  // KvPicking is reached through a shared instance, so stopping also keeps this handler from
  // staying active for later tests.
  KvPicking::instance().stop();
  clickAt(display(0.4, 0.2, 0.0));
  EXPECT_EQ(s_pick.calls, 2);
}

// Counts interaction events in the int behind clientData, which must stay alive as long as events
// can arrive. Other events and other callers are ignored.
void countInteraction(vtkObject* caller, unsigned long eventId, void* clientData, void*)
{
  if (eventId == vtkCommand::InteractionEvent && caller->IsA("SeisPlaneWidget"))
    ++*static_cast<int*>(clientData);
}

TEST_F(View3D, PlaneWidgetMovesWhenDraggedAndReports)
{
  auto plane = vtkSmartPointer<SeisPlaneWidget>::New();
  plane->SetInteractor(view->interactor());
  plane->SetRepresentationToOutline();
  double bounds[6] = {-1.0, 1.0, -1.0, 1.0, 0.0, 0.0};
  plane->PlaceWidget(bounds);
  const double origin[3] = {-0.8, -0.6, 0.0};
  const double point1[3] = {0.8, -0.6, 0.0};
  const double point2[3] = {-0.8, 0.6, 0.0};
  // The setters take non-const pointers, hence the casts. The three corners replace those from
  // PlaceWidget and make a rectangle of 1.6 by 1.2.
  plane->SetOrigin(const_cast<double*>(origin));
  plane->SetPoint1(const_cast<double*>(point1));
  plane->SetPoint2(const_cast<double*>(point2));
  int interactions = 0;
  auto observer = vtkSmartPointer<vtkCallbackCommand>::New();
  observer->SetCallback(&countInteraction);
  observer->SetClientData(&interactions);
  plane->AddObserver(vtkCommand::InteractionEvent, observer, 0.0f);
  plane->EnabledOn();
  view->renderWindow()->Render();

  // Drag the origin corner up and to the left.
  vtkRenderWindowInteractor* interactor = view->interactor();
  const QPoint start = display(origin[0], origin[1], origin[2]);
  interactor->SetEventInformation(start.x(), start.y());
  interactor->InvokeEvent(vtkCommand::MouseMoveEvent);
  interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent);
  for (int step = 1; step <= 4; ++step) {
    // Display y grows upwards, so the four moves end 20 pixels to the left of the start and 20
    // above it.
    interactor->SetEventInformation(start.x() - 5 * step, start.y() + 5 * step);
    interactor->InvokeEvent(vtkCommand::MouseMoveEvent);
  }
  interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);

  EXPECT_GT(interactions, 0);
  double moved[3];
  plane->GetUnscaledOrigin(moved);
  // Only the direction and a least distance of 0.05 are checked, so the test does not depend on
  // the exact pixel scale.
  EXPECT_LT(moved[0], origin[0] - 0.05);
  EXPECT_GT(moved[1], origin[1] + 0.05);

  // SetOrigin takes z in scaled units and GetUnscaledOrigin divides it by the z scale: -400 / 2 =
  // -200. The x value passes through unchanged.
  plane->SetZScale(2.0);
  const double set[3] = {0.1, 0.2, -400.0};
  plane->SetOrigin(const_cast<double*>(set));
  double read[3];
  plane->GetUnscaledOrigin(read);
  EXPECT_DOUBLE_EQ(read[0], 0.1);
  EXPECT_DOUBLE_EQ(read[2], -200.0);
  // Switched off while the interactor and the counter that the observer points to still exist.
  plane->EnabledOff();
}

} // namespace

// A grid with TIME and a one-sided attribute, nodes (i, j) on a 4 x 3 lattice.
vtkSmartPointer<vtkImageData> attributeGrid()
{
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetDimensions(4, 3, 1);
  grid->SetOrigin(-0.9, -0.6, 0.0);
  grid->SetSpacing(0.6, 0.6, 1.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  auto variance = vtkSmartPointer<vtkFloatArray>::New();
  variance->SetName("DipVariance");
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) {
      time->InsertNextValue(0.0f);
      // Node (i, j) has index i + 4j, x running fastest as in VTK's point order. Values go from
      // 0.01 at (0, 0) to 0.01 + 0.005 * 11 = 0.065 at (3, 2).
      variance->InsertNextValue(0.01f + 0.005f * float(i + 4 * j));
    }
  grid->GetPointData()->AddArray(time);
  grid->GetPointData()->AddArray(variance);
  // TIME, zero everywhere, is the active array, so a display that ignored the requested name would
  // show the wrong title and range.
  grid->GetPointData()->SetActiveScalars("TIME");
  return grid;
}

// A coloured display brings the view's legend with its array's name and
// range; the legend leaves with the display.
TEST_F(View3D, TheLegendNamesTheShownArrayWithItsRangeAndLeavesWithIt)
{
  ASSERT_FALSE(view->legend()->GetVisibility());
  displayImageAttribute(attributeGrid(), holder, QStringLiteral("DipVariance"), 0.0, nullptr);
  ASSERT_TRUE(holder);
  EXPECT_TRUE(view->legend()->GetVisibility());
  EXPECT_STREQ(view->legend()->GetTitle(), "DipVariance");
  const double* range = view->legend()->GetLookupTable()->GetRange();
  // The grid stores floats, so the range matches the decimal values only to within a small
  // tolerance.
  EXPECT_NEAR(range[0], 0.01, 1e-6);
  EXPECT_NEAR(range[1], 0.01 + 0.005 * 11, 1e-6);
  removeDisplay(holder);
  EXPECT_FALSE(view->legend()->GetVisibility());
}

// The legend has a strip of its own at the right: a section wider than the
// view ends where the strip begins and never runs under the legend. The
// range typed in the bar's fields is the table's; a bottom not below the top
// is refused with a word and the fields show the range in force.
TEST_F(View3D, TheLegendSitsBesideThePictureAndTakesTheRangeTyped)
{
  QLineEdit* low = view->legendMinimum();
  QLineEdit* high = view->legendMaximum();
  EXPECT_FALSE(low->isEnabled());
  displayImageAttribute(attributeGrid(), holder, QStringLiteral("DipVariance"), 0.0, nullptr);
  ASSERT_TRUE(holder);
  // A holder of its own lets the grid be removed later while the line stays on display.
  PropHolder lineHolder;
  const QColor red(Qt::red);
  displayDataSet(horizontalLine(0.5), lineHolder, &red, 5);
  ASSERT_TRUE(view->legend()->GetVisibility());
  const double* picture = view->renderer()->GetViewport();
  const double* strip = view->legendRenderer()->GetViewport();
  // Viewports are fractions of the window in the order left, bottom, right, top: index 2 is the
  // picture's right edge, index 0 the strip's left edge.
  EXPECT_LE(picture[2], strip[0]);
  EXPECT_DOUBLE_EQ(strip[2], 1.0);
  EXPECT_GE(strip[2] - strip[0], 0.1);
  EXPECT_FALSE(view->renderer()->GetViewProps()->IsItemPresent(view->legend()));
  EXPECT_TRUE(view->legendRenderer()->GetViewProps()->IsItemPresent(view->legend()));

  // Zoomed in on the line until it runs past both sides of the picture.
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  camera->SetPosition(0.0, 0.5, 10.0);
  camera->SetFocalPoint(0.0, 0.5, 0.0);
  // Now only 0.4 units of height are visible. The line, 2 units long, overruns both sides as long
  // as the picture is less than five times as wide as it is high.
  camera->SetParallelScale(0.2);
  view->renderer()->ResetCameraClippingRange(-5, 5, -5, 5, -5, 5);
  const QString path = QDir::temp().filePath(QStringLiteral("hux_view_legend_strip.png"));
  ASSERT_TRUE(view->saveImage(path));
  QImage image(path);
  ASSERT_FALSE(image.isNull());
  const int row = display(0.0, 0.5, 0.0).y();
  const int stripLeft = int(std::ceil(strip[0] * image.width()));
  // redNear looks two columns to either side, so starting four left of the strip keeps the whole
  // search inside the picture.
  EXPECT_TRUE(redNear(image, QPoint(stripLeft - 4, row))) << "the line reaches the picture's right edge";
  int redInStrip = 0;
  for (int x = stripLeft + 1; x < image.width(); ++x)
    redInStrip += redNear(image, QPoint(x, row)) ? 1 : 0;
  EXPECT_EQ(redInStrip, 0);

  // The range shown, then typed as a user would.
  EXPECT_NEAR(low->text().toDouble(), 0.01, 1e-9);
  EXPECT_NEAR(high->text().toDouble(), 0.065, 1e-9);
  // Selecting the old text makes the typed keys replace it; Return then commits the entry.
  low->selectAll();
  QTest::keyClicks(low, "0.02");
  QTest::keyClick(low, Qt::Key_Return);
  const double* range = view->legend()->GetLookupTable()->GetRange();
  EXPECT_DOUBLE_EQ(range[0], 0.02);
  // The top was not typed, yet it must equal 0.065 to double precision, which the grid's float
  // cannot. The test thus expects the rounded value shown in the field.
  EXPECT_DOUBLE_EQ(range[1], 0.065);
  EXPECT_TRUE(view->legendRangeMessage()->text().isEmpty());
  high->selectAll();
  // 0.015 lies below the bottom of 0.02 just set, so the entry is refused and both ends stay as
  // they were.
  QTest::keyClicks(high, "0.015");
  QTest::keyClick(high, Qt::Key_Return);
  range = view->legend()->GetLookupTable()->GetRange();
  EXPECT_DOUBLE_EQ(range[0], 0.02);
  EXPECT_DOUBLE_EQ(range[1], 0.065);
  EXPECT_EQ(view->legendRangeMessage()->text(), "The range needs a bottom below its top.");
  EXPECT_NEAR(high->text().toDouble(), 0.065, 1e-9);

  // Without a legend the picture has the whole view and the fields nothing to set.
  removeDisplay(holder);
  EXPECT_FALSE(view->legend()->GetVisibility());
  // The line is still shown here: a display in one plain colour does not keep the legend's strip
  // open.
  EXPECT_DOUBLE_EQ(view->renderer()->GetViewport()[2], 1.0);
  EXPECT_FALSE(low->isEnabled());
  EXPECT_TRUE(low->text().isEmpty());
  removeDisplay(lineHolder);
}

// Values of one sign get a one-sided table from 0 to the clip; signed values
// the seismic table over [-clip, clip].
TEST(SeismicColours, OneSidedValuesGetAOneSidedTable)
{
  auto positive = vtkSmartPointer<vtkFloatArray>::New();
  // The smallest value is exactly 0, which still counts as one-sided.
  for (float v : {0.0f, 0.2f, 0.5f, 0.7f})
    positive->InsertNextValue(v);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  EXPECT_TRUE(setSeismicColours(positive, 0.7, table));
  EXPECT_DOUBLE_EQ(table->GetRange()[0], 0.0);
  EXPECT_DOUBLE_EQ(table->GetRange()[1], 0.7);
  double low[3], high[3];
  table->GetColor(0.0, low);
  table->GetColor(0.7, high);
  // Pale at zero, dark red at the top; never the blue of a two-sided table.
  EXPECT_GT(low[0] + low[1] + low[2], 2.4);
  EXPECT_GT(high[0], 0.5);
  EXPECT_LT(high[1], 0.2);
  EXPECT_LT(high[2], 0.2);

  auto signedValues = vtkSmartPointer<vtkFloatArray>::New();
  for (float v : {-0.4f, 0.2f, 0.5f})
    signedValues->InsertNextValue(v);
  // The same table is passed again, so the call must replace the earlier 0 to 0.7 range. The new
  // one is symmetric about zero and follows the clip of 0.5, not the smallest value, -0.4.
  EXPECT_FALSE(setSeismicColours(signedValues, 0.5, table));
  EXPECT_DOUBLE_EQ(table->GetRange()[0], -0.5);
  EXPECT_DOUBLE_EQ(table->GetRange()[1], 0.5);
}
