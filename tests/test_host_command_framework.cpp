// The host's command framework with the module loaded: the commands it
// registers, "command run" for scripts, and "Run command…" in the project tree.

#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"

#include "Array3D.h"
#include "CommandPropertyEditor.h"
#include "CommandRegistry.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseWell.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "ExtractVolume.h"
#include "GenericDBaseCategoryGroup.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostRunCommandDialog.h"
#include "HostSeismicCommands.h"
#include "HostTimeDips.h"
#include "Kv3DView.h"
#include "KvDisplayFunctions.h"
#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"
#include "ProjectTreeModel.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTreeView>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <cmath>

using namespace Kalvor;

namespace {

// Static initialisation runs this before main, and so before a QApplication made there: VTK's
// OpenGL widget needs its surface format to be the default before the application and its first
// context exist. The returned bool only gives the initialiser something to store.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// Inlines 1 to 9 by 2 and crosslines 1 to 6 at x = 1000 + 25 inline, y = 5000 + 12.5 crossline.
SeismicVolumeData smallVolume()
{
  // The phase runs over 29 * 0.5 = 14.5 radians down a trace, more than two full periods, so each
  // of the 5 * 6 traces has crests for the extrema command to find. The terms in i and c shift the
  // crests from trace to trace.
  return rotatedVolume({5, 6, 30, 1, 2, 1, 1}, [](int i, int c, int s) { return std::sin(0.5 * s + 0.3 * i + 0.2 * c); });
}

// Gives each test a project with the module loaded and three objects under the root: a cube that
// commands accept, a folder that takes results, and a well that no command accepts. Scripts reach
// them as survey/cube, survey/results and survey/well.
class HostCommands : public ProjectFixture {
protected:
  void SetUp() override
  {
    // The base class goes first, since the objects below are created in its project.
    ProjectFixture::SetUp();
    QString error;
    // A failed load leaves SetUp at once. GoogleTest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE(host.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error)) << qPrintable(error);
    registerHostProjectDisplay();
    cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), smallVolume());
    folder = project().root().create_child(dbase_typename<Folder>(), QStringLiteral("results"));
    well = project().root().create_child(dbase_typename<DBaseWell>(), QStringLiteral("well"));
  }
  void TearDown() override
  {
    // The registry is static and outlives the fixture. Without clearing it, one test's command
    // types would still be there when the next SetUp loads the module again.
    CommandRegistry::clear();
    ProjectFixture::TearDown();
  }

  // Runs a script and checks that it succeeds or fails as expected. The text comes back in both
  // cases, the result or the error message, so callers can look into either. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  QString eval(const QString& script, bool expectOk = true)
  {
    QString result;
    EXPECT_EQ(host.eval(script, &result), expectOk) << qPrintable(script) << ": " << qPrintable(result);
    return result;
  }

  // Members are destroyed in reverse order, so the three references go before the interpreter.
  // That happens after TearDown, which means they still hold their objects while the project is
  // taken down.
  HostInterp host{"test_host_command_framework"};
  DBaseRef<DBaseSeismicBrickCube> cube;
  DBaseRef<DBaseObject> folder;
  DBaseRef<DBaseObject> well;
};

} // namespace

TEST_F(HostCommands, TheModulesCommandsAfterLoad)
{
  // Whole lists are compared, so a new command type or a change of order fails here too.
  EXPECT_EQ(CommandRegistry::types(), (QStringList{"Seismic Extrema", "Seismic Horizons", "Seismic Surface Attributes",
                                                    "Seismic Volume Attributes"}));
  // The answer is a Tcl list, hence the braces around names with spaces. A cube is not offered
  // Seismic Horizons, which works on the points that Seismic Extrema makes.
  EXPECT_EQ(eval("command types survey/cube"),
            QStringLiteral("{Seismic Extrema} {Seismic Surface Attributes} {Seismic Volume Attributes}"));
  EXPECT_EQ(eval("command types survey/well"), QString());
  EXPECT_EQ(eval("command types survey/results"), QStringLiteral("{Seismic Extrema} {Seismic Horizons} "
                                                                  "{Seismic Surface Attributes} {Seismic Volume Attributes}"));
}

