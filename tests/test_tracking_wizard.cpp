// The tracking wizard driven as a user would, headless: choosing the input,
// the enabling rules of the pages, the default output names, the job
// description, a run on a picked slice with its lines and display, and a
// failing run that still gives the buttons back.
#include "ActiveView.h"
#include "ColorPaletteWidget.h"
#include "DBase.h"
#include "DoubleLineEdit.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxScopedDatabase.h"
#include "HuxSeismicObject.h"
#include "HuxSliceTracker.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingParaPage.h"
#include "JobWizardRunningPage.h"
#include "KvActorHandling.h"
#include "ProjectFixture.h"
#include "StaticWrapper.h"
#include "DefaultSynthetic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

using namespace Kalvor;
using P = HuxTrackingOutputPage;

namespace {

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;

// Answers every message box that opens while it lives and keeps its text.
class MessageBoxAnswerer {
public:
  // A modal message box runs its own event loop, and the timer keeps firing inside it. Every 10 ms
  // the active modal widget is checked; if it is a QMessageBox, its text is kept and the box
  // accepted, which lets the blocked caller go on. Other modal widgets are left alone.
  MessageBoxAnswerer()
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->accept();
      }
    });
    m_timer.start(10);
  }
  // The texts in the order the boxes opened. Its size also tells how many there were, so a test
  // can show that a step raised none.
  QStringList texts;

private:
  QTimer m_timer;
};

// Runs the wizard without a 3D window: activateView() provides the view state the dialog looks
// for, and the tests press the dialog's own buttons or call the pages' slots directly.
class TrackingWizard : public ProjectFixture, protected ActiveView {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_tracking_wizard"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    ProjectFixture::SetUp();
    const SyntheticSeismic synthetic = defaultSynthetic(6, 30, 100);
    SyntheticTruth truth;
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", synthetic.generateCube(truth));
    line = DBaseSeismicLine::createFromVolume(project().root(), "line", synthetic.generateLine(truth));
    // The view has to be active before the dialog is built, and the log is cleared after the data
    // is made, so that it holds only what the dialog and the test cause.
    activateView();
    HostCommandLog::instance().clear();
    dlg = std::make_unique<HuxTrackingDlg>();
    dlg->show();
  }
  void TearDown() override
  {
    dlg.reset();
    deactivateView();
    // This pointer is static and would outlive the test, so it is reset before the project with
    // its objects is torn down.
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    ProjectFixture::TearDown();
  }

  HuxTrackingInputPage& input() { return *dlg->trackingInputPage(); }
  HuxTrackingParaPage& para() { return *dlg->trackingParaPage(); }
  HuxTrackingOutputPage& output() { return *dlg->trackingOutputPage(); }
  HuxTrackStopCriteriaWidget& criteria() { return *para().criteriaWidget(); }
  QString name(P::Dataset d) { return output().nameField(d)->text(); }
  QString messages()
  {
    // Delivers the events still waiting in the queue first, so that lines posted to the message
    // view are in the text that is returned.
    QCoreApplication::sendPostedEvents();
    return dlg->runningPage()->messageView()->toPlainText();
  }
  void next() { dlg->nextButton()->click(); }
  void back() { dlg->backButton()->click(); }
  void toRunningPage()
  {
    // The pages are numbered 0 to 3, so three clicks lead from the input page to the running page.
    // A disabled Next button ends the loop early, and the ASSERT then reports the page that could
    // not be left instead of looping for ever.
    while (dlg->currentIndex() < 3 && dlg->nextButton()->isEnabled())
      next();
    ASSERT_EQ(dlg->currentIndex(), 3);
  }
  // What the pick handler does with a picked inline of the cube.
  void pickInline(int number)
  {
    // The field is reached without a dialog instance, and its text alone tells the wizard which
    // slice is picked. Inline 3 becomes "survey : /cube->Inline3", the same text a real pick
    // leaves in the 3D view test.
    HuxTrackingInputPage::seismicField()->setText(QStringLiteral("survey : /cube->Inline%1").arg(number));
  }

  static std::unique_ptr<HostInterp> s_interp;
  DBaseRef<DBaseObject> cube;
  DBaseRef<DBaseObject> line;
  std::unique_ptr<HuxTrackingDlg> dlg;
};

