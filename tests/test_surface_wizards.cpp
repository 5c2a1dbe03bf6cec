// The two surface generation wizards driven as a user drives them, their
// pages' controls and rules, and the thread jobs' handling of bad inputs.

#include "SurfaceFixture.h"

#include "HuxDataGenSurface3DDiaDlg.h"
#include "HuxDataGenSurface3DDiaDlgGrow.h"
#include "HuxSurface3DDiaGrowInputPage.h"
#include "HuxSurface3DDiaGrowJob.h"
#include "HuxSurface3DDiaGrowOutputPage.h"
#include "HuxSurface3DDiaGrowParaPage.h"
#include "HuxSurface3DDiaInputPage.h"
#include "HuxSurface3DDiaJob.h"
#include "HuxSurface3DDiaOutputPage.h"
#include "HuxSurface3DDiaParaPage.h"

#include "HuxDatabaseExplorer.h"
#include "HuxDialogHooks.h"

#include "DBaseSeismicBrickCube.h"
#include "DoubleLineEdit.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "JobWizardRunningPage.h"
#include "Projects.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace Kalvor;

namespace {

// Answers every dataset choice of the hooks with the explorer's first
// listed row, noting the kinds asked for and the names the real explorer
// offered for them.
struct ExplorerAnswers {
  QList<int> kinds;
  QList<QStringList> offered;
  QString typed; // chosen instead of the first row when not empty

  // The stored function captures this object, so the object has to outlive any use of the hooks.
  void install(HuxDialogHooks& hooks)
  {
    hooks.chooseDataset = [this](const DBaseRef<DBaseObject>& object, int type, QString& name) {
      // The real explorer is filled but not shown, so the test sees the rows a user would see
      // without a window waiting for input.
      HuxDatabaseExplorer explorer;
      explorer.object = object;
      explorer.wantedType = type;
      explorer.populate();
      QStringList rows;
      // Rows without text are skipped; the explorer keeps an empty row for typing a new name.
      for (int r = 0; r < explorer.model->rowCount(); ++r)
        if (!explorer.model->item(r)->text().isEmpty())
          rows << explorer.model->item(r)->text();
      kinds << type;
      offered << rows;
      // With no rows and nothing typed, value(0) gives an empty name and the choice counts as
      // cancelled.
      name = typed.isEmpty() ? rows.value(0) : typed;
      return !name.isEmpty();
    };
  }
};

// Processes events until the running page shows the text or 10 minutes pass
// (a loaded machine or a sanitizer build is slow; a passing run waits no longer).
bool waitForLine(JobWizardRunningPage* page, const QString& text)
{
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 600000) {
    // The job's lines reach the page through this thread's event loop, so merely sleeping would
    // not show them.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (page->messageView()->toPlainText().contains(text))
      return true;
    QThread::msleep(5);
  }
  return false;
}

// Callers index this list: on the input page button 0 belongs to the seismic text and buttons 1 to
// 4 to the tracking kinds 0 to 3.
QList<QPushButton*> browseButtons(QWidget* page) { return page->findChildren<QPushButton*>(); }

// Provides a cube with two more reflectors on top of the peaks model, a helper that fills an input
// page as a user would, and checks of the stored result: its parameter text and its surfaces
// measured against the known reflector times.
class SurfaceWizards : public SurfaceFixture {
protected:
  void SetUp() override
  {
    SurfaceFixture::SetUp();
    SyntheticSeismic model = peaksModel(30, 34, 110);
    SyntheticReflector r;
    r.t0 = 120.0; r.dipInline = 0.5; r.coefficient = 1.0;
    model.reflectors.push_back(r);
    // The reset keeps the first reflector's inline dip of 0.5 out of the second one.
    r = SyntheticReflector();
    r.t0 = 300.0; r.dipCrossline = -0.4; r.coefficient = 0.7;
    model.reflectors.push_back(r);
    makeCube(model);
  }

  // The text that the input page accepts for a cube: the project's name, a colon and the object's
  // path. It needs an open project.
  QString reference() const { return Projects::names().first() + QStringLiteral(" : ") + m_cube.path_as_string(); }

  // Types the seismic text and chooses the four tracking datasets with Browse.
  template <class Page>
  void fillInputs(Page* page)
  {
    // The seismic text has to come first: the tracking buttons do nothing until it names an
    // object, and each keystroke in it clears the tracking fields.
    QTest::keyClicks(page->seismicField(), reference());
    const QList<QPushButton*> buttons = browseButtons(page);
    ASSERT_EQ(buttons.size(), 5);
    const TrackingDatasetNames names;
    ExplorerAnswers answers;
    answers.install(page->hooks);
    // Each click runs the hook before it returns, so the recorded call count rises by one per
    // button. The explorer must offer the one dataset of the wanted kind, not those of the other
    // three.
    for (int kind = 0; kind < 4; ++kind) {
      buttons[kind + 1]->click();
      ASSERT_EQ(answers.kinds.size(), kind + 1);
      EXPECT_EQ(answers.kinds.last(), kind);
      EXPECT_EQ(answers.offered.last(), QStringList{names.of(kind)}) << "kind " << kind;
      EXPECT_EQ(page->trackingField(kind)->text(), names.of(kind));
    }
  }