TEST_F(HostCommands, ScriptsRunCommands)
{
  // One option is written without the trailing underscore and one with it, and both must be
  // accepted. The command answers with the path of its input, not of the object it makes, so the
  // result is looked up in the folder afterwards.
  EXPECT_EQ(eval("command run {Seismic Extrema} survey/cube -resultDir survey/results -resultName_ maxima"),
            QStringLiteral("survey/cube"));
  const DBaseRef<PolyObject> maxima(folder.child(QStringLiteral("maxima")));
  ASSERT_FALSE(maxima.null());
  vtkPolyData* poly = vtkPolyData::SafeDownCast(maxima->getVtkData());
  ASSERT_TRUE(poly);
  // One cell per trace: 5 inlines * 6 crosslines.
  EXPECT_EQ(poly->GetNumberOfCells(), 30);
  // Map positions of the stepped inlines: x from 1025 to 1225, y from 5012.5 to 5075.
  double b[6];
  // The ends follow from the line numbers: 1000 + 25 * 1 and 1000 + 25 * 9 in x, 5000 + 12.5 * 1
  // and 5000 + 12.5 * 6 in y. If the inline step of 2 were lost, the last inline would be 5 and x
  // would end at 1125.
  poly->GetBounds(b);
  EXPECT_DOUBLE_EQ(b[0], 1025.0);
  EXPECT_DOUBLE_EQ(b[1], 1225.0);
  EXPECT_DOUBLE_EQ(b[2], 5012.5);
  EXPECT_DOUBLE_EQ(b[3], 5075.0);

  // Each script fails at a different stage: command type, object path, property name, property
  // value, missing argument, result folder, subcommand. Only a fragment of each message is
  // compared.
  const struct {
    const char* script;
    const char* message;
  } failures[] = {
      {"command run {No Such} survey/cube", "unknown command type \"No Such\""},
      {"command run {Seismic Extrema} survey/nothing", "no project object \"survey/nothing\""},
      {"command run {Seismic Extrema} survey/cube -colour red", "has no property \"colour\""},
      {"command run {Seismic Surface Attributes} survey/cube -attributeType high", "\"high\" is no value"},
      {"command run {Seismic Extrema} survey/cube -resultDir", "wrong # args"},
      {"command run {Seismic Extrema} survey/cube -resultDir survey/nowhere -resultName m",
       "The result folder \"survey/nowhere\" was not found."},
      {"command fly", "bad subcommand \"fly\""},
  };
  for (const auto& f : failures)
    EXPECT_TRUE(eval(QString::fromLatin1(f.script), false).contains(QString::fromLatin1(f.message))) << f.script;
}

// The real cube with dead traces (f3-withdead.sgy: 239 of its 414 traces
// present), imported as a bricked cube: Extrema, then Horizons on the result,
// and the result shown and picked (VTK's cell map) in the display's form.
TEST_F(HostCommands, ExtremaAndHorizonsOnARealCubeWithDeadTraces)
{
  const QString file = QStringLiteral(HUX_TEST_DATA_DIR "/f3-withdead.sgy");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "real seismic folder " HUX_TEST_DATA_DIR " is absent";
  // Adds the "seismic" command used by the import below, which the fixture's SetUp does not
  // register.
  registerHostSeismicCommands(host.interp());
  // The dead count is the 414 traces of the grid less the 239 present.
  EXPECT_EQ(eval(QStringLiteral("seismic import survey {%1} F3dead -as brick").arg(file)),
            QStringLiteral("path /Seismic/F3dead dead 175"));
  eval("command run {Seismic Extrema} survey/Seismic/F3dead -resultDir survey/results -resultName maxima");
  const DBaseRef<PolyObject> maxima(folder.child(QStringLiteral("maxima")));
  ASSERT_FALSE(maxima.null());
  vtkPolyData* poly = vtkPolyData::SafeDownCast(maxima->getVtkData());
  ASSERT_TRUE(poly);
  vtkCellArray* verts = poly->GetVerts();
  // Dead traces count as well: there is a cell for each grid position, not just for each trace
  // with data.
  ASSERT_EQ(verts->GetNumberOfCells(), 414);
  int empty = 0;
  vtkIdType points = 0;
  for (vtkIdType c = 0; c < verts->GetNumberOfCells(); ++c) {
    // The comparison adds 1 for an empty cell and 0 otherwise.
    empty += verts->GetCellSize(c) == 0;
    points += verts->GetCellSize(c);
  }
  // Every dead trace has an empty cell; a live trace of real data has maxima.
  EXPECT_EQ(empty, 175);
  // The cell sizes add up to the number of points, as they must when each point belongs to one
  // trace's cell.
  EXPECT_EQ(points, poly->GetNumberOfPoints());
  EXPECT_EQ(eval("command run {Seismic Horizons} survey/results/maxima"), QStringLiteral("survey/results/maxima"));

  vtkSmartPointer<vtkPolyData> shown = polyDataForDisplay(poly);
  // The display's form drops the empty cells, leaving 239, but keeps every point.
  EXPECT_EQ(shown->GetNumberOfCells(), 414 - 175);
  EXPECT_EQ(shown->GetNumberOfPoints(), poly->GetNumberOfPoints());
  auto ids = vtkSmartPointer<vtkIdList>::New();
  // The last cell has the highest id, 238, so it is found only if the ids run without gaps over
  // the cells that remain.
  shown->GetCellPoints(shown->GetNumberOfCells() - 1, ids);
  EXPECT_GT(ids->GetNumberOfIds(), 0);
  // The stored data keeps its empty cells.
  EXPECT_EQ(poly->GetVerts()->GetNumberOfCells(), 414);
}