std::unique_ptr<HostInterp> TrackingWizard::s_interp;

TEST_F(TrackingWizard, StartsWithTheInputPageUnfinished)
{
  EXPECT_EQ(dlg->windowTitle(), "HUX Seismic Tracking Generation");
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(dlg->currentIndex(), 0);
  EXPECT_FALSE(dlg->nextButton()->isEnabled());
  EXPECT_FALSE(input().dipSteering()->isEnabled());
  EXPECT_FALSE(input().newLineTracker()->isEnabled());
  EXPECT_FALSE(input().stepCombo()->isEnabled());
  EXPECT_EQ(input().selectButton()->toolTip(), "Select seismic slice in graphics window");
  // All four directions of a cube are on from the start, so a run on a cube writes four datasets
  // unless the user switches some off.
  for (P::Dataset d : {P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal})
    EXPECT_TRUE(output().directionSwitch(d)->isChecked());
  // Opaque yellow is the default horizon colour, and the 3D view test relies on it when it looks
  // for yellow pixels in its screenshots.
  EXPECT_EQ(output().displayColor()->get_color(), QColor(255, 255, 0, 255));
  EXPECT_EQ(output().displayThickness()->value(), 2);
}

TEST_F(TrackingWizard, ChoosingACubeEnablesOnlyTheCubeOutputs)
{
  input().seismicInputChanged(cube);
  EXPECT_EQ(HuxTrackingInputPage::seismicField()->text(), "survey : /cube");
  EXPECT_TRUE(dlg->nextButton()->isEnabled());
  // This cube has no dip data beneath it, so steering stays off and its field empty. The 2D line
  // test shows the opposite case with a "Dip" child.
  EXPECT_FALSE(input().dipSteering()->isEnabled());
  EXPECT_FALSE(input().dipSteering()->isChecked());
  EXPECT_TRUE(input().dipField()->text().isEmpty());
  EXPECT_TRUE(output().cubeGroup()->isEnabled());
  EXPECT_FALSE(output().lineGroup()->isEnabled());
  // isHidden() is asked and not isVisible(), because the output page is not the current one and
  // its widgets would count as not visible in any case.
  EXPECT_TRUE(output().userOptions()->isHidden());
  EXPECT_EQ(output().seismicReference(), cube);

  output().directionSwitch(P::CrosslineDiagonal)->setChecked(false);
  EXPECT_FALSE(output().nameField(P::CrosslineDiagonal)->isEnabled());
}

TEST_F(TrackingWizard, DefaultNamesFollowTheCriteriaThatAreOn)
{
  // The cases build on one another, since nothing resets the criteria between them except where a
  // case calls setDefaults(). The order of the table therefore matters: the last case still
  // carries the deletion settings of the one before it.
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* inlineName;
  } cases[] = {
      {"defaults", [] {}, "INL_Min_dt8_dyn0"},
      {"every named criterion",
       [this] {
         criteria().snapModeCombo()->setCurrentText("MinMax");
         criteria().deletionGroup()->setChecked(true);
         criteria().shorterButton()->setChecked(true);
         criteria().deletionLimitBox()->setValue(10);
         // An increase of 1.5 appears in the name as dyn15, without its decimal point, while a
         // fractional dT keeps its point, as dt7.25 in the last case shows.
         criteria().dTIncreaseBox()->setValue(1.5);
         criteria().relativeAmplitudeGroup()->setChecked(true);
         criteria().relativeAmplitudeBox()->setValue(10);
         criteria().dDTGroup()->setChecked(true);
       },
       "INL_MinMax_delshort10tr_dt8_dyn15_dA10_ddt3"},
      {"long segments, no dT",
       [this] {
         // Back to the defaults first, which drops MinMax, dyn15 and ddt3 of the case before.
         // Switching dT off then removes both the dt and the dyn part from the name.
         criteria().setDefaults();
         criteria().relativeAmplitudeGroup()->setChecked(false);
         criteria().deletionGroup()->setChecked(true);
         criteria().longerButton()->setChecked(true);
         criteria().deletionLimitBox()->setValue(12);
         criteria().dTGroup()->setChecked(false);
       },
       "INL_Min_dellong12tr"},
      {"fractional dT", [this] { criteria().dTGroup()->setChecked(true); criteria().dTField()->setValue(7.25); },
       "INL_Min_dellong12tr_dt7.25_dyn0"},
  };
  input().seismicInputChanged(cube);
  next();
  // Each round starts on the parameter page, changes the criteria, goes on to the output page,
  // where the names are made, and comes back.
  for (const Case& c : cases) {
    c.set();
    next();
    EXPECT_EQ(name(P::Inline), c.inlineName) << c.what;
    // The other directions differ only in the prefix: INL_Min_dt8_dyn0 becomes CRL_Min_dt8_dyn0,
    // INL_DIA_Min_dt8_dyn0 and CRL_DIA_Min_dt8_dyn0.
    EXPECT_EQ(name(P::Crossline), QString(c.inlineName).replace(0, 3, "CRL")) << c.what;
    EXPECT_EQ(name(P::InlineDiagonal), QString(c.inlineName).replace(0, 3, "INL_DIA")) << c.what;
    EXPECT_EQ(name(P::CrosslineDiagonal), QString(c.inlineName).replace(0, 3, "CRL_DIA")) << c.what;
    // The input is a cube, so the field for a 2D line gets no default name.
    EXPECT_TRUE(name(P::Line2D).isEmpty()) << c.what;
    // The next round expects a generated name again, which shows that a typed name is replaced
    // when the page is entered once more.
    output().nameField(P::Inline)->setText("typed by the user");
    back();
  }
}

