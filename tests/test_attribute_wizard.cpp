// The seismic attributes wizard driven as a user would: browsing, choosing a
// type, naming the attribute, Finish, and what the running page shows; and
// the attribute slider's named reports.

#include "AttributeFixture.h"
#include "AttributeNameCases.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributeNames.h"
#include "HuxAttributePageExternalCube.h"
#include "HuxAttributePageFacies.h"
#include "HuxAttributePageRMS.h"
#include "HuxAttributeSlider.h"
#include "HuxDataGenSeismicAttributesDlg.h"
#include "HuxDatasetParameters.h"
#include "HuxSeismicAttributesInputPage.h"
#include "HuxSeismicAttributesOutputPage.h"
#include "HuxSeismicAttributesParaPage.h"

#include "DBaseSeismicLine.h"
#include "JobWizardRunningPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

using namespace Kalvor;

namespace {

// Drives the real wizard with its dialogs replaced by hooks: browsing returns a prepared object,
// choosing a dataset returns SURF, and messages are recorded. Tests set the pages up through these
// and then read the pages, the log or the database.
class AttributeWizard : public AttributeFixture {
protected:
  void SetUp() override
  {
    AttributeFixture::SetUp();
    volume = attributeVolume(17, true);
    cube = makeCube("cube", volume, false);
    HuxPointList points;
    // Four inlines by five crosslines give twenty points, with times from 60 + 20 + 25 = 105 to 60
    // + 32 + 31 = 123.
    for (int il = 20; il <= 32; il += 4)
      for (int xl = 100; xl <= 124; xl += 6)
        points << HuxPoint(il, xl, 60.0 + il + xl * 0.25);
    storeSurfaces(cube, "SURF", {surface("S1", points)});
    wizard = std::make_unique<HuxDataGenSeismicAttributesDlg>();
    input = wizard->attributesInputPage();
    para = wizard->attributesParaPage();
    output = wizard->attributesOutputPage();
    answer(input->hooks, cube);
    // Each request is recorded with the object and type it was made for, so a test can also show
    // that no request was made.
    input->hooks.chooseDataset = [this](const DBaseRef<DBaseObject>& object, int type, QString& name) {
      asked << qMakePair(object.name(), type);
      name = "SURF";
      return true;
    };
  }

  // The host's browser answers with the object; message boxes are recorded.
  void answer(HuxDialogHooks& hooks, const DBaseRef<DBaseObject>& object)
  {
    // Calling this again with another object changes what the next browse returns. Each page has
    // its own hooks, so the page that will be clicked must be the one prepared.
    hooks.browseHost = choosing(object);
    hooks.message = [this](const HuxMessage& m) {
      messages << m.title + ": " + m.text;
      return 0;
    };
  }

  void clickBrowse(QWidget* page, int index)
  {
    // Buttons are picked by their order among the page's children: on the input page, 0 browses
    // for the cube and 1 for the surface dataset. The index is not checked.
    QList<QPushButton*> buttons = page->findChildren<QPushButton*>();
    buttons[index]->click();
  }

  void chooseType(int index)
  {
    QComboBox* box = para->attributeTypeBox();
    box->setFocus();
    // Key presses change the type the way a user would, one entry at a time. The index must exist
    // in the box, or the loop would never reach it.
    while (box->currentIndex() < index)
      QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
      QTest::keyClick(box, Qt::Key_Up);
  }

  QString log() const { return wizard->runningPage()->messageView()->toPlainText(); }

  SeismicVolumeData volume;
  DBaseRef<DBaseObject> cube;
  std::unique_ptr<HuxDataGenSeismicAttributesDlg> wizard;
  // These point to pages of the wizard, so they are valid only as long as the wizard is.
  HuxSeismicAttributesInputPage* input = nullptr;
  HuxSeismicAttributesParaPage* para = nullptr;
  HuxSeismicAttributesOutputPage* output = nullptr;
  QStringList messages;
  QList<QPair<QString, int>> asked;
};

TEST_F(AttributeWizard, BrowsingACubeSetsTheTimeRangeAndTheSurfaceDataset)
{
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("HUX Seismic Attributes Generation"));
  EXPECT_EQ(input->startTimeBox()->minimum(), 0);
  EXPECT_EQ(input->startTimeBox()->maximum(), 99);
  input->surfaceBrowserClicked(); // no cube yet: nothing happens
  EXPECT_TRUE(asked.isEmpty());