  QString expectedParameters(int deleteSmall) const
  {
    // Callers compare with startsWith because further entries, such as the attribute list, follow
    // once surfaces are stored.
    return QStringLiteral("DATASET_TYPE=SURFACE;INLINE_TRACKING_DATASET=INL_TRACK;CROSSLINE_TRACKING_DATASET=CRL_TRACK;"
                          "INLINE_DIAGONAL_TRACKING_DATASET=INLDIA_TRACK;CROSSLINE_DIAGONAL_TRACKING_DATASET=CRLDIA_TRACK;"
                          "DELTA_INLINE=1;DELTA_CROSSLINE=1;DELETE_SMALL=%1")
        .arg(deleteSmall);
  }

  // One surface per reflector, covering it on the true times (weaker
  // events make surfaces of their own).
  void expectOneSurfacePerReflector(const std::vector<HuxSurface>& surfaces)
  {
    // With 30 inlines and 34 crosslines the area is 1020 points, so a surface needs at least 969
    // to pass the 0.95 limit.
    const int area = m_volume.nInlines() * m_volume.nCrosslines();
    for (std::size_t k = 0; k < m_truth.reflectors.size(); ++k) {
      int best = -1, count = 0;
      // A surface counts for a reflector when more than half of its points lie near it. Requiring
      // a count of exactly one catches both a missing reflector and one split into several
      // surfaces.
      for (std::size_t s = 0; s < surfaces.size(); ++s)
        if (fit(surfaces[s], k).near * 2 > surfaces[s].pointCount()) {
          best = int(s);
          ++count;
        }
      ASSERT_EQ(count, 1) << "reflector " << k;
      EXPECT_GE(surfaces[std::size_t(best)].pointCount(), 0.95 * area);
      EXPECT_EQ(fit(surfaces[std::size_t(best)], k).quarter, surfaces[std::size_t(best)].pointCount());
    }
  }
};

} // namespace

TEST_F(SurfaceWizards, MergeWizardRunsTheJobAndStoresTheSurfaceDataset)
{
  HuxDataGenSurface3DDiaDlg wizard;
  EXPECT_EQ(wizard.windowTitle(), QStringLiteral("HUX Surface Generation"));
  wizard.show();
  fillInputs(wizard.surfaceInputPage());
  ASSERT_TRUE(wizard.nextButton()->isEnabled());
  wizard.nextButton()->click();
  HuxSurface3DDiaParaPage* para = wizard.surfaceParaPage();
  EXPECT_FALSE(para->brickMerge()->isEnabled()); // a regular cube
  // 957 steps at 100 per mille give 95.7, cut to 95. That number returns in the label, the default
  // output name, the job description and the stored parameters.
  para->deleteSmall()->setValue(100);            // 100 per mille of 29 x 33 steps
  EXPECT_EQ(para->deleteSmallLabel()->text(), QStringLiteral("Delete small surface (95 points)"));
  wizard.nextButton()->click();
  QLineEdit* output = wizard.surfaceOutputPage()->outputField();
  EXPECT_EQ(output->text(), QStringLiteral("SUR_delsmall95"));
  output->clear();
  QTest::keyClicks(output, QStringLiteral("MERGED"));
  wizard.nextButton()->click();
  JobWizardRunningPage* running = wizard.runningPage();
  // The description is posted to the page as events; without this call the text read next could
  // still be empty.
  QCoreApplication::sendPostedEvents();
  const QString description = running->messageView()->toPlainText();
  EXPECT_TRUE(description.startsWith(QStringLiteral("JOB DESCRIPTION\nInput seismic dataset: ") + reference()));
  EXPECT_TRUE(description.contains(QStringLiteral("Output surface storage: MERGED\n")));
  EXPECT_TRUE(description.contains(QStringLiteral("Minimum allowable connections for a point: 3 connections\n")));
  EXPECT_TRUE(description.contains(QStringLiteral("Minimum allowable surface points: 95\n")));
  // Merging of temporary surfaces is off by default, and the description then leaves out its time
  // limit.
  EXPECT_FALSE(description.contains(QStringLiteral("Maximum allowable dT")));
  EXPECT_EQ(description.count(QLatin1Char('\n')), 15);

  ASSERT_TRUE(wizard.finishButton()->isEnabled());
  // On the last page the finish button starts the job. It is disabled while the job runs, which
  // keeps the job from being started twice.
  wizard.finishButton()->click();
  EXPECT_FALSE(wizard.finishButton()->isEnabled());
  ASSERT_TRUE(waitForLine(running, QStringLiteral("Job is finished at ")));
  const QString log = running->messageView()->toPlainText();
  for (const char* line : {"Job is started at ", "Surface generation...", "N inline horizons for 2: ",
                           "N crossline diagonal horizons for 2: ", "surface0 has been saved in database; size = "})
    EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
  // Once the job ends, the cancel button takes the text Finish, while the finish button reads Run
  // and is enabled again.
  EXPECT_TRUE(wizard.finishButton()->isEnabled());
  EXPECT_EQ(wizard.cancelButton()->text(), QStringLiteral("Finish"));
  EXPECT_EQ(wizard.finishButton()->text(), QStringLiteral("Run")) << "one button reads Finish";
  EXPECT_TRUE(parameters(QStringLiteral("MERGED")).startsWith(expectedParameters(95)));
  expectOneSurfacePerReflector(storedSurfaces(QStringLiteral("MERGED")));
}