TEST_F(TrackingWizard, A2DLineNamesOnlyTheLineDatasetAndShowsItsDip)
{
  // The child has to exist before the line is chosen, because the dip field is filled in when the
  // input changes.
  line.create_child(ImageObject::staticTypeName(), "Dip", QString(), false);
  input().seismicInputChanged(line);
  EXPECT_TRUE(input().dipSteering()->isEnabled());
  EXPECT_TRUE(input().newLineTracker()->isEnabled());
  EXPECT_EQ(input().dipGroup()->title(), "Dip");
  EXPECT_EQ(input().dipField()->text(), "survey : /line/Dip");
  EXPECT_TRUE(output().lineGroup()->isEnabled());
  EXPECT_FALSE(output().cubeGroup()->isEnabled());
  EXPECT_FALSE(output().userOptions()->isHidden());
  next();
  next();
  EXPECT_EQ(name(P::Line2D), "2D_Min_dt8_dyn0");
  EXPECT_TRUE(name(P::Inline).isEmpty());
}

TEST_F(TrackingWizard, DipSteeringForcesGradientTracking)
{
  line.create_child(ImageObject::staticTypeName(), "Dip", QString(), false);
  input().seismicInputChanged(line);
  // Backtracking is switched on beforehand, so that the check below shows dip steering turning it
  // off and does not just see a default.
  criteria().backtrackBox()->setChecked(true);
  input().dipSteering()->setChecked(true);
  // setChecked() does not emit clicked(), so the signal a user's click would send is raised by
  // hand.
  emit input().dipSteering()->clicked(true);
  next();
  EXPECT_TRUE(criteria().useGradient());
  EXPECT_FALSE(criteria().useBacktrack());
  EXPECT_FALSE(criteria().gradientBox()->isEnabled());
  back();
  // This time no clicked() signal is sent, and the gradient box must still be free again once the
  // parameter page is reached.
  input().dipSteering()->setChecked(false);
  next();
  EXPECT_TRUE(criteria().gradientBox()->isEnabled());
}