  clickBrowse(input, 0);
  EXPECT_EQ(input->seismicEdit()->text(), QStringLiteral("survey : /cube"));
  for (QSpinBox* box : {input->startTimeBox(), input->endTimeBox()}) {
    EXPECT_EQ(box->minimum(), 8);
    EXPECT_EQ(box->maximum(), 244);
  }
  EXPECT_EQ(input->startTimeBox()->value(), 8);
  EXPECT_EQ(input->endTimeBox()->value(), 244);
  EXPECT_EQ(para->seismic.name(), QStringLiteral("cube"));
  // A cube alone doesn't complete the page; a surface dataset is needed as well.
  EXPECT_FALSE(input->pageIsFinished());

  clickBrowse(input, 1);
  EXPECT_EQ(asked, (QList<QPair<QString, int>>{{"cube", 5}}));
  EXPECT_EQ(input->surfaceEdit()->text(), QStringLiteral("SURF"));
  EXPECT_TRUE(input->pageIsFinished());
}

TEST_F(AttributeWizard, ALineIsRefusedAndTheTextKept)
{
  // The cube is chosen first, so there is a text that the refused choice could wrongly replace.
  clickBrowse(input, 0);
  SeismicVolumeData lineData = attributeVolume(3, false);
  // The volume is reduced to a line of ten traces, crosslines 1 to 10. The samples, live flags and
  // positions must all be sized for the same ten traces, since the line is created from them
  // together.
  lineData.inlineRange[1] = 20;
  lineData.crosslineRange[0] = 1;
  lineData.crosslineRange[1] = 10;
  lineData.crosslineRange[2] = 1;
  lineData.samples.resize(std::size_t(10) * lineData.nSamples);
  lineData.live.assign(10, 1);
  for (int i = 0; i < 10; ++i) {
    lineData.x.push_back(i * 10.0);
    lineData.y.push_back(0.0);
  }
  DBaseRef<DBaseObject> line = DBaseSeismicLine::createFromVolume(project().root(), "line", lineData);
  answer(input->hooks, line);
  clickBrowse(input, 0);
  EXPECT_EQ(messages, QStringList{"HUX Data Generation: You did not select a seismic cube!\nSelection cancelled"});
  EXPECT_EQ(input->seismicEdit()->text(), QStringLiteral("survey : /cube"));
}

TEST_F(AttributeWizard, NoProjectLoaded)
{
  // The wizard stays open while its project is closed, so the browse has to cope with a project
  // that has gone since.
  Projects::closeAll();
  clickBrowse(input, 0);
  EXPECT_EQ(messages, QStringList{"HUX Data Generation: No projects loaded"});
  EXPECT_TRUE(input->seismicEdit()->text().isEmpty());
}

TEST_F(AttributeWizard, ChoosingATypeNamesTheAttributeAndShowsItsPage)
{
  chooseType(1);
  EXPECT_EQ(output->attributeEdit()->text(), QStringLiteral("Facies"));
  EXPECT_EQ(para->currentAttributePage(), para->faciesPage());
  chooseType(2);
  EXPECT_EQ(output->attributeEdit()->text(), QStringLiteral("AmplitudeAnomaly"));
  EXPECT_EQ(para->attributeType(), HuxSeismicAttributeType::AmplitudeAnomaly);
  EXPECT_NE(para->currentAttributePage(), nullptr);
}