TEST_F(HostCommands, ScriptsSetTheTimeDipReferences)
{
  // Planar reflectors of constant dips on a rotated survey with inline step 2:
  // their dip variance is 0 wherever the window has every sample.
  VolumeShape g{14, 12, 40};
  g.ilStep = 2;
  g.tStep = 2.0;
  g.angleDegrees = 30.0;
  const DBaseRef<DBaseObject> seismic = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>>(), QStringLiteral("Seismic"));
  // A crest lies where s - 0.4 i + 0.3 c is a multiple of 8, so it moves 0.4 samples down for each
  // step of i and 0.3 samples up for each step of c. Both dips are therefore the same everywhere
  // in the cube.
  const auto dipping = brickCubeFromVolume(seismic, QStringLiteral("dipping"), rotatedVolume(g, [](int i, int c, int s) {
    return std::cos(2.0 * M_PI * (s - 0.4 * i + 0.3 * c) / 8.0);
  }));
  // Must come before the runs that name InlTimeDip and CrlTimeDip, which are looked up as children
  // of this cube.
  writeTimeDips(dipping);
  // Ends in a space because each run appends its own options.
  const QString run = QStringLiteral("command run {Seismic Volume Attributes} survey/Seismic/dipping "
                                     "-attributeName {Dip Variance} -windowSizeX 5 -windowSizeY 3 -windowSizeT 5 ");
  // Reads a whole output cube back as doubles. A missing cube gives an empty vector, so the size
  // check in the caller stops the test instead of a null reader being used here.
  const auto samplesOf = [&](const QString& name) {
    const DBaseRef<DBaseSeismicBrickCube> out(dipping.child(name));
    EXPECT_FALSE(out.null()) << qPrintable(name);
    std::vector<double> v;
    if (out.null())
      return v;
    auto reader = out->get_brick_reader();
    auto image = extract_volume(*reader, vec<unsigned int, 3>(0u, 0u, 0u), reader->info().size);
    auto* a = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
    // Copied because the image that owns the array goes out of scope on return.
    v.assign(a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfTuples());
    return v;
  };
  // Without the references the attribute has no dips: refused.
  EXPECT_TRUE(eval(run + "-outputName none", false)
                  .contains(QStringLiteral("Dip Variance needs the inline and the crossline time dip cubes")));
  EXPECT_TRUE(dipping.child(QStringLiteral("none")).null());

  // With and without the trailing "_", as the properties.
  eval(run + "-outputName dv -itdRef survey/Seismic/dipping/InlTimeDip -ctdRef_ survey/Seismic/dipping/CrlTimeDip");
  const std::vector<double> dv = samplesOf(QStringLiteral("dv"));
  ASSERT_EQ(dv.size(), std::size_t(14 * 12 * 40));
  int inside = 0;
  for (int i = 0; i < 14; ++i)
    for (int c = 0; c < 12; ++c)
      for (int s = 0; s < 40; ++s) {
        // Samples run fastest, then crosslines, then inlines: i = 1, c = 2, s = 3 is at 3 + 40 *
        // (2 + 12 * 1) = 563.
        const double v = dv[std::size_t(s) + 40 * (std::size_t(c) + 12 * std::size_t(i))];
        // Half windows 2, 1, 2 plus the dips' own smoothing radius of 2.
        if (i >= 4 && i < 10 && c >= 3 && c < 9 && s >= 4 && s < 36) {
          // The variance is zero in theory; the limit leaves room for rounding and for the
          // estimated dips.
          ASSERT_LT(v, 1e-4) << i << " " << c << " " << s;
          ++inside;
        } else if (i < 2 || i >= 12 || c < 1 || c >= 11 || s < 2 || s >= 38) {
          // Here the window itself reaches outside the cube, for example at i = 1 with a half
          // window of 2, and the sample must be exactly the undefined value. Samples between the
          // two zones, such as i = 3, are not checked, since only the dips' smoothing reaches the
          // edge there.
          ASSERT_EQ(float(v), HuxVolumeUndefined) << i << " " << c << " " << s;
        }
      }
  // The inner zone holds 6 * 6 * 32 = 1152 samples. The count guards against bounds that would
  // leave the loop checking next to nothing.
  EXPECT_GT(inside, 1000);

  const struct {
    const char* arguments;
    const char* message;
  } failures[] = {
      {"-outputName f1 -itdRef survey/Seismic/dipping/NoDips", "no project object \"survey/Seismic/dipping/NoDips\" for itdRef_"},
      {"-outputName f2 -ctdRef survey/well", "Failed to convert"},
      {"-outputName f3 -itdRef survey/results", "Failed to convert"},
  };
  // The output name is the second word of the arguments, "f1" in the first case, and is cut out of
  // them to look for the child.
  for (const auto& f : failures) {
    EXPECT_TRUE(eval(run + QString::fromLatin1(f.arguments), false).contains(QString::fromUtf8(f.message)))
        << f.arguments;
    // A refused reference runs nothing.
    EXPECT_TRUE(dipping.child(QString::fromLatin1(f.arguments).section(QLatin1Char(' '), 1, 1)).null()) << f.arguments;
  }
  // Other commands have no references.
  EXPECT_TRUE(eval("command run {Seismic Extrema} survey/cube -geoTimeRef survey/cube", false)
                  .contains(QStringLiteral("has no property \"geoTimeRef\"")));
  // An empty value clears a reference: the run is refused again.
  EXPECT_TRUE(eval(run + "-outputName cleared -itdRef survey/Seismic/dipping/InlTimeDip "
                         "-ctdRef survey/Seismic/dipping/CrlTimeDip -itdRef {} -ctdRef {}",
                   false)
                  .contains(QStringLiteral("needs the inline and the crossline time dip cubes")));
  // The same command first sets both references and then empties them, so options must take effect
  // in the order written. Had either setting survived intact, the message above would not name
  // both cubes as needed.
  EXPECT_TRUE(dipping.child(QStringLiteral("cleared")).null());
}