TEST_F(SurfaceWizards, GrowWizardRunsTheJobAndStoresTheSurfaceDataset)
{
  HuxDataGenSurface3DDiaDlgGrow wizard;
  wizard.show();
  fillInputs(wizard.surfaceInputPage());
  wizard.nextButton()->click();
  HuxSurface3DDiaGrowParaPage* para = wizard.surfaceParaPage();
  // The share is taken of 29 by 33 steps, 957 in all: 100 points make about 10.45 percent.
  EXPECT_EQ(para->messageBar()->currentMessage(),
            QStringLiteral("Deleted surface may contain 100 points which is %1 percent of theoretical biggest surface.")
                .arg(100.0 * 100 / (29 * 33)));
  wizard.nextButton()->click();
  // The grow page counts points directly, so the name carries 100points and not a figure derived
  // from per mille.
  EXPECT_EQ(wizard.surfaceOutputPage()->outputField()->text(), QStringLiteral("SUR_delsmall100points"));
  wizard.nextButton()->click();
  JobWizardRunningPage* running = wizard.runningPage();
  QCoreApplication::sendPostedEvents();
  const QString description = running->messageView()->toPlainText();
  EXPECT_EQ(description.count(QLatin1Char('\n')), 11);
  // This percentage comes from a control that the parameter page keeps hidden, at its value of 10.
  EXPECT_TRUE(description.contains(QStringLiteral("Minimum allowable connection percentage for a horizon: 10 %\n")));
  EXPECT_TRUE(description.contains(QStringLiteral("Minimum allowable surface points: 100 points\n")));
  wizard.finishButton()->click();
  ASSERT_TRUE(waitForLine(running, QStringLiteral("Job is finished at ")));
  const QString log = running->messageView()->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Surface 0 tracked\n")));
  EXPECT_TRUE(log.contains(QStringLiteral("Surface surface0 has been created and saved in database, its size is ")));
  EXPECT_TRUE(parameters(QStringLiteral("SUR_delsmall100points")).startsWith(expectedParameters(100)));
  expectOneSurfacePerReflector(storedSurfaces(QStringLiteral("SUR_delsmall100points")));
}