TEST_F(AttributeWizard, AttributeNamesAreTrimmedAndReservedOnesRefused)
{
  const struct {
    const char* typed;
    bool accepted;
    const char* kept;
  } cases[] = {{"  RMS  ", true, "RMS"}, {"TIME", false, "TIME"},   {"AMP", false, "AMP"},
               {"ABSAMP", false, "ABSAMP"}, {"time", false, "time"}, {"Amp", false, "Amp"},
               {"my rms", true, "my rms"}, {"   ", false, ""}};
  for (const auto& c : cases) {
    output->attributeEdit()->setText(c.typed);
    EXPECT_EQ(output->pageIsFinished(), c.accepted) << c.typed;
    EXPECT_EQ(output->attributeEdit()->text(), QString(c.kept)) << c.typed;
    // A refused name says why; an empty one waits quietly.
    const QString said = output->refusalLabel()->text();
    if (c.accepted || !*c.kept)
      EXPECT_TRUE(said.isEmpty()) << c.typed;
    else
      EXPECT_EQ(said, QStringLiteral("The name %1 is reserved: please choose another one.").arg(c.kept)) << c.typed;
  }
}

// The chosen surface dataset's columns decide: a case variant of a stored
// attribute, or of the table's own MIN_INLINE, is refused on the page with
// the reason; the stored name itself and other names are taken.
TEST_F(AttributeWizard, NamesThatDifferOnlyInCaseFromTheDatasetsColumnsAreRefused)
{
  {
    // These are the columns of a stored attribute RMS20. The scope ends before the page is used,
    // so the wizard reads the finished table.
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    for (const char* column : {"MIN_RMS20", "MAX_RMS20", "AVG_RMS20"})
      db.exec(QStringLiteral("ALTER TABLE SURF ADD COLUMN %1 DOUBLE").arg(QLatin1String(column)));
  }
  const struct {
    const char* typed;
    // For "rms20" the column would be MIN_rms20, which SQLite takes for MIN_RMS20. "RMS20" itself
    // matches exactly and may be stored again. "CROSSLINE" also matches exactly, but MIN_CROSSLINE
    // belongs to the table and not to an attribute, so it is refused.
    const char* column; // empty: accepted
  } cases[] = {{"rms20", "MIN_RMS20"}, {"Rms20", "MIN_RMS20"}, {"RMS20", ""},
               {"inline", "MIN_INLINE"}, {"CROSSLINE", "MIN_CROSSLINE"}, {"RMS2", ""}};
  // The pass without a dataset must come first, because a choice made on the input page stays.
  for (bool chosen : {false, true}) {
    if (chosen) {
      clickBrowse(input, 0);
      clickBrowse(input, 1);
    }
    for (const auto& c : cases) {
      output->attributeEdit()->setText(QLatin1String(c.typed));
      // Before a dataset is chosen there are no columns to ask.
      const bool accepted = !chosen || !*c.column;
      EXPECT_EQ(output->pageIsFinished(), accepted) << c.typed << " chosen " << chosen;
      EXPECT_EQ(output->refusalLabel()->text(),
                accepted ? QString()
                         : QStringLiteral("The name %1 would share the column %2 of the surface dataset SURF (column "
                                          "names ignore case): please choose another name.")
                               .arg(QLatin1String(c.typed), QLatin1String(c.column)))
          << c.typed;
    }
  }
}