// Values typed into scripts: sizes outside the editor's range, non-finite and
// huge numbers are refused with a message and make neither object nor folder;
// the range's own ends run.
TEST_F(HostCommands, ScriptsRefuseValuesOutsideTheEditorsRanges)
{
  const DBaseRef<DBaseObject> seismic = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>>(), QStringLiteral("Seismic"));
  const auto stepped = brickCubeFromVolume(seismic, QStringLiteral("stepped"), smallVolume());
  const QString volume = QStringLiteral("command run {Seismic Volume Attributes} survey/Seismic/stepped "
                                        "-attributeName {Trackline Length} ");
  const QString surface = QStringLiteral("command run {Seismic Surface Attributes} survey/Seismic/stepped "
                                         "-attributeType 1 -attributeName RMS ");
  // Refusals come in two kinds. Text that does not fit the property's type "is no value":
  // 99999999999 is beyond a 32-bit int, 1e300 beyond a float. Text that converts is then checked
  // by the command: -2147483648 is a valid int but outside 3 to 21, and inf and nan are valid
  // floats but not finite. An empty output means that the script names none and there is nothing
  // to look up.
  const struct {
    QString script;
    const char* message; // empty: the run is made
    const char* output;
  } cases[] = {
      {volume + "-outputName a1 -windowSizeX -4", "Window size X is -4: it must be from 3 to 21 samples.", "a1"},
      {volume + "-outputName a2 -windowSizeY 2", "Window size Y is 2: it must be from 3 to 21 samples.", "a2"},
      {volume + "-outputName a3 -windowSizeT 22", "Window size T is 22: it must be from 3 to 21 samples.", "a3"},
      {volume + "-outputName a4 -windowSizeX 0", "Window size X is 0:", "a4"},
      {volume + "-outputName a5 -windowSizeT -2147483648", "Window size T is -2147483648:", "a5"},
      {volume + "-outputName a6 -windowSizeX 1e300", "\"1e300\" is no value for windowSizeX", "a6"},
      {volume + "-outputName a7 -windowSizeY inf", "\"inf\" is no value for windowSizeY", "a7"},
      {volume + "-outputName a8 -windowSizeT 99999999999", "\"99999999999\" is no value for windowSizeT", "a8"},
      {volume + "-outputName a9 -windowSizeX nan", "\"nan\" is no value for windowSizeX", "a9"},
      {volume + "-outputName low -windowSizeX 3 -windowSizeY 3 -windowSizeT 3", "", "low"},
      {volume + "-outputName high -windowSizeX 21 -windowSizeY 21 -windowSizeT 21", "", "high"},
      {surface + "-timeAbove inf", "timeAbove is inf: it must be a finite time.", ""},
      {surface + "-timeBelow -inf", "timeBelow is -inf: it must be a finite time.", ""},
      {surface + "-startTime nan", "startTime is nan: it must be a finite time.", ""},
      {surface + "-endTime 1e300", "\"1e300\" is no value for endTime", ""},
  };
  for (const auto& c : cases) {
    // Adds the script to any failure message below, including those from eval.
    SCOPED_TRACE(qPrintable(c.script));
    const QString output = QString::fromLatin1(c.output);
    // The output exists twice, as a project object and as a folder on disk, and a refused run must
    // leave neither behind.
    const QString folderPath = DBaseSeismicBrickCube::folderFor(project(), output);
    // Tests the first character, which is zero for the empty message of a run that should succeed.
    if (*c.message) {
      EXPECT_TRUE(eval(c.script, false).contains(QString::fromUtf8(c.message)));
      if (!output.isEmpty()) {
        EXPECT_TRUE(stepped.child(output).null());
        EXPECT_FALSE(QFileInfo::exists(folderPath));
      }
    } else {
      // The "high" case asks for windows of 21 on a cube of 5 inlines and 6 crosslines: a window
      // larger than the cube must still run and make its output.
      EXPECT_EQ(eval(c.script), QStringLiteral("survey/Seismic/stepped"));
      EXPECT_FALSE(stepped.child(output).null());
      EXPECT_TRUE(QFileInfo::exists(folderPath));
    }
  }
}

