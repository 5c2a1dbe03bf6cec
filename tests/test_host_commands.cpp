// The host's command language as modules use it, through the host interpreter.
#include "ActiveView.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "KvActorHandling.h"
#include "KvHostData.h"
#include "KvPicking.h"
#include "KvPointDigitizer.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "PickedActorHandler.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QAction>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <memory>

using namespace Kalvor;

namespace {

// Runs host commands as script text and as direct calls, then checks what they leave behind. The
// fixture owns one interpreter for the whole suite and resets the shared singletons around each
// test: the active data set, the workspace with its project hooks, and the command log. Tests hand
// data over through the active data set or Mhi, run a script through eval, and read the result
// back from the workspace, the view's prop collections or the active data set. Because that state
// is global, a test may rely only on what SetUp established and what it did itself.
vtkSmartPointer<vtkPolyData> points(int count)
{
  auto pts = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < count; ++i)
    pts->InsertNextPoint(i, i, i);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(pts);
  return poly;
}

// ActiveView is a base class so that the test bodies, which gtest derives from this fixture, can
// reach handling, Mhi, Mlo and TreatData as inherited members.
class HostCommands : public ::testing::Test, protected ActiveView {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_host_commands"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    activateView();
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    KvWorkspace::instance().clear();
    // Both project hooks must go too. UnknownNamesAreErrorsUnlessTheProjectKnowsThem installs a
    // lambda that captures a local list by reference, and a later test with an unknown name would
    // otherwise call it after that list is gone.
    KvWorkspace::instance().setProjectShow(nullptr);
    KvWorkspace::instance().setProjectLoad(nullptr);
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    KvWorkspace::instance().clear();
    deactivateView();
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
  }

  // Evaluates a script; returns the interpreter's result, prefixed "ERROR: " on failure.
  QString eval(const QString& script)
  {
    QString result;
    const bool ok = s_interp->eval(script, &result);
    // Keeps the first line of a failure message, so the expected strings below need not contain
    // any further lines the interpreter reports.
    return ok ? result : QStringLiteral("ERROR: ") + result.section(QLatin1Char('\n'), 0, 0);
  }

  static std::unique_ptr<HostInterp> s_interp;
};

std::unique_ptr<HostInterp> HostCommands::s_interp;

TEST_F(HostCommands, EveryCommandIsLoggedAsItsWordsInOrder)
{
  tcl_eval(QStringLiteral("dhi *"));
  tcl_eval(QStringLiteral("gmm rtp"));
  TclList mhi(tcl_interp(), QStringLiteral("mhi"));
  // The workspace is empty and no data set is active, the same state in which the unknown-name
  // test gets an error from mhi. The command is expected in the log all the same.
  mhi.app(QStringLiteral("name with space")).eval(false);
  tcl_eval(QStringLiteral("pab off"));
  tcl_eval(QStringLiteral("mlo ortholines"));

  const QStringList expected = {QStringLiteral("dhi *"), QStringLiteral("gmm rtp"),
                                QStringLiteral("mhi name with space"), QStringLiteral("pab off"),
                                QStringLiteral("mlo ortholines")};
  EXPECT_EQ(HostCommandLog::instance().commands(), expected);
  // commands() joins the words with blanks and cannot show where one ends. The entry itself has
  // two words, "mhi" and "name with space", so the name was passed as a single argument.
  EXPECT_EQ(HostCommandLog::instance().entries()[2].size(), 2);
  HostCommandLog::instance().clear();
  EXPECT_TRUE(HostCommandLog::instance().commands().isEmpty());
}

TEST_F(HostCommands, MhiNamesTheHandedOverDataSetAndShowsItOnce)
{
  auto poly = points(3);
  StaticWrapper<vtkDataSet>::activeKvObject = poly;
  // Shows the active data set under a first name. This is the display that mhi must take over
  // below.
  TreatData(QStringLiteral("poly"));
  ASSERT_EQ(handling->PropCollections().size(), 1u);

  EXPECT_EQ(eval(QStringLiteral("mhi tracked")), QString());
  EXPECT_EQ(KvWorkspace::instance().data(QStringLiteral("tracked")), poly.GetPointer());
  // Still one collection: naming the data set replaced the display called "poly" and did not add a
  // second one for the same data.
  ASSERT_EQ(handling->PropCollections().size(), 1u);
  KvPropCollection* last = handling->GetLastPropCollection();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->objectName(), QStringLiteral("tracked"));
  EXPECT_EQ(last->dataSet(), poly.GetPointer());
}

