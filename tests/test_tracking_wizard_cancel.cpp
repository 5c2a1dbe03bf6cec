// Cancel pressed on the tracking wizard's running page while a cube or a
// bricked cube is tracked, as a user would: the run stops, what was tracked
// before the press stays stored, and the page says what was kept.
//
// The press comes at a fixed point of the run: the first time the page's
// progress bar shows a given share. With one thread the job reports that
// share after a fixed number of slices or bricks.
#include "ActiveView.h"
#include "HostInterp.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingOutputPage.h"
#include "JobWizardRunningPage.h"
#include "StaticWrapper.h"
#include "ThreadCount.h"
#include "TrackingJobFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Kalvor;
using P = HuxTrackingOutputPage;

namespace {

class TrackingWizardCancel : public TrackingJobFixture, protected ActiveView {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_tracking_wizard_cancel"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    TrackingJobFixture::SetUp();
    activateView();
    dlg = std::make_unique<HuxTrackingDlg>();
    dlg->show();
  }
  void TearDown() override
  {
    dlg.reset();
    deactivateView();
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    TrackingJobFixture::TearDown();
  }

  QString pageText()
  {
    QCoreApplication::sendPostedEvents();
    return dlg->runningPage()->messageView()->toPlainText();
  }
  // Chooses the object, goes on to the running page with the given
  // directions on, presses Run and, the first time the page's bar shows
  // `percent` or more, Cancel. Returns the share shown at the press.
  int runPressingCancelAt(const DBaseRef<DBaseObject>& object, std::initializer_list<P::Dataset> on, int percent)
  {
    dlg->trackingInputPage()->seismicInputChanged(object);
    while (dlg->currentIndex() < 2 && dlg->nextButton()->isEnabled())
      dlg->nextButton()->click();
    EXPECT_EQ(dlg->currentIndex(), 2);
    for (P::Dataset d : {P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal})
      dlg->trackingOutputPage()->directionSwitch(d)->setChecked(std::count(on.begin(), on.end(), d) > 0);
    dlg->nextButton()->click();
    EXPECT_EQ(dlg->currentIndex(), 3);
    EXPECT_EQ(dlg->finishButton()->text(), "Finish");
    int pressedAt = -1;
    QString shownLabel;
    QProgressBar* bar = dlg->runningPage()->stepProgressBar();
    const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
      if (pressedAt >= 0 || value < percent || !dlg->isRunning())
        return;
      pressedAt = value;
      shownLabel = dlg->finishButton()->text();
      dlg->finishButton()->click();
    });
    dlg->finishButton()->click();
    QObject::disconnect(watch);
    EXPECT_EQ(shownLabel, "Cancel");
    EXPECT_FALSE(dlg->isRunning());
    // The buttons are back for another run.
    EXPECT_EQ(dlg->finishButton()->text(), "Run");
    EXPECT_TRUE(dlg->cancelButton()->isEnabled());
    return pressedAt;
  }
  // Slices with something stored in a cube's table.
  static int slicesWithHorizons(const DBaseRefIFace& object, const QString& table)
  {
    int n = 0;
    for (const auto& [key, row] : rows(object, table))
      n += row.raw.isEmpty() && row.vtk.isEmpty() ? 0 : 1;
    return n;
  }
  QString datasetName(P::Dataset d) { return dlg->trackingOutputPage()->nameField(d)->text(); }

  static std::unique_ptr<HostInterp> s_interp;
  std::unique_ptr<HuxTrackingDlg> dlg;
};

std::unique_ptr<HostInterp> TrackingWizardCancel::s_interp;

TEST_F(TrackingWizardCancel, OnACubeTheRunStopsInItsFirstDirectionAndKeepsTheSlicesBefore)
{
  ThreadCount one(1);
  // 60 inlines: the inline direction tracks 60 slices, each 1/60 of the bar.
  const DBaseRef<DBaseObject> cube = storeCube(makeVolume(60, 30, 60, 0.0), "cube", false);
  const int pressedAt = runPressingCancelAt(cube, {P::Inline, P::Crossline}, 25);
  ASSERT_GE(pressedAt, 25);
  const QString text = pageText();
  EXPECT_TRUE(text.contains("inline tracking cancelled; the slices tracked before it are stored.")) << text.toStdString();
  EXPECT_TRUE(text.contains("Job is finished at ")) << text.toStdString();
  // The bar shows n * 100 / 60 once n slices are begun; the slice in hand when
  // the press is seen is the last one tracked.
  int begun = 0;
  while (begun * 100 / 60 < pressedAt)
    ++begun;
  const auto stored = rows(cube, datasetName(P::Inline));
  EXPECT_EQ(int(stored.size()), begun + 1) << "rows of the slices tracked, up to the press";
  EXPECT_LT(int(stored.size()), 60);
  EXPECT_GT(slicesWithHorizons(cube, datasetName(P::Inline)), 0);
  // The next direction is not begun.
  EXPECT_TRUE(rows(cube, datasetName(P::Crossline)).empty());
  EXPECT_FALSE(text.contains("crossline tracking")) << text.toStdString();
}

TEST_F(TrackingWizardCancel, OnABrickedCubeTheRunKeepsTheWholeBricksAndSaysHowMany)
{
  ThreadCount one(1);
  // 120 inlines, 20 crosslines, 40 samples in bricks of 32 with border 2:
  // 5 x 1 x 2 = 10 bricks, one batch of one brick per turn with one thread.
  const DBaseRef<DBaseObject> bricks = storeBricks(makeVolume(120, 20, 40, 0.0), "bricks", 32, 2);
  // Before each batch the bar shows the bricks requested so far: 30% when
  // the third batch is asked for, two bricks tracked.
  const int pressedAt = runPressingCancelAt(bricks, {P::Inline, P::Crossline}, 30);
  EXPECT_EQ(pressedAt, 30);
  const QString text = pageText();
  EXPECT_TRUE(text.contains("Tracking cancelled: 2 of 10 bricks were tracked and stored; the other 8 were not tracked."))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Job is finished at ")) << text.toStdString();
  for (P::Dataset d : {P::Inline, P::Crossline}) {
    const auto stored = rows(bricks, datasetName(d), true);
    ASSERT_EQ(stored.size(), 2u) << datasetName(d).toStdString();
    EXPECT_EQ(stored.begin()->first, "0");
    EXPECT_EQ(std::next(stored.begin())->first, "1");
  }
}

} // namespace
