// The tracking wizard in the host's real 3D view under Xvfb: a cube's inline
// is shown and picked with "Select seismic line", the preview follows the
// plane widget, and a run on the picked slice draws its horizons, checked on
// a screenshot where the tracked horizons lie.
#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxSliceTracker.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingParaPage.h"
#include "Kv3DView.h"
#include "KvPicking.h"
#include "KvPropCollection.h"
#include "KvSeismicDisplay.h"
#include "ProjectFixture.h"
#include "SeisPlaneWidget.h"
#include "StaticWrapper.h"
#include "DefaultSynthetic.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

using namespace Kalvor;

namespace {

// Runs during static initialisation, ahead of SetUpTestSuite, so the default surface format is
// already in place when the HostInterp and the first OpenGL widget are created. A format set after
// that would not reach a context that already exists.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

// Yellow, also where a thin white line of the same data blends into it.
bool isYellow(QRgb p) { return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < qRed(p) - 80; }

class TrackingView : public ProjectFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_tracking_view"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  // The order matters: the base class makes the project that holds the cube, and the view must be
  // exposed before anything renders or clicks in it. The synthetic cube has 5 inlines of 60
  // crosslines each. The command log is cleared last, so a test finds only the commands it caused
  // itself.
  void SetUp() override
  {
    ProjectFixture::SetUp();
    const SyntheticSeismic synthetic = defaultSynthetic(5, 60, 150);
    SyntheticTruth truth;
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", synthetic.generateCube(truth));
    view = std::make_unique<Kv3DView>();
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    HostCommandLog::instance().clear();
  }
  // The dialog goes first, while the view it draws into is still alive. The bare section pointer
  // is dropped before the view is destroyed, and the project goes last.
  void TearDown() override
  {
    dlg.reset();
    section = nullptr;
    view.reset();
    ProjectFixture::TearDown();
  }

  // Looks at the section face on, time upwards, the whole section in the view.
  void frameSection()
  {
    double b[6];
    view->renderer()->ComputeVisiblePropBounds(b);
    const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    // The section's horizontal extent. Turned by a quarter it gives the viewing direction: for a
    // section along x, along is (L, 0) and the camera sits at 10 L in y from the centre.
    const double along[2] = {b[1] - b[0], b[3] - b[2]};
    vtkCamera* camera = view->renderer()->GetActiveCamera();
    camera->SetFocalPoint(centre);
    camera->SetPosition(centre[0] - along[1] * 10, centre[1] + along[0] * 10, centre[2]);
    camera->SetViewUp(0.0, 0.0, 1.0);
    camera->ParallelProjectionOn();
    // A parallel scale is half the view's height in world units, so 0.55 leaves a margin of a
    // tenth. The factor 0.75 turns a width into the height it needs in an 800 by 600 view. A
    // section 400 wide and 200 high gives max(200, 300) = 300 and a scale of 165, so 440 by 330
    // units are visible.
    camera->SetParallelScale(0.55 * std::max(b[5] - b[4], std::hypot(along[0], along[1]) * 0.75));
    // The camera was moved by hand, so the near and far planes have to be fitted again or they
    // could cut the section away.
    view->renderer()->ResetCameraClippingRange();
    view->renderWindow()->Render();
  }

  // Projects a world point to the nearest display pixel, counted from the lower left corner. The
  // result holds only for the current camera, so frameSection() has to come before it.
  QPoint display(const double world[3])
  {
    vtkRenderer* renderer = view->renderer();
    renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    return QPoint(int(d[0] + 0.5), int(d[1] + 0.5));
  }

  void clickAt(const QPoint& p)
  {
    vtkRenderWindowInteractor* interactor = view->interactor();
    // Observers read the position from the interactor, so it is set before the events are sent.
    // Press and release share one position, which makes this a click and not a drag.
    interactor->SetEventInformation(p.x(), p.y());
    interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
  }

  bool yellowNear(const QImage& image, const QPoint& p)
  {
    // QImage counts rows from the top, VTK's display from the bottom: in an image 600 high,
    // display row 0 is image row 599.
    const int y = image.height() - 1 - p.y();
    // A block of 5 by 5 pixels absorbs the rounding in display(). Points near the border are
    // handled by the valid() check, which skips pixels outside the image.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (image.valid(p.x() + dx, y + dy) && isYellow(image.pixel(p.x() + dx, y + dy)))
          return true;
    return false;
  }

  int yellowPixels(const QImage& image)
  {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += isYellow(image.pixel(x, y)) ? 1 : 0;
    return count;
  }

  QImage screenshot(const QString& name)
  {
    // Kept beside the test for a look at what was drawn.
    const QString path = QDir::current().filePath(name);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    // If saving fails, the test is already marked as failed here.
    EXPECT_TRUE(view->saveImage(path));
    return QImage(path);
  }

  static std::unique_ptr<HostInterp> s_interp;
  DBaseRef<DBaseObject> cube;
  std::unique_ptr<Kv3DView> view;
  KvPropCollection* section = nullptr;
  std::unique_ptr<HuxTrackingDlg> dlg;
};

std::unique_ptr<HostInterp> TrackingView::s_interp;