TEST_F(HostCommands, MhiOfAKnownNameShowsThatObject)
{
  auto first = points(2);
  auto second = points(4);
  Mhi(QStringLiteral("first"), first, 0);
  Mhi(QStringLiteral("second"), second, 0);
  // With "second" active, mhi could mistake its argument for a new name for that data set. The
  // checks below make sure "first" still refers to its own two points.
  ASSERT_TRUE(Mlo(QStringLiteral("second"))); // the active data set is a workspace object now

  EXPECT_EQ(eval(QStringLiteral("mhi first")), QString());
  EXPECT_EQ(KvWorkspace::instance().data(QStringLiteral("first")), first.GetPointer());
  // Before the command "second" was shown last, so this proves that "first" was brought up again.
  // The count of two shows that its old display was not duplicated.
  EXPECT_EQ(handling->GetLastPropCollection()->objectName(), QStringLiteral("first"));
  EXPECT_EQ(handling->PropCollections().size(), 2u);
}

TEST_F(HostCommands, UnknownNamesAreErrorsUnlessTheProjectKnowsThem)
{
  EXPECT_EQ(eval(QStringLiteral("mhi nothing")), QStringLiteral("ERROR: mhi: no object named \"nothing\""));
  EXPECT_EQ(eval(QStringLiteral("mlo nothing")), QStringLiteral("ERROR: mlo: no object named \"nothing\""));

  QStringList asked;
  auto cube = points(5);
  // The show hook stands for a project that can display an object by itself: returning true makes
  // mhi succeed although the workspace has no such name. The list records which names mhi asked
  // for.
  KvWorkspace::instance().setProjectShow([&asked](const QString& name) {
    asked << name;
    return name == QLatin1String("cube");
  });
  // mlo needs the data and not a display, so it uses this second hook, which returns the data set
  // or null for an unknown name.
  KvWorkspace::instance().setProjectLoad([cube](const QString& name) {
    return name == QLatin1String("cube") ? vtkSmartPointer<vtkDataSet>(cube) : nullptr;
  });
  EXPECT_EQ(eval(QStringLiteral("mhi cube")), QString());
  EXPECT_EQ(asked, QStringList{QStringLiteral("cube")});
  EXPECT_EQ(eval(QStringLiteral("mlo cube")), QString());
  EXPECT_EQ(StaticWrapper<vtkDataSet>::activeKvObject.GetPointer(), cube.GetPointer());
}

TEST_F(HostCommands, MloMakesTheObjectActiveAndAFailureKeepsTheActiveOne)
{
  auto lines = points(2);
  Mhi(QStringLiteral("ortholines"), lines, 0);
  auto other = points(1);
  // A different data set is made active first, so a failed Mlo that cleared or replaced it would
  // be noticed.
  StaticWrapper<vtkDataSet>::activeKvObject = other;
  EXPECT_FALSE(Mlo(QStringLiteral("missing")));
  EXPECT_EQ(StaticWrapper<vtkDataSet>::activeKvObject.GetPointer(), other.GetPointer());
  EXPECT_EQ(eval(QStringLiteral("mlo ortholines")), QString());
  EXPECT_EQ(StaticWrapper<vtkDataSet>::activeKvObject.GetPointer(), lines.GetPointer());
}

TEST_F(HostCommands, DhiHidesByPatternAndStarHidesEverything)
{
  Mhi(QStringLiteral("horizon_1"), points(2), 0);
  Mhi(QStringLiteral("horizon_2"), points(2), 0);
  Mhi(QStringLiteral("fault"), points(2), 0);
  eval(QStringLiteral("tx2 1 txt label"));
  // Dereferences the collection at once, so it may be used only with names that are shown from the
  // workspace.
  auto visible = [](const QString& name) { return KvWorkspace::instance().collection(name)->isVisible(); };

  EXPECT_EQ(eval(QStringLiteral("dhi horizon_*")), QString());
  EXPECT_FALSE(visible(QStringLiteral("horizon_1")));
  EXPECT_FALSE(visible(QStringLiteral("horizon_2")));
  EXPECT_TRUE(visible(QStringLiteral("fault")));

  // "fault" was still visible after the pattern, so the star has something left to hide. The loop
  // walks the view's collections and not the three names, which also covers a display made by the
  // tx2 label.
  EXPECT_EQ(eval(QStringLiteral("dhi *")), QString());
  for (const auto& collection : handling->PropCollections())
    EXPECT_FALSE(collection->isVisible()) << qPrintable(collection->objectName());
}