TEST(SurfaceWizardPages, MergeParameterControls)
{
  // The page has no cube here, so the checks cover the initial state: limits, defaults, texts and
  // which controls are enabled.
  HuxSurface3DDiaParaPage page;
  struct Spin {
    QSpinBox* box;
    int low, high, value;
    const char* suffix;
    const char* tip;
  };
  const Spin spins[] = {
      {page.deleteSmall(), 1, 1000, 500, " per-mille", "Set minimum allowable surface points in per-mille."},
      {page.minConnectionsPoint(), 1, 8, 3, " connections", "Set minimum allowable connections for a surface point."},
      {page.minConnectionsHorizon(), 1, 10, 2, " connections",
       "Set minimum allowable connections between two surface horizons."},
      {page.iterations(), 1, 3, 2, " iterations",
       "Set number of iterations for each surface.\nSurface quality (and computation time) increases with increasing "
       "number of iterations."},
      {page.ignoreSmallBrick(), 0, 90, 5, " %",
       "Ignore brick surfaces with less than % of maximum number of surface points."},
      {page.minMatching(), 1, 100, 10, "", "Minimum num of match between points for surface merging."},
      {page.maxMissMatch(), 0, 50, 0, "", "Maximum num of miss-match between points for surface merging.."},
  };
  for (const Spin& s : spins) {
    EXPECT_EQ(s.box->minimum(), s.low) << s.tip;
    EXPECT_EQ(s.box->maximum(), s.high) << s.tip;
    EXPECT_EQ(s.box->value(), s.value) << s.tip;
    EXPECT_EQ(s.box->suffix(), QLatin1String(s.suffix)) << s.tip;
    EXPECT_EQ(s.box->toolTip(), QLatin1String(s.tip));
  }
  EXPECT_EQ(page.maxSurfaces()->text(), QStringLiteral("20"));
  const auto* validator = qobject_cast<const QIntValidator*>(page.maxSurfaces()->validator());
  ASSERT_TRUE(validator);
  EXPECT_EQ(validator->bottom(), 1);
  EXPECT_EQ(validator->top(), 10000);
  EXPECT_TRUE(page.mergeTemporary()->isCheckable());
  EXPECT_FALSE(page.mergeTemporary()->isChecked());
  // The time limit is usable only while merging of temporary surfaces is checked.
  EXPECT_FALSE(page.deltaT()->isEnabled());
  page.mergeTemporary()->setChecked(true);
  EXPECT_TRUE(page.deltaT()->isEnabled());
  EXPECT_DOUBLE_EQ(page.deltaT()->value(), 2.0);
  EXPECT_DOUBLE_EQ(page.deltaT()->bottom(), 0.5);
  EXPECT_DOUBLE_EQ(page.deltaT()->top(), 100.0);
  EXPECT_FALSE(page.storeTemporary()->isChecked());
  EXPECT_EQ(page.storeTemporary()->text(), QStringLiteral("Store temporary surfaces"));
  EXPECT_TRUE(page.brickMerge()->isEnabled()); // before any object is set
  EXPECT_TRUE(page.deleteSmallLabel()->text().isEmpty());
  EXPECT_EQ(page.minimumSurfacePoints(), 1); // no object
  // The two merge spin boxes are independent.
  page.minMatching()->setValue(100);
  page.maxMissMatch()->setValue(50);
  EXPECT_EQ(page.minMatching()->value(), 100);
  EXPECT_EQ(page.maxMissMatch()->value(), 50);
}

TEST(SurfaceWizardPages, GrowParameterControls)
{
  HuxSurface3DDiaGrowParaPage page;
  EXPECT_EQ(page.minConnectionsPoint()->minimum(), 1);
  EXPECT_EQ(page.minConnectionsPoint()->maximum(), 5);
  EXPECT_EQ(page.minConnectionsPoint()->value(), 4);
  EXPECT_EQ(page.minConnectionsPoint()->suffix(), QStringLiteral(" connections"));
  EXPECT_EQ(page.uTurnLength()->minimum(), 0);
  EXPECT_EQ(page.uTurnLength()->maximum(), 100);
  EXPECT_EQ(page.uTurnLength()->value(), 2);
  EXPECT_EQ(page.deleteSmall()->minimum(), 1);
  EXPECT_EQ(page.deleteSmall()->maximum(), 20000);
  EXPECT_EQ(page.deleteSmall()->value(), 100);
  EXPECT_EQ(page.deleteSmall()->text(), QStringLiteral("100 points"));
  EXPECT_EQ(page.deleteDuplicates()->text(), QStringLiteral("Delete duplicate surfaces?"));
  EXPECT_FALSE(page.deleteDuplicates()->isChecked());
  EXPECT_EQ(page.horizonPercentage()->value(), 10);
  EXPECT_EQ(page.horizonPercentage()->singleStep(), 10);
  EXPECT_TRUE(page.horizonPercentage()->isHidden());
  EXPECT_TRUE(page.messageBar()->currentMessage().isEmpty());
  // 100 points of 400 * 300 = 120000 are 0.0833333 percent, printed with six significant digits.
  EXPECT_EQ(HuxSurface3DDiaGrowParaPage::shareMessage(100, 400, 300),
            QStringLiteral("Deleted surface may contain 100 points which is 0.0833333 percent of theoretical biggest "
                           "surface."));
  // Products beyond 32 bits.
  EXPECT_TRUE(HuxSurface3DDiaGrowParaPage::shareMessage(20000, 60000, 60000).contains(QStringLiteral(" 0.000555556 ")));
}