TEST_F(TrackingWizard, ARefusedGuideCubeIsNoLongerUsed)
{
  SeismicCubeGeometry geometry;
  // The third entry of each range is the step. Steps 1 and 2 make the first choice "1x2"; the
  // fifth is 16 times that, "16x32", and the fourth carries its factor 8 as item data.
  geometry.inlineRange[2] = 1;
  geometry.crosslineRange[2] = 2;
  DBaseRef<DBaseObject> brick = DBaseSeismicBrickCube::create(project().root(), "brick", geometry, "brick");
  DBaseRef<DBaseObject> unreadable = DBaseSeismicBrickCube::create(brick, "InlDip", geometry, "nofile");
  input().seismicInputChanged(brick);
  EXPECT_TRUE(input().stepCombo()->isEnabled());
  ASSERT_EQ(input().stepCombo()->count(), 5);
  EXPECT_EQ(input().stepCombo()->itemText(0), "1x2");
  EXPECT_EQ(input().stepCombo()->itemText(4), "16x32");
  EXPECT_EQ(input().stepCombo()->itemData(3).toInt(), 8);
  EXPECT_EQ(input().dipGroup()->title(), "InlDip");
  // Only a child "InlDip" was created, yet the azimuth group is still titled "CrlDip".
  EXPECT_EQ(input().azimuthGroup()->title(), "CrlDip");
  EXPECT_EQ(input().dipField()->text(), "survey : /brick/InlDip");

  // With steering on, the page needs a guide to be finished, which is what makes the lost guide
  // visible at the end of the test.
  input().dipSteering()->setChecked(true);
  // Must be alive before the guides are set: the refusal opens a modal box that would otherwise
  // wait for a user.
  MessageBoxAnswerer answers;
  // The regular cube is accepted as a dip guide without a message; the single text counted further
  // down belongs to the refused one.
  input().guidingDipChanged(cube);
  EXPECT_EQ(input().dipGuide(), cube);
  EXPECT_TRUE(dlg->nextButton()->isEnabled());

  input().guidingDipChanged(unreadable);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_EQ(answers.texts[0], "Only works for 32 bit Seismic!\nPlease export as SEG-Y and reimport as 32 bit.");
  EXPECT_TRUE(input().dipField()->text().isEmpty());
  // The refusal also drops the cube accepted before it, so the wizard cannot go on with a guide
  // its field no longer shows.
  EXPECT_TRUE(input().dipGuide().null());
  EXPECT_FALSE(input().pageIsFinished());
  EXPECT_FALSE(dlg->nextButton()->isEnabled());
}

TEST_F(TrackingWizard, JobDescriptionListsInputAndSwitches)
{
  input().seismicInputChanged(cube);
  toRunningPage();
  // The whole text is compared, so an added, missing or reordered line fails the test. Of the stop
  // criteria only dT is on by default, which agrees with the default name INL_Min_dt8_dyn0.
  EXPECT_EQ(messages(),
            "JOB DESCRIPTION\n"
            "Input seismic dataset : survey : /cube\n"
            "Output dataset : cube-hux.db\n"
            "Parameters setting:\n"
            "Snap mode: Min\n"
            "Use camel tracking: true\n"
            "Use gradient tracking: true\n"
            "Use backtrack quality control algorighm during tracking: false\n"
            "Use deletion of line segments during tracking: false\n"
            "Use amplitude average when considering stop criteria: false\n"
            "Use amplitude deviation from extreme min/max as a stop criterium: false\n"
            "Use amplitude range as a stop criterium: false\n"
            "Use dA as a stop criterium: false\n"
            "Use dT as a stop criterium: true\n"
            "Use dT2 as a stop criterium: false\n"
            "Use d(dT) as a stop criterium: false\n"
            "Use look ahead when stop criteria met: false\n");
}