TEST_F(HostCommands, MalformedLabelsAreRefused)
{
  // The scripts fail for different reasons: no arguments, a size that is no number, two
  // coordinates where three are needed, a refused colour word, no txt part, and an unknown
  // keyword.
  const QStringList scripts = {QStringLiteral("tx2"), QStringLiteral("tx2 big txt a"),
                               QStringLiteral("tx2 1 coor 1 2 txt a"), QStringLiteral("tx2 1 col fol pink txt a"),
                               QStringLiteral("tx2 1 coor 1 2 3"), QStringLiteral("tx2 1 what txt a")};
  for (const QString& script : scripts)
    EXPECT_TRUE(eval(script).startsWith(QLatin1String("ERROR: tx2"))) << qPrintable(script);
  // A refused label must leave no half-built display behind, whichever word it failed on.
  EXPECT_TRUE(handling->PropCollections().empty());
}

// Fills the callback parameter of PickedActorHandler. The test starts and ends picking but never
// picks an actor.
void ignorePick(vtkRenderWindow*, vtkRenderer*, vtkActor*, double*) {}

TEST_F(HostCommands, PabOffEndsPicking)
{
  QAction action(nullptr);
  install_handler(boost::make_shared<PickedActorHandler>(QIcon(), QCursor(Qt::CrossCursor), &ignorePick, QStringList()),
                  QStringLiteral("Select seismic line"), &action);
  // Triggering the action is what starts the picking mode. install_handler only ties the handler
  // and its name to the action, so the name can be checked as active from here on.
  action.trigger();
  EXPECT_EQ(KvPicking::instance().activeName(), QStringLiteral("Select seismic line"));
  EXPECT_EQ(eval(QStringLiteral("pab off")), QString());
  EXPECT_FALSE(KvPicking::instance().isPicking());
  EXPECT_TRUE(eval(QStringLiteral("pab on")).startsWith(QLatin1String("ERROR: pab")));
}

} // namespace

namespace {

// Walks one recording from start to end: rcd opens it, addPoint collects, and "u" closes it and
// stores the points under the name. The point added before rcd must be missing, which is why two
// points are expected and not three.
TEST_F(HostCommands, PointDigitizingKeepsThePointsUnderItsName)
{
  // Points arrive only while a recording is open.
  KvPointDigitizer::instance().addPoint(9, 9, 9);
  EXPECT_EQ(eval("rcd poi sav picked col green"), "");
  EXPECT_TRUE(KvPointDigitizer::instance().isRecording());
  EXPECT_EQ(handling->PropCollections().size(), 1u); // the dots while digitizing
  KvPointDigitizer::instance().addPoint(1, 2, 3);
  KvPointDigitizer::instance().addPoint(4, 5, 6);
  EXPECT_EQ(eval("u"), "");
  EXPECT_FALSE(KvPointDigitizer::instance().isRecording());
  ASSERT_TRUE(Mlo("picked"));
  vtkPolyData* picked = vtkPolyData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject);
  ASSERT_TRUE(picked);
  ASSERT_EQ(picked->GetNumberOfPoints(), 2);
  // One vertex cell per point is expected, since VTK draws cells and bare points would stay
  // invisible.
  EXPECT_EQ(picked->GetNumberOfVerts(), 2);
  EXPECT_DOUBLE_EQ(picked->GetPoint(1)[2], 6.0);
  // A second "u" changes nothing; a new recording under the name replaces it.
  EXPECT_EQ(eval("u"), "");
  EXPECT_EQ(eval("rcd poi sav picked"), "");
  EXPECT_EQ(eval("u"), "");
  // The name has to be looked up again: the active data set is still the two-point set from the
  // first Mlo. Zero points then show that an empty recording replaces the old set and does not
  // append to it.
  ASSERT_TRUE(Mlo("picked"));
  EXPECT_EQ(StaticWrapper<vtkDataSet>::activeKvObject->GetNumberOfPoints(), 0);

  EXPECT_EQ(eval("rcd poi sav picked col nosuchcolour"), "ERROR: rcd: unknown colour \"nosuchcolour\"");
  EXPECT_EQ(eval("rcd poi sav picked extra"), "ERROR: wrong # args: should be \"rcd poi sav name ?col colour?\"");
  // Neither refused command may leave a recording open, or later points would be collected for it.
  EXPECT_FALSE(KvPointDigitizer::instance().isRecording());
  // The host's other recorders are only logged.
  EXPECT_EQ(eval("rcd lin sav x"), "");
  EXPECT_FALSE(KvPointDigitizer::instance().isRecording());
}

} // namespace