TEST(SurfaceWizardPages, MinimumSurfacePointsWithoutOverflow)
{
  struct Case {
    int permille, inlines, crosslines, points;
  };
  // The count is permille * inlines * crosslines / 1000 with the fraction cut: 500 of 120000 gives
  // 60000, while 1 of 6 gives 0.006 and so 0.
  const Case cases[] = {
      {500, 400, 300, 60000}, {1000, 0, 300, 0}, {1000, 2, 3, 6}, {1, 2, 3, 0},
      {1000, 3000, 3000, 9000000},          // the product passes 2^31
      {1000, 100000, 100000, INT_MAX},      // a count beyond int is capped
  };
  for (const Case& c : cases)
    EXPECT_EQ(HuxSurface3DDiaParaPage::minimumSurfacePoints(c.permille, c.inlines, c.crosslines), c.points)
        << c.permille << " " << c.inlines << " " << c.crosslines;
}

TEST_F(SurfaceWizards, InputPageClearsTrackingOnEveryKeystrokeAndNeedsInlineAndOneMore)
{
  HuxSurface3DDiaInputPage page;
  struct Case {
    bool seismic, inl, crl, inlDia, crlDia, finished;
  };
  // The page is finished with a seismic text, the inline dataset and at least one of the other
  // three. The third case has those three but no inline dataset and is not finished.
  const Case cases[] = {
      {true, true, false, false, true, true},  {true, true, false, false, false, false},
      {true, false, true, true, true, false},  {false, true, true, true, true, false},
      {true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    // The seismic text goes in before the tracking fields, so that a change of it cannot empty
    // them afterwards.
    page.seismicField()->setText(c.seismic ? reference() : QString());
    const bool on[4] = {c.inl, c.crl, c.inlDia, c.crlDia};
    for (int k = 0; k < 4; ++k)
      page.trackingField(k)->setText(on[k] ? QStringLiteral("T") : QString());
    EXPECT_EQ(page.pageIsFinished(), c.finished);
  }
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(page.trackingField(k)->isReadOnly());
  // One deleted character is enough: the remaining text no longer names the same cube, so the
  // chosen datasets would belong to another object or to none.
  QTest::keyClick(page.seismicField(), Qt::Key_Backspace);
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(page.trackingField(k)->text().isEmpty());
}

TEST_F(SurfaceWizards, SeismicBrowseTakesCubesAndBrickedCubesOnly)
{
  const auto folder = project().root().create_child(
      GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(), QStringLiteral("Folder"));
  const auto bricks = DBaseSeismicBrickCube::create(project().root(), QStringLiteral("Bricks"),
                                                    SeismicCubeGeometry::fromVolume(m_volume), QStringLiteral("bricks"));
  const QString projectName = Projects::names().first();
  HuxSurface3DDiaInputPage page;
  // The replaced message hook records what a user would see and keeps a dialog from blocking the
  // test.
  QList<HuxMessage> shown;
  page.hooks.message = [&shown](const HuxMessage& m) {
    shown << m;
    return 0;
  };
  // browseHost captures this by reference, so each case sets the answer before its click.
  HuxHostChoice answer;
  QStringList prompts;
  page.hooks.browseHost = [&](HuxDialogHooks::BrowseFilter filter, const QString& prompt) {
    EXPECT_EQ(filter, HuxDialogHooks::Seismics);
    prompts << prompt;
    return answer;
  };
  struct Case {
    bool valid;
    QString project;
    DBaseRef<DBaseObject> ref;
    QString field; // the seismic text afterwards
    bool warned;
  };
  const QString cubeText = reference();
  const QString bricksText = projectName + QStringLiteral(" : ") + bricks.path_as_string();
  // The cases run on one page and build on each other: the field stays empty until the fourth case
  // writes the cube, and the fifth expects that text to survive a wrong choice.
  const Case cases[] = {
      {false, projectName, m_cube, QString(), false},  // cancelled
      {true, QString(), m_cube, QString(), false},     // no project named
      {true, projectName, folder, QString(), true},    // not seismic
      {true, projectName, m_cube, cubeText, false},
      {true, projectName, folder, cubeText, true},     // a wrong choice keeps the field
      {true, projectName, bricks, bricksText, false},
  };
  QPushButton* browse = browseButtons(&page).first();
  for (const Case& c : cases) {
    shown.clear();
    answer.valid = c.valid;
    answer.project = c.project;
    answer.ref = c.ref;
    browse->click();
    EXPECT_EQ(page.seismicField()->text(), c.field);
    ASSERT_EQ(shown.size(), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_EQ(shown[0].kind, HuxMessage::Warning);
      EXPECT_EQ(shown[0].title, QStringLiteral("HUX Data Generation"));
      EXPECT_EQ(shown[0].text, QStringLiteral("You did not select a seismic dataset\nSelection cancelled"));
    }
  }
  EXPECT_EQ(prompts.size(), 6);
  EXPECT_EQ(prompts.filter(QStringLiteral("Select seismic dataset")).size(), 6);

  // With no project open the browse stops at a message, so the prompt count stays at six. The
  // reference texts were built earlier because they need an open project's name.
  Projects::closeAll();
  shown.clear();
  browse->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].kind, HuxMessage::Information);
  EXPECT_EQ(shown[0].text, QStringLiteral("No projects loaded"));
  EXPECT_EQ(prompts.size(), 6);
}

