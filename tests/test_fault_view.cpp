// Fault tracking on the real F3 section: tracked, its horizon ends and the
// faults drawn in the 3D view, and a screenshot kept for a look.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicLine.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxDataBrowser.h"
#include "HuxFaultTrackingDialog.h"
#include "Kv3DView.h"
#include "KvWorkspace.h"
#include "LineTrackerFixtures.h"
#include "TrackedLine.h"
#include "TrackingJobFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <iostream>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>

using namespace Kalvor;

namespace {

// This initializer runs during static initialization, before the suite creates HostInterp or a
// view. OpenGL surfaces take the default format when they are created, so setting it later would
// leave the VTK widget with an unsuitable context.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
const std::string DataDir = HUX_TEST_DATA_DIR;
constexpr int Traces = 951, Samples = 242;

class FaultView : public TrackingJobFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_fault_view"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  // Also runs after a skip or a failed ASSERT, when either pointer may still be null; reset() then
  // does nothing. The dialog and view go before the workspace is cleared, and the base fixture
  // closes down last.
  void TearDown() override
  {
    dialog.reset();
    view.reset();
    KvWorkspace::instance().clear();
    TrackingJobFixture::TearDown();
  }
  // Searches all descendants for an exact text match. The test dereferences the result directly,
  // so a renamed action crashes it instead of failing an expectation.
  static QAction* action(QWidget* w, const QString& text)
  {
    for (QAction* a : w->findChildren<QAction*>())
      if (a->text() == text)
        return a;
    return nullptr;
  }
  static std::unique_ptr<HostInterp> s_interp;
  std::unique_ptr<Kv3DView> view;
  std::unique_ptr<HuxFaultTrackingDialog> dialog;
};

std::unique_ptr<HostInterp> FaultView::s_interp;

// The path is file to volume to stored line, then a tracking named "LINE", then the dialog's three
// actions, whose fault lines are checked by position and rendered. Each stage needs the one before
// it.
TEST_F(FaultView, FaultsOfTheF3Section)
{
  const std::string file = DataDir + "/f3d178Sub2.dat";
  if (!QFileInfo::exists(QString::fromStdString(file)))
    GTEST_SKIP() << "no real data at " << file;
  SeismicVolumeData v;
  v.inlineRange[0] = v.inlineRange[1] = 178;
  v.inlineRange[2] = 1;
  v.crosslineRange[0] = 1;
  v.crosslineRange[1] = Traces;
  v.crosslineRange[2] = 1;
  v.nSamples = Samples;
  v.sampleInterval = 4.0;
  // With these coefficients x equals the crossline number, 1 to 951, and y stays at 25 * 178 =
  // 4450, so the section is a plane of constant y.
  v.transX[0] = 0.0; v.transX[1] = 1.0; v.transX[2] = 0.0; // one unit per trace: time and traces alike on screen
  v.transY[0] = 25.0; v.transY[1] = 0.0; v.transY[2] = 0.0;
  v.samples = LineTrackerFixtures::readBigEndianFloats(file);
  ASSERT_EQ(v.samples.size(), std::size_t(Traces) * Samples);
  v.live.assign(Traces, 1);
  const auto line = DBaseSeismicLine::createFromVolume(project().root(), "F3", v);

  trackLineFlat(line, reference(line), "LINE");

  view = std::make_unique<Kv3DView>();
  view->resize(1200, 500);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->renderer()->SetBackground(1.0, 1.0, 1.0);

  dialog = std::make_unique<HuxFaultTrackingDialog>();
  QStringList messages;
  // Collects the dialog's messages so that the assertion after the three actions can print them.
  dialog->hooks.message = [&messages](const HuxMessage& m) {
    messages << m.text;
    return 0;
  };
  HuxDataBrowser* browser = dialog->browser();
  // These two hooks answer the browser's choices without user input. The name returned must match
  // the "LINE" given to trackLineFlat.
  browser->hooks.browseHost = [line](HuxDialogHooks::BrowseFilter, const QString&) {
    return HuxHostChoice{true, "survey", line};
  };
  browser->hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int, QString& name) {
    name = "LINE";
    return true;
  };
  // Buttons are picked by their place among the browser's children, so adding or reordering
  // buttons changes what is clicked.
  browser->findChildren<QPushButton*>().first()->click();
  browser->findChildren<QPushButton*>().last()->click();
  dialog->findChild<QComboBox*>("pointType")->setCurrentIndex(2);
  action(dialog.get(), "Trackings")->trigger();
  action(dialog.get(), "Temination Points")->trigger();
  action(dialog.get(), "Faults")->trigger();
  ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  ASSERT_TRUE(dialog->faultData());
  vtkPolyData* faults = dialog->faultData();
  EXPECT_GE(faults->GetNumberOfLines(), 1);
  EXPECT_TRUE(KvWorkspace::instance().contains("F3-80-3"));

  // Where the faults stand along the section, by their mean trace.
  int inZone = 0;
  QStringList where;
  vtkNew<vtkIdList> ids;
  faults->GetLines()->InitTraversal();
  while (faults->GetLines()->GetNextCell(ids)) {
    double mean = 0.0;
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i)
      mean += faults->GetPoint(ids->GetId(i))[0];
    // x counts crosslines from 1, so subtracting 1 gives a zero-based trace: a mean x of 580
    // becomes trace 579.
    const double trace = mean / ids->GetNumberOfIds() - 1.0;
    where << QString::number(trace, 'f', 0);
    if (trace >= 540 && trace <= 620)
      ++inZone;
  }
  std::cout << "fault lines at traces " << qPrintable(where.join(' ')) << "\n";
  EXPECT_GE(inZone, 1) << "a fault in the fault zone near traces 560-600";

  // Face on, time downwards.
  double b[6];
  view->renderer()->ComputeVisiblePropBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  camera->SetFocalPoint(centre);
  // Viewed from +y with -z up, time runs down and traces increase to the right. Under parallel
  // projection the distance does not affect the size.
  camera->SetPosition(centre[0], centre[1] + 10 * (b[1] - b[0]), centre[2]);
  camera->SetViewUp(0.0, 0.0, -1.0);
  camera->ParallelProjectionOn();
  // The parallel scale is half the visible height. For 242 samples at 4 ms, the height is 964 and
  // the scale 530.2, leaving a 5% margin above and below.
  camera->SetParallelScale(0.5 * (b[5] - b[4]) * 1.1);
  view->renderer()->ResetCameraClippingRange();
  view->renderWindow()->Render();
  const QString path = QDir::current().filePath("fault_view_f3.png");
  EXPECT_TRUE(view->saveImage(path));
}

} // namespace