TEST_F(HostCommands, RunCommandFromTheProjectTree)
{
  MainWindow window;
  ProjectTreeMenu::install(window.projectTree());
  HostRunCommandDialog::installInProjectTree();
  window.show();
  window.refreshProjectTree();
  QTreeView* tree = window.projectTree();
  // Items under a collapsed parent have an empty visual rectangle, so menuOf could not point at
  // them.
  tree->expandAll();
  auto* model = qobject_cast<ProjectTreeModel*>(tree->model());
  // Asks for the menu at the centre of the named item's row, as a right click there would. The
  // caller owns the menu.
  const auto menuOf = [&](const QString& name) -> std::unique_ptr<QMenu> {
    const QModelIndex index = model->indexOf(QStringLiteral("survey"), {name});
    EXPECT_TRUE(index.isValid()) << qPrintable(name);
    return std::unique_ptr<QMenu>(ProjectTreeMenu::menuAt(tree, tree->visualRect(index).center()));
  };
  // The menu's other entries (the host's "Show in 3D view") play no part here.
  const auto runEntry = [](const std::unique_ptr<QMenu>& menu) -> QAction* {
    // A null menu counts as one without entries, so nullptr stands for both "no menu" and "no such
    // entry".
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
      if (action->text() == QString::fromUtf8("Run command…"))
        return action;
    return nullptr;
  };
  const std::unique_ptr<QMenu> wellMenu = menuOf(QStringLiteral("well"));
  // Matches the empty answer of "command types survey/well": without a command to offer, the entry
  // is left out.
  EXPECT_EQ(runEntry(wellMenu), nullptr);
  const std::unique_ptr<QMenu> cubeMenu = menuOf(QStringLiteral("cube"));
  QAction* run = runEntry(cubeMenu);
  ASSERT_NE(run, nullptr);
  // The menu is still held by cubeMenu here, so the action stays valid while it runs. The dialog
  // must open without blocking, or the lines below would not be reached.
  run->trigger();
  auto* dialog = window.findChild<HostRunCommandDialog*>();
  ASSERT_TRUE(dialog);

  // Choosing a command decides which editor the dialog shows, so the editor is fetched only
  // afterwards.
  dialog->commandChooser()->setCurrentText(QStringLiteral("Seismic Extrema"));
  // The command's own editor, filled as the user would.
  CommandEditor* form = dialog->editor();
  ASSERT_TRUE(form);
  // Fields are found by object name, which in this editor has no trailing underscore, unlike the
  // field names of the host's generic form.
  const auto fieldOf = [&](const char* name) {
    auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_TRUE(edit) << name;
    return edit;
  };
  fieldOf("resultDir")->setText(QStringLiteral("survey/results"));
  // No name: the host refuses the object and the dialog says why.
  dialog->findChild<QPushButton*>(QStringLiteral("runButton"))->click();
  // The message box is a child of the dialog and does not block either, so it can be read and
  // closed after the click returns.
  auto* box = dialog->findChild<QMessageBox*>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->text().contains(QStringLiteral("cannot be empty"))) << qPrintable(box->text());
  // A refused run keeps the dialog open, so the missing name can be filled in and the run
  // repeated.
  EXPECT_TRUE(dialog->isVisible());
  box->close();

  fieldOf("resultName")->setText(QStringLiteral("tree maxima"));
  dialog->findChild<QPushButton*>(QStringLiteral("runButton"))->click();
  // Only the second click made an object; the refused one must leave no entry in the list.
  EXPECT_EQ(dialog->created(), QStringList{"survey/results/tree maxima"});
  EXPECT_FALSE(folder.child(QStringLiteral("tree maxima")).null());
  // The new object is also shown at once: the newest entry in the display carries its project path
  // as its name.
  KvPropCollection* last = StaticWrapper<KvActorHandling>::activeKvObject->GetLastPropCollection();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->objectName(), QStringLiteral("survey/results/tree maxima"));
  // A picture of the view for whoever asks for one.
  auto* view = qobject_cast<Kv3DView*>(window.centralWidget());
  if (view && qEnvironmentVariableIsSet("HUX_SCREENSHOT")) {
    EXPECT_TRUE(view->saveImage(qEnvironmentVariable("HUX_SCREENSHOT")));
  }
}