TEST_F(SurfaceWizards, TrackingAndSurfaceBrowseAskTheExplorerForTheirKind)
{
  {
    // The database object ends with this block, before the page's explorer looks for datasets.
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("OLD_SURF"));
    db.setParameters(QStringLiteral("OLD_SURF"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  }
  HuxSurface3DDiaOutputPage output;
  ExplorerAnswers answers;
  answers.install(output.hooks);
  QPushButton* browse = browseButtons(&output).first();
  browse->click(); // no seismic object yet
  EXPECT_TRUE(answers.kinds.isEmpty());

  output.setSeismic(m_cube);
  browse->click();
  // Type 5 asks for surface datasets, beside the tracking kinds 0 to 3.
  EXPECT_EQ(answers.kinds, QList<int>{5});
  EXPECT_EQ(answers.offered.last(), QStringList{QStringLiteral("OLD_SURF")});
  EXPECT_EQ(output.outputField()->text(), QStringLiteral("OLD_SURF"));
  answers.typed = QStringLiteral("NEW_SURF"); // typed into the explorer's empty row
  browse->click();
  EXPECT_EQ(output.outputField()->text(), QStringLiteral("NEW_SURF"));

  // An unreadable database becomes a warning, not an escaping exception.
  QList<HuxMessage> shown;
  output.hooks.message = [&shown](const HuxMessage& m) {
    shown << m;
    return 0;
  };
  // The hook throws in place of the explorer. The click must report the text and leave the field's
  // earlier name alone.
  output.hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int, QString&) -> bool {
    throw std::runtime_error("database is locked");
  };
  browse->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].title, QStringLiteral("HUX Data Generation"));
  EXPECT_EQ(shown[0].text, QStringLiteral("database is locked"));
  EXPECT_EQ(output.outputField()->text(), QStringLiteral("NEW_SURF"));

  // The tracking buttons ask nothing until the seismic text names an object.
  HuxSurface3DDiaInputPage input;
  ExplorerAnswers none;
  none.install(input.hooks);
  QList<QPushButton*> buttons = browseButtons(&input);
  buttons[1]->click();
  input.seismicField()->setText(QStringLiteral("nowhere : /cube"));
  buttons[2]->click();
  EXPECT_TRUE(none.kinds.isEmpty());
}

TEST_F(SurfaceWizards, DefaultOutputNameIsRewrittenByEachNext)
{
  HuxDataGenSurface3DDiaDlg wizard;
  wizard.show();
  fillInputs(wizard.surfaceInputPage());
  wizard.nextButton()->click();
  // 1000 per mille of 957 steps gives 957 and 10 per mille gives 9.57, cut to 9, as the two
  // default names show.
  wizard.surfaceParaPage()->deleteSmall()->setValue(1000);
  wizard.nextButton()->click();
  EXPECT_EQ(wizard.surfaceOutputPage()->outputField()->text(), QStringLiteral("SUR_delsmall957"));
  // A name entered by the user does not survive going back: the next pass through the parameter
  // page writes the default again.
  wizard.surfaceOutputPage()->outputField()->setText(QStringLiteral("MINE"));
  wizard.backButton()->click();
  wizard.surfaceParaPage()->deleteSmall()->setValue(10);
  wizard.nextButton()->click();
  EXPECT_EQ(wizard.surfaceOutputPage()->outputField()->text(), QStringLiteral("SUR_delsmall9"));
}

TEST_F(SurfaceWizards, ASingleInlineCubeGivesAMinimumOfZeroPoints)
{
  // One inline means zero steps between inlines, so the product with the crossline steps is zero.
  const SeismicVolumeData v = namedSamplesVolume(100, 100, 1, 1, 10, 1, 5);
  const auto thin = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("thin"), v);
  HuxDataGenSurface3DDiaDlg wizard;
  wizard.surfaceInputPage()->seismicField()->setText(Projects::names().first() + QStringLiteral(" : ") +
                                                      thin.path_as_string());
  EXPECT_EQ(wizard.surfaceParaPage()->minimumSurfacePoints(), 0);
  // The tracking fields are empty, which leaves the input page unfinished, so the handler is
  // called directly instead of clicking through the pages.
  wizard.nextButtonPushed(wizard.surfaceParaPage());
  EXPECT_EQ(wizard.surfaceOutputPage()->outputField()->text(), QStringLiteral("SUR_delsmall0"));
}