TEST_F(TrackingView, APickedInlineIsPreviewedAlongThePlaneAndItsHorizonsAreDrawn)
{
  section = KvSeismicDisplay::showSection(cube, KvPropCollection::InlineSlice, 3);
  ASSERT_NE(section, nullptr);
  frameSection();
  // The dialog is made only after the view is shown, since its parameter page takes the plane
  // widget from the active 3D view.
  dlg = std::make_unique<HuxTrackingDlg>();
  dlg->show();
  HuxTrackingInputPage& input = *dlg->trackingInputPage();
  HuxTrackingParaPage& para = *dlg->trackingParaPage();
  ASSERT_NE(para.planeWidget(), nullptr) << "the plane widget needs the active 3D view";

  // Select, then click the middle of the shown inline.
  input.selectButton()->click();
  EXPECT_EQ(KvPicking::instance().activeName(), "Select seismic line");
  double b[6];
  view->renderer()->ComputeVisiblePropBounds(b);
  // The centre of the bounds lies on the section and, after frameSection(), in the middle of the
  // view, so the click is bound to hit the inline.
  const double middle[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  clickAt(display(middle));
  EXPECT_EQ(HuxTrackingInputPage::seismicField()->text(), "survey : /cube->Inline3");
  EXPECT_FALSE(KvPicking::instance().isPicking()) << "the handler ends picking";
  EXPECT_TRUE(HostCommandLog::instance().commands().contains("pab off"));
  ASSERT_TRUE(dlg->nextButton()->isEnabled());

  // The preview over the whole inline.
  dlg->nextButton()->click();
  ASSERT_NE(para.preview().tracker(), nullptr);
  para.evaluateParameters()->setChecked(true);
  ASSERT_NE(para.previewDisplay(), nullptr);
  // The traces of this inline run from 0 to 59. A horizon point beyond 40 shows that tracking went
  // across the section and not just over a small window of it.
  int widest = 0;
  for (const HuxHorizon& h : para.preview().tracker()->result().horizons())
    for (const HuxPoint& p : h.points())
      widest = std::max(widest, p.crossline());
  EXPECT_GT(widest, 40);

  // Drag the plane onto traces 10 to 20: the preview follows it.
  vtkPolyData* outline = para.preview().outline();
  double origin[3];
  double point1[3];
  double point2[3];
  // The outline holds the 60 top points first and then the 60 bottom points. Point 10 is the top
  // of trace 10, point 70 its bottom, and point 20 the top of trace 20, which together span the
  // plane.
  outline->GetPoint(10, origin);
  outline->GetPoint(60 + 10, point1);
  outline->GetPoint(20, point2);
  origin[2] -= 50.0; // above the section's top: the plane is kept on the section
  SeisPlaneWidget* plane = para.planeWidget();
  plane->SetOrigin(origin);
  plane->SetPoint1(point1);
  plane->SetPoint2(point2);
  KvPropCollection* wholeInline = para.previewDisplay();
  // No mouse drags the widget here, so the event that a drag would send is raised by hand once all
  // three corners are set.
  plane->InvokeEvent(vtkCommand::InteractionEvent, nullptr);
  // Only the two addresses are compared; the old display is not used any more after the move.
  EXPECT_NE(para.previewDisplay(), wholeInline);
  double moved[3];
  plane->GetUnscaledOrigin(moved);
  // The origin was put 50 above the top, and the handler has to bring it back to the depth of the
  // outline's first point.
  EXPECT_DOUBLE_EQ(moved[2], outline->GetPoint(0)[2]);
  const QList<HuxHorizon>& windowed = para.preview().tracker()->result().horizons();
  // Without this the loops below would pass on an empty result.
  ASSERT_FALSE(windowed.isEmpty());
  for (const HuxHorizon& h : windowed)
    for (const HuxPoint& p : h.points()) {
      EXPECT_GE(p.crossline(), 10);
      EXPECT_LE(p.crossline(), 20);
    }
  para.evaluateParameters()->setChecked(false);
  // Switching evaluation off hides the display but does not remove it, so the pointer can still be
  // asked.
  EXPECT_FALSE(para.previewDisplay()->isVisible());

  // Run on the picked slice.
  dlg->nextButton()->click();
  dlg->trackingOutputPage()->displayThickness()->setValue(3);
  dlg->nextButton()->click();
  // Taken before the run. With no yellow pixel here, the yellow found later must come from the
  // run's own horizons.
  const QImage before = screenshot(QStringLiteral("tracking_view_before.png"));
  EXPECT_EQ(yellowPixels(before), 0);
  dlg->finishButton()->click();
  ASSERT_NE(dlg->resultDisplay(), nullptr);
  auto* horizons = vtkPolyData::SafeDownCast(dlg->resultDisplay()->dataSet());
  ASSERT_NE(horizons, nullptr);
  ASSERT_GT(horizons->GetNumberOfPoints(), 100);
  // Frames the section again, so that the screenshot and the display() calls below use the same
  // camera.
  frameSection();
  const QImage after = screenshot(QStringLiteral("tracking_view_horizons.png"));
  int onHorizon = 0;
  for (vtkIdType i = 0; i < horizons->GetNumberOfPoints(); ++i)
    onHorizon += yellowNear(after, display(horizons->GetPoint(i))) ? 1 : 0;
  // Each horizon point is projected and looked up in the screenshot. More than nine in ten must
  // lie on yellow: of 1000 points, at least 901.
  EXPECT_GT(onHorizon, 0.9 * horizons->GetNumberOfPoints());
  EXPECT_GT(yellowPixels(after), 500);
  // Samples between horizons stay grey: the corner of the section far above the first event.
  double top[3];
  outline->GetPoint(0, top);
  EXPECT_FALSE(yellowNear(after, display(top)));
}

} // namespace
