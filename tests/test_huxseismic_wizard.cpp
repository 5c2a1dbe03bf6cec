// The HUX seismic generation wizard and the gradient tracking dialog, driven
// as a user would: fields set, buttons clicked, messages and stored results read.

#include "HuxDataGenHuxSeismicDlg.h"
#include "HuxDataGenGeoTime.h"
#include "HuxDataGenHuxSeismicJob.h"
#include "HuxGradientTrackingDlg.h"
#include "HuxSeismicInputPage.h"
#include "HuxSeismicOutputPage.h"

#include "ProjectFixture.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDatabase.h"
#include "HuxSeismicObject.h"
#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

// Every trace gets the same sine, 0.4 radians a sample, so a period is about 15.7 samples: 40
// samples hold two and a half periods, 10 samples little more than half of one.
SeismicVolumeData wavyVolume(int il0, int il1, int ilStep, int nc, int ns)
{
  SeismicVolumeData v = namedSamplesVolume(il0, il1, ilStep, 1, nc, 1, ns);
  // Samples are stored trace after trace, so i modulo ns is the sample's position within its own
  // trace and the sine restarts at each trace.
  for (std::size_t i = 0; i < v.samples.size(); ++i)
    v.samples[i] = float(std::sin(double(i % std::size_t(ns)) * 0.4));
  return v;
}

// Stands in for the user at the two places where a dialog would stop and wait: message boxes and
// the project browser. The hooks capture this fixture, so a dialog must not use them after the
// test ends; each test keeps its dialog as a local.
class HuxSeismicWizardTest : public ProjectFixture {
protected:
  // Collected over the whole test and not cleared between steps, so the size checks count all
  // messages so far.
  QList<HuxMessage> messages;
  HuxHostChoice choice;

  // Must run before the first click on a page that can show a message or browse. The browse hook
  // reads choice when it is called, so a later choose() takes effect without installing the hooks
  // again.
  void answer(HuxDialogHooks& hooks)
  {
    hooks.message = [this](const HuxMessage& m) {
      messages << m;
      return 0;
    };
    hooks.browseHost = [this](HuxDialogHooks::BrowseFilter, const QString&) { return choice; };
  }
  void choose(const DBaseRefIFace& object)
  {
    choice.valid = true;
    // The project name becomes the prefix of the field text, as in "survey : /C".
    choice.project = QStringLiteral("survey");
    choice.ref = DBaseRef<DBaseObject>(object);
  }
};

} // namespace

TEST_F(HuxSeismicWizardTest, FinishRunsTheJobOnTheChosenInputAndEndsWithFinish)
{
  const DBaseRef<DBaseObject> output =
      project().root().create_child(SeismicFolder::staticTypeName(), QStringLiteral("Results"), QString(), false);
  const DBaseRef<DBaseSeismicCube> cube =
      DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("C"), wavyVolume(3, 9, 3, 5, 40));
  HuxDataGenHuxSeismicDlg wizard(nullptr);
  answer(wizard.seismicInputPage()->hooks);
  answer(wizard.seismicOutputPage()->hooks);
  EXPECT_FALSE(wizard.seismicInputPage()->pageIsFinished());

  // A well is refused and the field keeps its text.
  const DBaseRef<DBaseObject> well = project().root().create_child(QStringLiteral("DBaseObject"), QStringLiteral("W"));
  // The selection has to be set before the click, because the browser hook answers with it at
  // once.
  choose(well);
  wizard.seismicInputPage()->seismicBrowserClicked();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, QStringLiteral("You did not select a seismic dataset\nSelection cancelled"));
  EXPECT_TRUE(wizard.seismicInputPage()->seismicField()->text().isEmpty());

  choose(cube);
  wizard.seismicInputPage()->seismicBrowserClicked();
  EXPECT_EQ(wizard.seismicInputPage()->seismicField()->text(), QStringLiteral("survey : /C"));
  EXPECT_TRUE(wizard.seismicInputPage()->pageIsFinished());

  HuxSeismicOutputPage* out = wizard.seismicOutputPage();
  choose(output);
  out->seismicBrowserClicked();
  EXPECT_TRUE(out->pageIsFinished());
  out->reflectorWidth()->clear(); // an erased spin box counts as empty
  EXPECT_FALSE(out->pageIsFinished());
  out->reflectorWidth()->setValue(3);
  out->zMultiplication()->setValue(2);
  EXPECT_TRUE(out->pageIsFinished());

  wizard.show();
  // Three enabled Next steps lead to the page where the job is started; the assertion stops the
  // test at the step that is blocked.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(wizard.nextButton()->isEnabled()) << i;
    wizard.nextButton()->click();
  }
  wizard.finishButton()->click();
  // Delivers events still queued from the run before the results and the message view are read.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(output.child_exists(QStringLiteral("C-hux")));
  const DBaseRef<DBaseSeismicCube> result(output.child(QStringLiteral("C-hux")));
  double times[3];
  result->timesliceRange(times);
  // The input's 4.0 sample step divided by the Z multiplication of 2.
  EXPECT_DOUBLE_EQ(times[2], 2.0);
  EXPECT_EQ(wizard.cancelButton()->text(), QStringLiteral("Finish"));
  EXPECT_EQ(wizard.finishButton()->text(), QStringLiteral("Run")) << "one button reads Finish";
  EXPECT_TRUE(wizard.cancelButton()->isEnabled());
  const QString text = wizard.runningPage()->messageView()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("JOB DESCRIPTION"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Z multiplication: 2")));
  EXPECT_TRUE(text.contains(QStringLiteral("Reflector width: 3")));
}