// The table of names through the wizard as a user would: a refused name
// keeps the output page open with the rule's message; a taken one is run
// and stored exactly as the page holds it (trimmed), with its columns'
// statistics those of its array, and its array that of an ASCII name.
TEST_F(AttributeWizard, TheTableOfNamesIsStoredExactlyOrRefusedOnThePage)
{
  clickBrowse(input, 0);
  clickBrowse(input, 1);
  para->rmsPage()->topEdit()->setText("-10");
  para->rmsPage()->bottomEdit()->setText("10");
  wizard->show();
  wizard->nextButton()->click();
  wizard->nextButton()->click();
  ASSERT_EQ(wizard->currentIndex(), 2);
  // Both lists grow by one with each accepted name, so each round also checks that the earlier
  // attributes are still there, in order.
  QString listed = QStringLiteral("/TIME/AMP/ABSAMP");
  QStringList arrays = {"TIME", "AMP", "ABSAMP"};
  for (const AttributeNameCase& c : attributeNameCases()) {
    SCOPED_TRACE(c.name.toStdString());
    // The page trims blanks at the ends before it judges a name, so a refusal listed for the
    // untrimmed form does not apply here.
    const QString kept = c.blankEnds ? c.name.trimmed() : c.name;
    const QString refusal = c.blankEnds ? QString() : c.refusal;
    output->attributeEdit()->setText(c.name);
    EXPECT_EQ(wizard->nextButton()->isEnabled(), refusal.isEmpty());
    EXPECT_EQ(output->refusalLabel()->text(), refusal);
    EXPECT_EQ(output->attributeEdit()->text(), kept);
    if (!refusal.isEmpty()) {
      // The button is disabled, so the click must leave the wizard on the output page.
      wizard->nextButton()->click();
      EXPECT_EQ(wizard->currentIndex(), 2);
      continue;
    }
    wizard->nextButton()->click();
    ASSERT_EQ(wizard->currentIndex(), 3);
    wizard->finishButton()->click();
    wizard->job()->wait();
    // wait() returns when the thread ends, but its last messages may still be queued for the page.
    // Events are processed up to twenty times until the closing line appears.
    for (int i = 0; i < 20 && !log().contains("Job is finished at "); ++i)
      QCoreApplication::processEvents();
    // Returns to the output page, where the next name is typed.
    wizard->backButton()->click();
    listed += QLatin1Char('/') + kept;
    arrays << kept;

    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    EXPECT_EQ(getInfoValue(db.parameters("SURF"), "ATTRIBUTES").toStdString(), listed.toStdString());
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData("SURF", "S1");
    ASSERT_TRUE(grid);
    QStringList shown;
    for (int i = 0; i < grid->GetPointData()->GetNumberOfArrays(); ++i)
      shown << huxArrayNameText(grid->GetPointData()->GetArrayName(i));
    EXPECT_EQ(shown.join('|').toStdString(), arrays.join('|').toStdString());
    // Each result is compared with the array of the name Rms2, as the cube, surface and window
    // stay the same. GetArray gives null for an absent name, so Rms2 has to be stored by the first
    // accepted round.
    expectSameValuesAndStatistics(grid->GetPointData()->GetArray(kept.toUtf8().constData()),
                                  grid->GetPointData()->GetArray("Rms2"),
                                  db.select("SURF", quotedStatisticsColumns(kept), "SURFACE='S1'"), 10);
  }
  // Three arrays were there at the start and nine names are accepted; a new accepted case in the
  // table of names changes this count.
  EXPECT_EQ(arrays.size(), 3 + 9);
}