TEST_F(TrackingWizard, APickedSliceIsTrackedAndShownReplacingThePreviousResult)
{
  input().seismicInputChanged(cube);
  // Picking a slice after the cube turns the job into a trial on that slice: both output groups
  // are switched off and the display options appear instead.
  pickInline(3);
  EXPECT_FALSE(output().cubeGroup()->isEnabled());
  EXPECT_FALSE(output().lineGroup()->isEnabled());
  EXPECT_FALSE(output().userOptions()->isHidden());
  criteria().deletionGroup()->setChecked(true);
  toRunningPage();
  // A slice run writes no dataset, so no default names are made; the job description says so as
  // well.
  for (P::Dataset d : {P::Line2D, P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal})
    EXPECT_TRUE(name(d).isEmpty());
  EXPECT_TRUE(messages().contains("Input seismic dataset : survey : /cube->Inline3\nJust for testing, no output data\n"));
  EXPECT_TRUE(messages().contains("Use deletion of line segments during tracking: true - short\n"));
  EXPECT_EQ(dlg->finishButton()->text(), "Finish");

  // The messages are read straight after the click, so the run has to be over by the time click()
  // returns.
  dlg->finishButton()->click();
  const QString lines = messages();
  EXPECT_TRUE(lines.contains("\nJob is started at ")) << lines.toStdString();
  EXPECT_TRUE(lines.contains("\nJob is finished at ")) << lines.toStdString();
  EXPECT_TRUE(lines.contains("\nElapsed time is ")) << lines.toStdString();
  EXPECT_FALSE(lines.contains("No tracking data")) << lines.toStdString();
  // After a run the labels move: the finish button becomes "Run" for another go, and the cancel
  // button takes over "Finish" for closing.
  EXPECT_EQ(dlg->finishButton()->text(), "Run");
  EXPECT_TRUE(dlg->finishButton()->isEnabled());
  EXPECT_EQ(dlg->cancelButton()->text(), "Finish");
  EXPECT_TRUE(dlg->cancelButton()->isEnabled());
  EXPECT_FALSE(dlg->isModal());
  ASSERT_NE(dlg->resultDisplay(), nullptr);
  // Held by a smart pointer so that the first result cannot be freed. A second result can then not
  // get the same address, which would defeat the comparison below.
  vtkSmartPointer<KvPropCollection> first = dlg->resultDisplay();
  // The display name is built from cube, slice and criteria. Unlike the dataset names it has no
  // "tr" after the deletion limit and no dyn part.
  EXPECT_TRUE(HostCommandLog::instance().commands().contains("mhi cube-Inline3-Min_delshort10_dt8"));

  // The slice is changed while the running page is open, and the second run starts from there
  // without going through the pages again.
  pickInline(4);
  dlg->finishButton()->click();
  EXPECT_NE(dlg->resultDisplay(), first);
  const auto& shown = handling->PropCollections();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), first), 0) << "the first result's display is gone";
  EXPECT_TRUE(HostCommandLog::instance().commands().contains("mhi cube-Inline4-Min_delshort10_dt8"));
}

// Names of datasets in use that cannot be written into other datasets'
// parameters keep the page from finishing, with the reason shown.
TEST_F(TrackingWizard, DatasetNamesHoldingParameterSeparatorsKeepTheOutputPageOpen)
{
  input().seismicInputChanged(cube);
  next();
  next();
  ASSERT_EQ(dlg->currentIndex(), 2);
  // Only ; and = are refused. Spaces, slashes, colons and letters outside ASCII pass, and those
  // names simply stay in their fields.
  const struct {
    P::Dataset field;
    const char* name;
    bool refused;
  } cases[] = {{P::Inline, "a;DELTA_INLINE=7;b", true}, {P::Crossline, "x=y", true},
               {P::InlineDiagonal, "北海 Åmp", false},      {P::CrosslineDiagonal, "a/b:c", false}};
  const QString kept = name(P::Inline);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = output().nameField(c.field)->text();
    output().nameField(c.field)->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(dlg->nextButton()->isEnabled(), !c.refused);
    EXPECT_EQ(output().refusalLabel()->text(),
              c.refused ? QStringLiteral("The dataset name %1 holds one of ; =, which other datasets' parameters "
                                         "cannot hold: please choose another name.")
                              .arg(QString::fromUtf8(c.name))
                        : QString());
    if (c.refused) {
      // A direction switched off is not written: its name does not matter.
      output().directionSwitch(c.field)->setChecked(false);
      // The name is set once more while the direction is off, which shows that a change of text
      // does not bring the refusal back either.
      output().nameField(c.field)->setText(QString::fromUtf8(c.name));
      EXPECT_TRUE(dlg->nextButton()->isEnabled());
      // Switched on again with the refused name still in place; restoring the old text is what
      // lets the page finish.
      output().directionSwitch(c.field)->setChecked(true);
      output().nameField(c.field)->setText(before);
      EXPECT_TRUE(dlg->nextButton()->isEnabled());
    }
  }
  // The inline name was refused and put back, so after all cases it must read as it did at the
  // start.
  EXPECT_EQ(name(P::Inline), kept);
}