// Both runs must leave the same rows: inlines 100 to 200 by 2 give (200 - 100) / 2 + 1 = 51
// slices. If the second run added to the dataset instead of replacing it, the count would exceed
// 51.
TEST_F(HuxSeismicWizardTest, GradientTrackingStoresOneEmptySlicePerInlineAndReplacesItsDataset)
{
  const DBaseRef<DBaseSeismicCube> cube =
      DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("G"), wavyVolume(100, 200, 2, 3, 10));
  HuxGradientTrackingDlg dialog(nullptr);
  answer(dialog.hooks);
  // OK before a cube is chosen only says so.
  dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].title, QStringLiteral("HUX Gradient Tracking"));

  choose(cube);
  // Called by name through the meta-object system, so renaming the slot still compiles and only
  // fails when the test runs.
  QMetaObject::invokeMethod(&dialog, "seismicBrowserClicked");
  EXPECT_EQ(dialog.seismicField()->text(), QStringLiteral("survey : /G"));
  for (int run = 0; run < 2; ++run) {
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    // Opened anew in each pass and destroyed at its end, so the next click on OK does not meet
    // this handle.
    HuxDatabase db{HuxSeismicObject(DBaseRef<DBaseObject>(cube))};
    ASSERT_TRUE(db.open(false));
    EXPECT_EQ(db.select(QStringLiteral("GradientTracking"), {QStringLiteral("SLICE_ID")}, QString()).size(), 51);
    // Slices are keyed by inline number as text, not by index; 200 is the last inline. It holds
    // one horizon without points.
    const HuxSlice last = db.loadSlice(QStringLiteral("GradientTracking"), QStringLiteral("200"));
    ASSERT_EQ(last.horizons().size(), 1);
    EXPECT_TRUE(last.horizons()[0].points().isEmpty());
  }
  // Still only the message from the early OK: neither run reported anything.
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(HuxSeismicWizardTest, GeoTimeWritesEachSamplesInlineIndexOnceAndThenSaysTheFolderExists)
{
  // Inlines 10, 14, 18 and 22, so inline number and inline index differ everywhere.
  const DBaseRef<DBaseSeismicCube> dip =
      DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("IDT"), wavyVolume(10, 22, 4, 3, 12));
  HuxDataGenGeoTime dialog;
  answer(dialog.hooks);
  choose(dip);
  dialog.idtBrowserClicked();
  EXPECT_EQ(dialog.inlineDipField()->text(), QStringLiteral("survey : /IDT"));
  dialog.run();
  EXPECT_TRUE(messages.isEmpty());
  const DBaseRef<DBaseSeismicBrickCube> geo(project().root().child(QStringLiteral("GeoTime")));
  ASSERT_FALSE(geo.null());
  for (int k = 0; k < 4; ++k) {
    vtkSmartPointer<vtkImageData> section = geo->iline(10 + 4 * k);
    ASSERT_TRUE(section);
    const double* range = section->GetPointData()->GetScalars()->GetRange();
    // Equal minimum and maximum prove that the whole section holds one value; inline 18, for
    // example, must hold 2 throughout.
    EXPECT_EQ(range[0], double(k));
    EXPECT_EQ(range[1], double(k));
  }
  // The GeoTime object from the first run is still there, so this run ends in a message. The list
  // was empty before, so the single entry comes from here.
  dialog.run();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(" exists."))) << messages[0].text.toStdString();
}