namespace {

// Runs a job to its end with its lines going to a running page of its own.
QString runToEnd(HuxSurface3DDiaJob& job, const HuxSurfaceJobInputs& inputs)
{
  // The page ends with this function, so a job used for several runs gets a new receiver each
  // time.
  JobWizardRunningPage page;
  job.setEventReceiver(&page);
  job.setInputs(inputs);
  job.start();
  // Waiting blocks this thread, so the job's lines queue up meanwhile; the two calls below deliver
  // them before the text is read.
  job.wait();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  return page.messageView()->toPlainText();
}

// Gives the fixture's tracking names and the output OUT; tests then alter the fields they are
// about.
HuxSurfaceJobInputs trackedInputs(const QString& seismic)
{
  HuxSurfaceJobInputs in;
  in.seismic = seismic;
  const TrackingDatasetNames names;
  for (int k = 0; k < 4; ++k)
    in.tracking[k] = names.of(k);
  in.output = QStringLiteral("OUT");
  return in;
}

class ThrowingJob : public HuxSurface3DDiaJob {
public:
  ThrowingJob() : HuxSurface3DDiaJob(nullptr) {}
  // The wait belongs in this destructor: once it has finished, the runDriver override is gone, and
  // a thread still running would call the base version.
  ~ThrowingJob() override { wait(); }

protected:
  void runDriver(HuxPickCubeSurf&) override { throw std::logic_error("the driver broke"); }
};

} // namespace

TEST_F(SurfaceWizards, JobsEndWithAClearLineOnInputsTheyCannotUse)
{
  const auto folder = project().root().create_child(
      GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(), QStringLiteral("Folder"));
  struct Case {
    QString seismic;
    int missingKind; // a tracking dataset named but absent, -1 for none
    const char* line;
  };
  // The cases fail at different stages: the object is not found, it is no cube, or a tracking
  // dataset is absent, once the crossline one and once the inline one.
  const Case cases[] = {
      {QStringLiteral("nowhere : /cube"), -1, "cannot be found: no surface is generated."},
      {Projects::names().first() + QStringLiteral(" : ") + folder.path_as_string(), -1,
       "is not a seismic cube: no surface is generated."},
      {reference(), 1, "Tracking dataset \"NOPE\" does not exist: no surface is generated."},
      {reference(), 0, "Tracking dataset \"NOPE\" does not exist: no surface is generated."},
  };
  {
    // The output dataset exists beforehand with a recognisable parameter text, so the last check
    // can tell whether a refused job touched it.
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("OUT"));
    db.setParameters(QStringLiteral("OUT"), QStringLiteral("DATASET_TYPE=SURFACE;EARLIER"));
  }
  for (const Case& c : cases) {
    HuxSurfaceJobInputs in = trackedInputs(c.seismic);
    if (c.missingKind >= 0)
      in.tracking[c.missingKind] = QStringLiteral("NOPE");
    HuxSurface3DDiaJob merge(nullptr);
    EXPECT_TRUE(runToEnd(merge, in).contains(QLatin1String(c.line))) << c.line;
    HuxSurface3DDiaGrowJob grow(nullptr);
    EXPECT_TRUE(runToEnd(grow, in).contains(QLatin1String(c.line))) << c.line;
  }
  // Tracking datasets stored before such names were refused, whose names
  // would end their entry of the output's parameters early.
  for (const char* odd : {"a;DELTA_INLINE=7;b", "x=y"}) {
    {
      HuxDatabase db{HuxSeismicObject(m_cube)};
      db.open();
      db.createTrackingTable(QString::fromUtf8(odd));
    }
    HuxSurfaceJobInputs in = trackedInputs(reference());
    in.tracking[0] = QString::fromUtf8(odd);
    const QString line = QStringLiteral("The dataset name %1 holds one of ; =, which other datasets' parameters "
                                        "cannot hold: please choose another name. No surface is generated.")
                             .arg(QString::fromUtf8(odd));
    HuxSurface3DDiaJob merge(nullptr);
    EXPECT_TRUE(runToEnd(merge, in).contains(line)) << odd;
    HuxSurface3DDiaGrowJob grow(nullptr);
    EXPECT_TRUE(runToEnd(grow, in).contains(line)) << odd;
  }
  // The output dataset was left as it was.
  EXPECT_EQ(parameters(QStringLiteral("OUT")), QStringLiteral("DATASET_TYPE=SURFACE;EARLIER"));
}

TEST_F(SurfaceWizards, AnExceptionInsideTheJobReachesTheRunningPage)
{
  // The exception is thrown on the job's thread. It must be caught there and turned into a line,
  // since one that leaves a thread's run would end the program.
  ThrowingJob job;
  EXPECT_TRUE(runToEnd(job, trackedInputs(reference())).contains(QStringLiteral("the driver broke")));
}