// A name the job would refuse on its running page is refused on the output
// page, before Run: SQLite's names are case-blind, so a case variant of another
// dataset, the catalogue, a session's companion or another output of the run
// would replace that table. A direction's own earlier version may be replaced.
TEST_F(TrackingWizard, OutputNamesThatClashWithOtherTablesKeepTheOutputPageOpen)
{
  {
    // The braces end the life of db before the wizard looks at the same tables. Each dataset gets
    // a DATASET_TYPE, because the type decides whether a direction may replace it.
    HuxScopedDatabase db{HuxSeismicObject(cube)};
    db.open(false);
    for (const auto& [name, type] : {std::pair<const char*, const char*>{"INL_A", "INLINE_TRACKING"},
                                     {"SURF", "SURFACE"}, {"\xc3\x84SURF", "SURFACE"}}) {
      db.createTrackingTable(QString::fromUtf8(name));
      db.setParameters(QString::fromUtf8(name), QStringLiteral("DATASET_TYPE=%1;").arg(QLatin1String(type)));
    }
    // The session S1 brings companion tables such as S1_surfacepool and S1_polygon, and the cases
    // below try to take their names.
    db.setParameters(QStringLiteral("S1"), QStringLiteral("DATASET_TYPE=INTERPRETATION_SESSION;"));
    db.createInterpretationSession(QStringLiteral("S1"));
  }
  input().seismicInputChanged(cube);
  next();
  next();
  ASSERT_EQ(dlg->currentIndex(), 2);
  const P::Dataset directions[] = {P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal};
  // Four names that clash with nothing, so that in each case below only the field under test can
  // cause a refusal.
  for (int k = 0; k < 4; ++k)
    output().nameField(directions[k])->setText(QStringLiteral("N%1").arg(k + 1));
  ASSERT_TRUE(dlg->nextButton()->isEnabled());
  // INL_A is an inline tracking, so the inline field may replace it by its exact name, but neither
  // as inl_a nor from the crossline field. Case is ignored for ASCII letters only: äsurf is a
  // different name from ÄSURF and is accepted, while ÄSurf differs just in ASCII letters and
  // clashes.
  const struct {
    P::Dataset field;
    const char* name;
    const char* refusal; // null: accepted
  } cases[] = {
      {P::Inline, "INL_A", nullptr},
      {P::InlineDiagonal, "\xc3\xa4surf", nullptr},
      {P::Inline, "inl_a", "The name \"inl_a\" is taken by the dataset \"INL_A\"."},
      {P::Crossline, "INL_A", "The name \"INL_A\" is taken by the dataset \"INL_A\"."},
      {P::InlineDiagonal, "surf", "The name \"surf\" is taken by the dataset \"SURF\"."},
      {P::CrosslineDiagonal, "\xc3\x84Surf", "The name \"\xc3\x84Surf\" is taken by the dataset \"\xc3\x84SURF\"."},
      {P::CrosslineDiagonal, "DataSetDesc", "The name \"DataSetDesc\" is reserved for the module's own tables."},
      {P::Crossline, "s1_SURFACEPOOL",
       "The name \"s1_SURFACEPOOL\" is taken by the table \"S1_surfacepool\" of the interpretation session \"S1\"."},
      {P::Inline, "s1_polygon",
       "The name \"s1_polygon\" is taken by the table \"S1_polygon\" of the interpretation session \"S1\"."},
      {P::Crossline, "n1", "Two outputs of this run are named \"n1\" and \"N1\"."},
      {P::CrosslineDiagonal, "", "The output dataset has no name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = output().nameField(c.field)->text();
    output().nameField(c.field)->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(dlg->nextButton()->isEnabled(), c.refusal == nullptr);
    EXPECT_EQ(output().refusalLabel()->text(), c.refusal ? QString::fromUtf8(c.refusal) : QString());
    if (c.refusal) {
      // Next is clicked although it is disabled, to prove that the page cannot be left this way.
      next();
      EXPECT_EQ(dlg->currentIndex(), 2) << "the run's page is not reached";
      // A direction switched off writes nothing: its name does not matter.
      output().directionSwitch(c.field)->setChecked(false);
      EXPECT_TRUE(dlg->nextButton()->isEnabled());
      EXPECT_EQ(output().refusalLabel()->text(), QString());
      output().directionSwitch(c.field)->setChecked(true);
    }
    // The free name goes back before the next case. The crossline name n1, for instance, clashes
    // only because the inline field holds N1 again.
    output().nameField(c.field)->setText(before);
    EXPECT_TRUE(dlg->nextButton()->isEnabled());
  }

  // The 2D line's field is checked against the line's own datasets.
  {
    HuxScopedDatabase db{HuxSeismicObject(line)};
    db.open(false);
    db.createTrackingTable(QStringLiteral("L2D"));
    db.setParameters(QStringLiteral("L2D"), QStringLiteral("DATASET_TYPE=TRACKING_2D;"));
  }
  // Two steps back lead from the output page to the input page, where the line replaces the cube
  // as input.
  back();
  back();
  input().seismicInputChanged(line);
  next();
  next();
  ASSERT_EQ(dlg->currentIndex(), 2);
  // L2D is a 2D tracking and may be replaced under its exact name. A case variant of it and the
  // reserved table name are refused, as they are for a cube.
  for (const auto& [name, refusal] : {std::pair<const char*, const char*>{"L2D", nullptr},
                                      {"l2d", "The name \"l2d\" is taken by the dataset \"L2D\"."},
                                      {"datasetdesc", "The name \"datasetdesc\" is reserved for the module's own tables."}}) {
    output().nameField(P::Line2D)->setText(QString::fromUtf8(name));
    EXPECT_EQ(dlg->nextButton()->isEnabled(), refusal == nullptr) << name;
    EXPECT_EQ(output().refusalLabel()->text(), refusal ? QString::fromUtf8(refusal) : QString()) << name;
  }
}

// After a run one button reads "Finish" and closes; shown again, the wizard
// starts on its input page with its own labels.
TEST_F(TrackingWizard, ClosedAfterARunItStartsOverOnItsFirstPage)
{
  input().seismicInputChanged(cube);
  pickInline(3);
  toRunningPage();
  dlg->finishButton()->click();
  QStringList labels;
  // Collects the labels of all four buttons, since two buttons reading "Finish" at once would
  // leave the user guessing which one closes.
  for (QPushButton* b : {dlg->backButton(), dlg->nextButton(), dlg->finishButton(), dlg->cancelButton()})
    labels << b->text();
  EXPECT_EQ(labels.count("Finish"), 1) << labels.join(' ').toStdString();
  EXPECT_EQ(dlg->finishButton()->text(), "Run");

  // After a run this button reads "Finish" and closes the dialog. The dialog object lives on, so
  // it can be shown again with its inputs.
  dlg->cancelButton()->click();
  EXPECT_FALSE(dlg->isVisible());
  dlg->show();
  EXPECT_EQ(dlg->currentIndex(), 0);
  EXPECT_TRUE(input().isVisible());
  EXPECT_EQ(dlg->finishButton()->text(), "Finish");
  EXPECT_EQ(dlg->cancelButton()->text(), "Cancel");
  EXPECT_FALSE(dlg->finishButton()->isEnabled());
  // The inputs are kept: the same run is three clicks away.
  toRunningPage();
  dlg->finishButton()->click();
  EXPECT_TRUE(messages().contains("Job is finished at "));
}

TEST_F(TrackingWizard, AFailingRunIsReportedAndGivesTheButtonsBack)
{
  input().seismicInputChanged(cube);
  // Only bricked cubes can steer the azimuth: the job's setup refuses a regular cube.
  input().guidingAziChanged(cube);
  toRunningPage();
  dlg->finishButton()->click();
  const QString lines = messages();
  // The failure is written to the job's messages and the closing line still follows, so a failed
  // run ends in the same way as a good one and leaves the buttons usable.
  EXPECT_TRUE(lines.contains("Tracking failed: Failed to convert DBaseSeismicCube to DBaseSeismicBrickCube"))
      << lines.toStdString();
  EXPECT_TRUE(lines.contains("Job is finished at "));
  EXPECT_EQ(dlg->finishButton()->text(), "Run");
  EXPECT_TRUE(dlg->finishButton()->isEnabled());
  EXPECT_TRUE(dlg->cancelButton()->isEnabled());
  EXPECT_FALSE(dlg->isRunning());
}

TEST_F(TrackingWizard, ThePreviewTracksOnlyWhileEvaluationIsOn)
{
  // The picked text alone is enough for the preview; no input is chosen through
  // seismicInputChanged() here.
  pickInline(2);
  next();
  ASSERT_TRUE(para().isVisible());
  HuxSliceTracker* tracker = para().preview().tracker();
  ASSERT_NE(tracker, nullptr);
  // The inline has 30 crosslines, so two points for each make 60.
  EXPECT_EQ(para().preview().outline()->GetNumberOfPoints(), 60) << "a top and a bottom point per crossline";
  criteria().snapModeCombo()->setCurrentText("Max");
  EXPECT_EQ(tracker->result().size(), 0) << "criteria only gather while evaluation is off";
  EXPECT_EQ(para().previewDisplay(), nullptr);

  para().evaluateParameters()->setChecked(true);
  // Mode 2 stands for "Max", which was chosen while evaluation was off. The choice was kept and
  // takes effect with the first evaluation.
  EXPECT_EQ(tracker->mode(), 2);
  ASSERT_GT(tracker->result().size(), 0);
  ASSERT_NE(para().previewDisplay(), nullptr);
  EXPECT_TRUE(para().previewDisplay()->isVisible());
  para().evaluateParameters()->setChecked(false);
  EXPECT_FALSE(para().previewDisplay()->isVisible());

  // A picked timeslice loads nothing: the inline stays under preview.
  back();
  HuxTrackingInputPage::seismicField()->setText("survey : /cube->Timeslice40");
  next();
  // The same tracker object and the same 60 outline points show that the section was not replaced.
  EXPECT_EQ(para().preview().tracker(), tracker);
  EXPECT_EQ(para().preview().outline()->GetNumberOfPoints(), 60);
}

TEST_F(TrackingWizard, ThePreviewTracksTheSectionPickedLast)
{
  // An inline of 30 traces, then a crossline of 6: the horizons follow the
  // crossline's own image, not the inline's under the crossline's outline.
  DBaseRef<DBaseSeismicCube>(cube)->optimize(); // crossline sections need it
  pickInline(2);
  next();
  criteria().snapModeCombo()->setCurrentText("Max");
  criteria().deletionGroup()->setChecked(false); // six traces make short horizons
  para().evaluateParameters()->setChecked(true);
  // Gives the highest trace number any horizon reaches, or -1 when there are none. An upper limit
  // alone would therefore also pass on an empty result.
  auto widest = [this] {
    int trace = -1;
    for (const HuxHorizon& h : para().preview().tracker()->result().horizons())
      for (const HuxPoint& p : h.points())
        trace = std::max(trace, p.crossline());
    return trace;
  };
  // The inline's traces run from 0 to 29, so a horizon beyond 20 could not fit on the crossline
  // that follows.
  EXPECT_GT(widest(), 20);
  back();
  HuxTrackingInputPage::seismicField()->setText("survey : /cube->Crossline10");
  next();
  // The crossline cuts 6 inlines, which gives 12 outline points, a top and a bottom one for each.
  EXPECT_EQ(para().preview().outline()->GetNumberOfPoints(), 12);
  para().evaluateParameters()->setChecked(true);
  // Asked for again after the crossline is loaded, so the checks look at the tracker now in use.
  HuxSliceTracker* tracker = para().preview().tracker();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(tracker->mode(), 2) << "the criteria carry over";
  int dims[3];
  tracker->image()->GetDimensions(dims);
  // The second dimension of the image counts the traces, so 6 proves that the crossline's own data
  // was loaded.
  EXPECT_EQ(dims[1], 6);
  // Rules out an empty result, for which widest() would give -1 and pass the next check.
  ASSERT_GT(tracker->result().size(), 0);
  // crossline() counts traces along the section here, also on a crossline: six traces allow 5 at
  // most.
  EXPECT_LT(widest(), 6);
}

TEST_F(TrackingWizard, BrowsingBeforeAnyChoiceDoesNothing)
{
  // No input has been chosen, so there are no datasets to browse. The click has to return by
  // itself and leave the name empty.
  output().browseButton(P::Inline)->click();
  EXPECT_TRUE(name(P::Inline).isEmpty());
}

} // namespace