TEST_F(AttributeWizard, ExternalCubeMustExistToFinishTheParameters)
{
  EXPECT_TRUE(para->pageIsFinished());
  chooseType(4);
  EXPECT_FALSE(para->pageIsFinished());
  HuxAttributePageExternalCube* page = para->externalCubePage();
  // The text is well formed but names no object, so filling in the field is not enough.
  page->externalCubeEdit()->setText("survey : /gone");
  EXPECT_FALSE(para->pageIsFinished());
  DBaseRef<DBaseObject> other = makeCube("other", attributeVolume(4, true), true);
  answer(page->hooks, other);
  // The spy is made after the text was typed, so it counts just the signal caused by the browse.
  QSignalSpy changed(para, &HuxSeismicAttributesParaPage::externalCubeChanged);
  clickBrowse(page, 0);
  EXPECT_EQ(page->externalCubeEdit()->text(), QStringLiteral("survey : /other"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(para->pageIsFinished());
}

TEST_F(AttributeWizard, FaciesPageLearnsTheCubeWhenItIsShown)
{
  HuxAttributePageFacies* facies = para->faciesPage();
  int faciesAsked = 0;
  facies->hooks.chooseDataset = [&](const DBaseRef<DBaseObject>&, int type, QString& name) {
    faciesAsked += 1;
    EXPECT_EQ(type, 0);
    name = "INL";
    return true;
  };
  chooseType(1); // shown before any cube is chosen
  facies->trackingDatasetButton()->click();
  EXPECT_EQ(faciesAsked, 0);
  clickBrowse(input, 0);
  facies->trackingDatasetButton()->click();
  EXPECT_EQ(faciesAsked, 0) << "the page learns the cube only when it is shown again";
  // Going to another type and back is what shows the page again, and with it hands over the cube
  // chosen meanwhile.
  chooseType(0);
  chooseType(1);
  facies->trackingDatasetButton()->click();
  EXPECT_EQ(faciesAsked, 1);
  EXPECT_EQ(facies->trackingDatasetEdit()->text(), QStringLiteral("INL"));
}

TEST_F(AttributeWizard, SettingsComeFromTheCurrentAttributePage)
{
  clickBrowse(input, 0);
  clickBrowse(input, 1);
  HuxAttributePageRMS* rms = para->rmsPage();
  rms->topEdit()->setText("-12");
  // Text that is not a number is read as 0, which the bottom of the window shows below.
  rms->bottomEdit()->setText("abc");
  output->attributeEdit()->setText("R");
  HuxAttributeJobSettings s = wizard->settings();
  EXPECT_EQ(s.seismicReference, QStringLiteral("survey : /cube"));
  EXPECT_EQ(s.surfaceDataset, QStringLiteral("SURF"));
  EXPECT_EQ(s.startTime, 8);
  EXPECT_EQ(s.endTime, 244);
  EXPECT_EQ(s.attributeType, HuxSeismicAttributeType::RMS);
  EXPECT_EQ(s.windowTop, -12);
  EXPECT_EQ(s.windowBottom, 0);

  chooseType(1);
  para->faciesPage()->topBox()->setValue(-5);
  s = wizard->settings();
  EXPECT_EQ(s.attributeType, HuxSeismicAttributeType::Facies);
  EXPECT_EQ(s.windowTop, -5);
  // The bottom was not set on the facies page, so this is that page's own value, and not the 0
  // from the RMS page.
  EXPECT_EQ(s.windowBottom, 30);
  EXPECT_EQ(s.trackingSource, QStringLiteral("From Inline"));
  EXPECT_TRUE(s.externalCube.isEmpty());
}

TEST_F(AttributeWizard, FinishRunsTheJobAndTheRunningPageTellsIt)
{
  clickBrowse(input, 0);
  clickBrowse(input, 1);
  input->endTimeBox()->setValue(200);
  para->rmsPage()->topEdit()->setText("-10");
  para->rmsPage()->bottomEdit()->setText("10");
  output->attributeEdit()->setText("RMS20");
  wizard->show();
  // Three steps lead from the input page to the running page; each page must be complete before
  // its button is enabled.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(wizard->nextButton()->isEnabled()) << i;
    wizard->nextButton()->click();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(log().contains("JOB DESCRIPTION\nInput seismic dataset : survey : /cube\nInput surface dataset : SURF\n"
                             "Attribute type : RMS\nOutput dataset : RMS20\n"))
      << log().toStdString();
  wizard->finishButton()->click();
  EXPECT_FALSE(wizard->finishButton()->isEnabled());
  wizard->job()->wait();
  for (int i = 0; i < 20 && !log().contains("Job is finished at "); ++i)
    QCoreApplication::processEvents();
  const QString text = log();
  EXPECT_TRUE(text.contains("Job is started at ")) << text.toStdString();
  EXPECT_TRUE(text.contains("loading surface S1\n"));
  // The surface's points end at inline 32, yet the job still reports inline 34.
  EXPECT_TRUE(text.contains("calculating rms attribute on inline 34\n"));
  EXPECT_TRUE(text.contains("Job is finished at "));
  EXPECT_TRUE(wizard->finishButton()->isEnabled());
  EXPECT_EQ(wizard->cancelButton()->text(), QStringLiteral("Finish"));
  EXPECT_EQ(wizard->finishButton()->text(), QStringLiteral("Run")) << "one button reads Finish";

  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  EXPECT_EQ(getInfoValue(db.parameters("SURF"), "ATTRIBUTES"), QStringLiteral("/TIME/AMP/ABSAMP/RMS20"));
  const QStringList row = db.select("SURF", {"MIN_RMS20", "MAX_RMS20", "AVG_RMS20"}, "SURFACE='S1'");
  ASSERT_EQ(row.size(), 3);
  EXPECT_GT(row[1].toDouble(), row[0].toDouble());
  // An RMS value is a root of averaged squares and can't be negative; a minimum above zero shows
  // that real samples were read.
  EXPECT_GT(row[0].toDouble(), 0.0);
}

TEST_F(AttributeWizard, TheDescriptionLeavesARunningJobsPageAlone)
{
  clickBrowse(input, 0);
  clickBrowse(input, 1);
  output->attributeEdit()->setText("X");
  wizard->show();
  for (int i = 0; i < 3; ++i)
    wizard->nextButton()->click();
  QCoreApplication::processEvents();
  // A job that is still inside its run.
  wizard->runningPage()->messageView()->setPlainText("running");
  // The job is started directly and not through Finish, so it must be given its settings here.
  wizard->job()->settings = wizard->settings();
  // Hold the job's thread inside run until the description has been asked for.
  wizard->job()->setEventReceiver(nullptr);
  QMutex gate;
  gate.lock();
  // A direct connection runs the lambda in the job's own thread, where it blocks on the gate
  // before run() begins. A queued one would run in the test's thread and lock it against itself.
  QObject::connect(wizard->job(), &QThread::started, wizard->job(), [&] { gate.lock(); gate.unlock(); },
                   Qt::DirectConnection);
  wizard->job()->start();
  // Leaving and re-entering the running page is what normally writes the job description, so it
  // must now hold back.
  wizard->backButton()->click();
  wizard->nextButton()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(log(), QStringLiteral("running"));
  // The gate must open before wait(), or both threads would wait for each other. The wait also
  // makes sure the lambda is done with the mutex before it is destroyed.
  gate.unlock();
  wizard->job()->wait();
}

TEST(AttributeSlider, ReportsOnReleaseAndBeforeArrowSteps)
{
  HuxAttributeSlider slider("1.Length");
  EXPECT_EQ(slider.orientation(), Qt::Horizontal);
  slider.setRange(0, 100);
  QList<QPair<int, QString>> reports;
  // The class has a two-argument signal of the same name as QSlider's, so the overload must be
  // picked explicitly. Both are watched, to tell a plain change from a named report.
  QObject::connect(&slider, QOverload<int, QString>::of(&HuxAttributeSlider::valueChanged),
                   [&](int value, QString name) { reports << qMakePair(value, name); });
  QSignalSpy plain(&slider, QOverload<int>::of(&QSlider::valueChanged));

  slider.setValue(10);
  EXPECT_TRUE(reports.isEmpty()) << "a programmatic value is not reported";
  EXPECT_EQ(plain.count(), 1);

  // Dragging from 10 to 40: one report on release.
  slider.setSliderDown(true);
  slider.setSliderPosition(25);
  slider.setSliderPosition(40);
  EXPECT_TRUE(reports.isEmpty());
  // Releasing the slider sends one report with the final 40; the stop at 25 is never reported.
  slider.setSliderDown(false);
  EXPECT_EQ(reports, (QList<QPair<int, QString>>{{40, "1.Length"}}));

  reports.clear();
  slider.setValue(10);
  QTest::keyClick(&slider, Qt::Key_Right);
  EXPECT_EQ(slider.value(), 11);
  QTest::keyClick(&slider, Qt::Key_Right);
  QTest::keyClick(&slider, Qt::Key_Left);
  // An arrow key reports the value before its step: the first Right reports 10 and moves to 11,
  // the second reports 11 and moves to 12, and Left reports 12 and returns to 11.
  EXPECT_EQ(reports, (QList<QPair<int, QString>>{{10, "1.Length"}, {11, "1.Length"}, {12, "1.Length"}}));
  QTest::keyClick(&slider, Qt::Key_Up);
  QTest::keyClick(&slider, Qt::Key_PageUp);
  QTest::keyClick(&slider, Qt::Key_End);
  // Up, Page Up and End move the slider without a named report, so the count stays at three
  // although the value reaches 100.
  EXPECT_EQ(reports.size(), 3);
  EXPECT_EQ(slider.value(), 100);
}

} // namespace