TEST_F(SurfaceWizards, AMaximumOfZeroSurfacesStoresNone)
{
  HuxSurfaceJobInputs in = trackedInputs(reference());
  // Zero is a real limit and not a sign for unlimited.
  in.values.maxSurfaces = 0;
  HuxSurface3DDiaJob job(nullptr);
  runToEnd(job, in);
  EXPECT_TRUE(storedSurfaces(QStringLiteral("OUT")).empty());
  // The same job runs again with new inputs. The cube holds at least two reflectors that give
  // surfaces, so a single stored one shows that the limit applied.
  in.values.maxSurfaces = 1;
  runToEnd(job, in);
  EXPECT_EQ(storedSurfaces(QStringLiteral("OUT")).size(), 1u);
}

TEST_F(SurfaceWizards, EachJobWritesItsOwnCriteriaFieldsIntoAFreshPick)
{
  HuxSurfaceJobInputs in = trackedInputs(reference());
  // v is a reference, so these assignments change in.values. Fields that a job copies must show
  // these numbers in its pick, and those it leaves out must show the defaults.
  HuxSurfGenCriteria& v = in.values;
  v.minConnectionsPoint = 2; v.minConnectionsHorizon = 10; v.iterationsPerSurface = 3;
  v.mergeTemporarySurfaces = true; v.deltaTime = 7.5; v.storeTemporarySurfaces = true; v.maxSurfaces = 7;
  v.deleteSmall = 55; v.minMatchingPoints = 40; v.maxMissMatchPoints = 9; v.ignoreSmallBrickPercent = 33;
  v.storeTemporaryBrickSurfaces = true; v.extrapolateBrickSurfaces = true; v.snapTolerance = 4;
  v.deleteDuplicates = true; v.uTurnLength = 6;
  const HuxSurfGenCriteria defaults;
  const DBaseRef<DBaseObject> cube(m_cube);

  HuxSurface3DDiaJob merge(nullptr);
  merge.setInputs(in);
  merge.setupPick(cube);
  ASSERT_TRUE(merge.cubePick());
  const HuxSurfGenCriteria& m = merge.cubePick()->criteria();
  EXPECT_EQ(m.minConnectionsP(), 2);
  EXPECT_EQ(m.minConnectionsH(), 10);
  EXPECT_EQ(m.iterations(), 3);
  EXPECT_TRUE(m.mergeTemps());
  EXPECT_DOUBLE_EQ(m.deltaT(), 7.5);
  EXPECT_TRUE(m.storeTemps());
  EXPECT_EQ(m.maxSurfs(), 7);
  EXPECT_EQ(m.delSmall(), 55);
  EXPECT_EQ(m.minMatchingPoints, 40);
  EXPECT_EQ(m.maxMissMatchPoints, 9);
  EXPECT_EQ(m.ignoreSmallBrickPercent, 33);
  EXPECT_TRUE(m.storeTemporaryBrickSurfaces);
  // The merge job does not take over extrapolation or the snap tolerance: the inputs say true and
  // 4, the pick has false and 1.
  EXPECT_FALSE(m.extrapolateBrickSurfaces);
  EXPECT_EQ(m.snapTolerance, 1);
  // Duplicate deletion and the u-turn length belong to the grow job, so the merge job leaves their
  // defaults.
  EXPECT_EQ(m.deleteDuplicateSurface(), defaults.deleteDuplicateSurface());
  EXPECT_EQ(m.uTurn(), defaults.uTurn());
  // The pick's range comes from the cube, whose last of 30 inlines has number 39.
  EXPECT_EQ(merge.cubePick()->inlineRange()[1], 39);

  HuxSurface3DDiaGrowJob grow(nullptr);
  grow.setInputs(in);
  grow.setupPick(cube);
  const HuxSurfGenCriteria& g = grow.cubePick()->criteria();
  EXPECT_EQ(g.minConnectionsP(), 2);
  EXPECT_EQ(g.minConnectionsH(), 10);
  EXPECT_EQ(g.delSmall(), 55);
  EXPECT_TRUE(g.deleteDuplicateSurface());
  EXPECT_EQ(g.uTurn(), 6);
  // The inputs also set these four, but they steer the merge job, and the grow pick keeps its
  // defaults.
  EXPECT_EQ(g.iterations(), defaults.iterations());
  EXPECT_EQ(g.maxSurfs(), defaults.maxSurfs());
  EXPECT_EQ(g.mergeTemps(), defaults.mergeTemps());
  EXPECT_EQ(g.minMatchingPoints, defaults.minMatchingPoints);

  grow.setupPick(DBaseRef<DBaseObject>());
  EXPECT_EQ(grow.cubePick(), nullptr); // the earlier run's pick is gone
}