TEST_F(HostCommands, ThePropertyFormChecksNumbers)
{
  // The command's own editor stands aside so that the host's form shows.
  struct FormOnly {
    // Swaps in an empty factory and keeps the previous one. The factory is static, so the
    // destructor puts it back for later tests, even when an ASSERT leaves this test early.
    AbstractCommand::EditorFactory own = CommandSeismicSurfaceAttributes::setEditorFactory({});
    ~FormOnly() { CommandSeismicSurfaceAttributes::setEditorFactory(own); }
  } formOnly;
  // Built after the factory is swapped out, and destroyed before it is restored.
  HostRunCommandDialog dialog(cube);
  dialog.commandChooser()->setCurrentText(QStringLiteral("Seismic Surface Attributes"));
  auto* form = qobject_cast<CommandPropertyEditor*>(dialog.editor());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->field(QStringLiteral("timeAbove_"))->text(), QStringLiteral("0"));
  // The tooltip lists the choices with their numbers, the form in which scripts may also give the
  // value, as in "-attributeType 1".
  EXPECT_TRUE(form->field(QStringLiteral("attributeType_"))->toolTip().contains(QStringLiteral("2 Facies")));
  // A valid value goes in next to an invalid one, to show that the form is applied as a whole or
  // not at all.
  form->field(QStringLiteral("attributeName_"))->setText(QStringLiteral("RMS"));
  form->field(QStringLiteral("timeAbove_"))->setText(QStringLiteral("ten"));
  EXPECT_FALSE(form->updateCommand());
  EXPECT_TRUE(form->error().contains(QStringLiteral("timeAbove"))) << qPrintable(form->error());
  // Nothing of a refused form reaches the command.
  EXPECT_TRUE(dialog.command()->property("attributeName_").toString().isEmpty());
  form->field(QStringLiteral("timeAbove_"))->setText(QStringLiteral("12.5"));
  EXPECT_TRUE(form->updateCommand());
  // 12.5 is exact in binary, so the float can be compared for equality.
  EXPECT_EQ(dialog.command()->property("timeAbove_").toFloat(), 12.5f);
  EXPECT_EQ(dialog.command()->property("attributeName_").toString(), QStringLiteral("RMS"));
}
