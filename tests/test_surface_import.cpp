// Surface import from a project folder of point sets and grids: lattice
// snapping, deltas, messages and progress of the job, then the wizard driven
// as a user would.
#include "ChooseInBrowser.h"
#include "ProjectFixture.h"
#include "KilledJob.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicCube.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDatasetType.h"
#include "HuxScopedDatabase.h"
#include "HuxDataBrowser.h"
#include "HuxSurface.h"
#include "HuxSurfaceImportDlg.h"
#include "HuxSurfaceImportInputPage.h"
#include "HuxSurfaceImportJob.h"
#include "HuxSurfaceImportOutputPage.h"
#include "HuxSurfaceImportParaPage.h"
#include "JobInfoEvent.h"
#include "JobProgressEvent.h"
#include "JobWizardRunningPage.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
// What storing a surface adds to its dataset's parameters.
const std::string Attributes = ";ATTRIBUTES:/TIME/AMP/ABSAMP";
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using GridObject = DBaseGenericVTKDataSet<vtkStructuredPoints, DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>;

// The fixture cube: inlines 100..120 by 2, crosslines 400..430, times 100..296;
// x = 25 inline + 1000, y = 12.5 crossline + 5000.
double xOf(int il) { return 25.0 * il + 1000.0; }
// Together with xOf() this must agree with the transform of the cube made in SetUp(): trace (103,
// 417) lies at x = 3575, y = 10212.5.
double yOf(int xl) { return 12.5 * xl + 5000.0; }

// A point in line numbers, which may lie between the cube's lines or outside its ranges; that is
// how the tests provoke snapping and dropping.
struct Sample {
  int il, xl;
  double time;
};

vtkSmartPointer<vtkPolyData> pointSet(const std::vector<Sample>& samples)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (const Sample& s : samples)
    points->InsertNextPoint(xOf(s.il), yOf(s.xl), s.time);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  return poly;
}

// nx by ny nodes from (inline 100, crossline 400), spacing 50 by 12.5, all at time.
vtkSmartPointer<vtkStructuredPoints> timeGrid(int nx, int ny, float time)
{
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(nx, ny, 1);
  grid->SetOrigin(xOf(100), yOf(400), 0.0);
  grid->SetSpacing(50.0, 12.5, 1.0);
  // A grid carries its time in the scalars and leaves z at 0, whereas a point set has the time in
  // z.
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  for (int k = 0; k < nx * ny; ++k)
    values->InsertNextValue(time);
  grid->GetPointData()->SetScalars(values);
  return grid;
}

// Lines and progress add up over several runs, so a test that checks the lines of a second run
// clears them first.
class Recorder : public QObject {
public:
  QStringList lines;
  QList<int> progress;
  // Events arrive through the event loop, so nothing is recorded until the test processes events.
  // The two job events are consumed here and the rest go on to QObject.
  bool event(QEvent* e) override
  {
    if (e->type() == JobInfoEvent::InfoEventType)
      lines.append(static_cast<JobInfoEvent*>(e)->text());
    else if (e->type() == QEvent::Type(JobProgressInStep))
      progress.append(static_cast<JobProgressEvent*>(e)->percentage());
    else
      return QObject::event(e);
    return true;
  }
};

class SurfaceImport : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(100, 120, 2, 400, 430, 1, 50));
    // The folder sits directly under the root, so a child a has the path /Interp/a, which is also
    // the name of its surface.
    folder = project().root().create_child(dbase_typename<Folder>(), "Interp", QString(), true);
  }

  DBaseRef<DBaseObject> addChild(const QString& type, const QString& name, vtkDataSet* data)
  {
    DBaseRef<DBaseObject> child = folder.create_child(type, name, QString(), true);
    // Null leaves the child without VTK data; folders are added this way too.
    if (data)
      DBaseRef<DBaseVTKDataSet>(child)->setVtkData(data);
    return child;
  }

  // Runs the job to its end and delivers what it posted.
  void runJob(HuxSurfaceImportInputs inputs)
  {
    // A blank interpretation means the fixture's folder, written in the form a user types into the
    // wizard.
    if (inputs.interpretation.isEmpty())
      inputs.interpretation = "survey : " + folder.path_as_string();
    inputs.seismic = cube;
    inputs.output = "IMPORTED";
    HuxSurfaceImportJob job(nullptr);
    job.setEventReceiver(&recorder);
    job.inputs = inputs;
    job.start();
    job.wait();
    // The job has ended, but its events still wait in this thread's queue; without this call the
    // recorder would stay empty.
    QCoreApplication::processEvents();
  }

  QStringList surfaces()
  {
    HuxScopedDatabase db(cube);
    // This is EXPECT because ASSERT works only in functions that return void.
    EXPECT_TRUE(db.open(false));
    // The marker tells a missing table from a table without surfaces, which gives an empty list.
    return db.hasTable("IMPORTED") ? db.distinctSliceIds("IMPORTED", SurfaceDataset) : QStringList({"<no table>"});
  }

  HuxSurface surface(const QString& name)
  {
    HuxScopedDatabase db(cube);
    EXPECT_TRUE(db.open(false));
    return db.loadSurface("IMPORTED", name);
  }

  std::string parameters()
  {
    HuxScopedDatabase db(cube);
    EXPECT_TRUE(db.open(false));
    return db.parameters("IMPORTED").toStdString();
  }

  // One test replaces both members in a loop; runJob() and the readers follow the current values.
  DBaseRef<DBaseObject> cube, folder;
  Recorder recorder;
};

TEST_F(SurfaceImport, PointSetsSnapDownToTheLatticeAndDropSamplesOutsideTheCube)
{
  // Inline 103 lies between 102 and 104 and goes down to 102. The fourth sample is dropped for its
  // time of 999, beyond 296, and the fifth for inline 130, beyond 120.
  addChild(dbase_typename<PolyObject>(), "a",
           pointSet({{103, 417, 150.0}, {106, 418, 150.0}, {110, 417, 150.0}, {106, 418, 999.0}, {130, 417, 150.0}}));
  runJob({});
  const HuxSurface a = surface("/Interp/a");
  ASSERT_EQ(a.pointCount(), 3);
  EXPECT_EQ(a.points()[0], HuxPoint(102, 417, 150.0));
  EXPECT_EQ(a.points()[1].iline(), 106);
  EXPECT_EQ(a.points()[2].iline(), 110);
  EXPECT_EQ(a.snapMode, 1);
  // The kept inlines 102, 106 and 110 are 4 apart and crosslines 417 and 418 are 1 apart, so the
  // deltas come from the points and not from the cube's inline step of 2.
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=1;" + Attributes);
  EXPECT_EQ(recorder.lines, QStringList({"/Interp/a", "storing..."}));
  // Five samples give steps of 20 per cent, so the dropped ones count too.
  EXPECT_EQ(recorder.progress, QList<int>({20, 40, 60, 80, 100}));
}

TEST_F(SurfaceImport, GridsStartFromTheirSpacingAndEveryChildKeepsItsPointsOnTheDatasetsLattice)
{
  addChild(dbase_typename<GridObject>(), "grid", timeGrid(4, 3, 200.0f));
  addChild(dbase_typename<PolyObject>(), "b", pointSet({{104, 420, 150.0}, {106, 423, 150.0}}));
  runJob({});
  EXPECT_EQ(surfaces().size(), 2);
  // The grid's nodes lie two inlines (one step) and one crossline apart.
  const HuxSurface grid = surface("/Interp/grid");
  EXPECT_EQ(grid.pointCount(), 12);
  // The grid has four columns of nodes and reports after each; the other child adds its own
  // values, hence the cut to the first four.
  EXPECT_EQ(recorder.progress.mid(0, 4), QList<int>({25, 50, 75, 100}));
  // b alone would have deltas 2 and 3: the dataset takes what fits both children.
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=1;" + Attributes);
}

TEST_F(SurfaceImport, AGridEntirelyOutsideTheTimeRangeIsStoredEmpty)
{
  // Time 5000 is past the cube's last sample, so the twelve nodes are dropped, yet the surface
  // itself is still stored, unlike a child without data.
  addChild(dbase_typename<GridObject>(), "late", timeGrid(4, 3, 5000.0f));
  runJob({});
  EXPECT_EQ(surfaces(), QStringList({"/Interp/late"}));
  EXPECT_EQ(surface("/Interp/late").pointCount(), 0);
  // No node is kept: the spacing in lines stands in (50 = one inline step, 12.5 = one crossline).
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=1;" + Attributes);
}

TEST_F(SurfaceImport, EveryNodeOfAGridIsKeptWhateverItsSpacingStepsOrRotation)
{
  struct Case {
    const char* what;
    int ilStep;
    bool rotated; // x follows the crosslines (12.5 apart), y the inlines (25 apart)
    double spacing[2];
    // The first count runs along x, so in the rotated case it counts crosslines.
    int nx, ny;
    // These are differences of line numbers, not multiples of the cube's step: 75 over 25 per
    // inline gives 3, and 50 on the cube with step 2 gives 2, not 1.
    int deltaInline, deltaCrossline;
  };
  const Case cases[] = {
      {"one line apart on a step-1 cube", 1, false, {25.0, 12.5}, 5, 4, 1, 1},
      {"two crosslines apart, inline step 2", 2, false, {50.0, 25.0}, 4, 3, 2, 2},
      {"three inlines apart", 1, false, {75.0, 12.5}, 4, 4, 3, 1},
      {"rotated survey", 1, true, {12.5, 50.0}, 5, 4, 2, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SeismicVolumeData v = namedSamplesVolume(100, 120, c.ilStep, 400, 430, 1, 50);
    if (c.rotated) {
      // The axes swap: x = 12.5 crossline + 1000 and y = 25 inline + 5000, with the offsets left
      // as they are.
      v.transX[0] = 0.0; v.transX[1] = 12.5;
      v.transY[0] = 25.0; v.transY[1] = 0.0;
    }
    // Numbered names let the cases share one project. Setting the members points addChild(),
    // runJob() and surface() to the new cube and folder.
    cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube%1").arg(++n), v);
    folder = project().root().create_child(dbase_typename<Folder>(), QStringLiteral("Interp%1").arg(n), QString(), true);
    vtkSmartPointer<vtkStructuredPoints> grid = timeGrid(c.nx, c.ny, 200.0f);
    grid->SetSpacing(c.spacing[0], c.spacing[1], 1.0);
    // From inline 102, crossline 403.
    grid->SetOrigin(c.rotated ? 12.5 * 403 + 1000.0 : xOf(102), c.rotated ? 25.0 * 102 + 5000.0 : yOf(403), 0.0);
    addChild(dbase_typename<GridObject>(), "grid", grid);
    runJob({});
    const QString name = QStringLiteral("/Interp%1/grid").arg(n);
    const HuxSurface s = surface(name);
    EXPECT_EQ(s.pointCount(), c.nx * c.ny) << c.what;
    EXPECT_EQ(s.deltaInline, c.deltaInline) << c.what;
    EXPECT_EQ(s.deltaCrossline, c.deltaCrossline) << c.what;
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    // The surface is read a second time as a VTK grid, since nodes that shared a cell there would
    // be lost without changing the point count.
    vtkSmartPointer<vtkStructuredPoints> stored = db.loadSurfaceVtkData("IMPORTED", name);
    ASSERT_TRUE(stored) << c.what;
    vtkDataArray* times = stored->GetPointData()->GetArray("TIME");
    ASSERT_TRUE(times) << c.what;
    int kept = 0;
    // The grid may hold cells without a point, so nodes are recognised by their time of 200; the
    // tolerance allows for float storage.
    for (vtkIdType k = 0; k < times->GetNumberOfTuples(); ++k)
      kept += std::fabs(times->GetTuple1(k) - 200.0) < 1e-3;
    EXPECT_EQ(kept, c.nx * c.ny) << c.what;
  }
}

TEST_F(SurfaceImport, ChildrenWithoutDataOrOfAnotherKindAreReportedAndTheRestGoIn)
{
  addChild(dbase_typename<PolyObject>(), "empty", nullptr);
  addChild(dbase_typename<Folder>(), "sub", nullptr);
  addChild(dbase_typename<PolyObject>(), "a", pointSet({{102, 417, 150.0}}));
  runJob({});
  EXPECT_EQ(surfaces(), QStringList({"/Interp/a"}));
  ASSERT_GE(recorder.lines.size(), 2);
  // This line does not name the child, so its position ahead of the one for sub is what ties it to
  // empty.
  EXPECT_EQ(recorder.lines[0], QStringLiteral("VTK data is not available"));
  EXPECT_TRUE(recorder.lines[1].startsWith("/Interp/sub: Failed to convert")) << recorder.lines[1].toStdString();
  // One point leaves no spacing: the cube's steps stand in.
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=1;" + Attributes);
}

TEST_F(SurfaceImport, UserDeltasAreUsedAndADeltaBelowOneIsRefused)
{
  addChild(dbase_typename<PolyObject>(), "a", pointSet({{102, 417, 150.0}, {110, 420, 150.0}}));
  HuxSurfaceImportInputs inputs;
  inputs.userGridding = true;
  // Zero is a whole number but below 1, so the job refuses before it makes a table or names a
  // child.
  inputs.deltaInline = "0";
  inputs.deltaCrossline = "1";
  runJob(inputs);
  EXPECT_EQ(surfaces(), QStringList({"<no table>"}));
  EXPECT_EQ(recorder.lines, QStringList({"Delta Inline and Delta Crossline must be whole numbers of at least 1"}));

  inputs.deltaInline = "6";
  inputs.deltaCrossline = "2";
  runJob(inputs);
  // The points are 8 inlines and 3 crosslines apart, so 6 and 2 can only come from the user's
  // input.
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=6;DELTA_CROSSLINE=2;" + Attributes);
}

// A run that imports nothing replaces nothing: no table is made, an earlier import stays.
TEST_F(SurfaceImport, ATextThatNamesNoFolderLeavesTheEarlierDatasetAndALine)
{
  HuxSurfaceImportInputs inputs;
  inputs.interpretation = "survey : " + cube.path_as_string();
  runJob(inputs);
  EXPECT_EQ(surfaces(), QStringList({"<no table>"}));
  EXPECT_EQ(recorder.lines.value(0), "survey : /cube is not a folder of interpretation data");

  addChild(dbase_typename<PolyObject>(), "a", pointSet({{102, 417, 150.0}, {106, 418, 150.0}}));
  runJob({});
  const QStringList earlier = surfaces();
  ASSERT_EQ(earlier.size(), 1);
  // Drops the lines of the good run, so that the first line below belongs to the refused one.
  recorder.lines.clear();
  runJob(inputs);
  EXPECT_EQ(surfaces(), earlier);
  EXPECT_EQ(recorder.lines.value(0), "survey : /cube is not a folder of interpretation data");
}

// A folder that yields no surface stores nothing: the earlier import stays
// byte for byte and the line says why.
TEST_F(SurfaceImport, AFolderWithoutSurfacesKeepsTheEarlierImport)
{
  addChild(dbase_typename<PolyObject>(), "a", pointSet({{102, 417, 150.0}, {106, 418, 150.0}}));
  struct Case {
    const char* folder;
    bool emptyChild; // a point set without data, reported as such
    bool earlier;
  };
  // Blank has no children and Hollow has one without data, both over an earlier import. Void has
  // no earlier import, so no table may appear.
  const Case cases[] = {{"Blank", false, true}, {"Hollow", true, true}, {"Void", true, false}};
  const QString file = HuxDatabase::fileName(HuxSeismicObject(cube));
  for (const Case& c : cases) {
    {
      HuxScopedDatabase db(cube);
      ASSERT_TRUE(db.open(false));
      // Removes what the previous case left, so Void starts without a table although the cases
      // before it imported one. The first pass finds nothing to remove.
      if (db.hasTable("IMPORTED"))
        db.removeDataset("IMPORTED");
    }
    if (c.earlier) {
      runJob({});
      ASSERT_EQ(surfaces(), QStringList({"/Interp/a"}));
    }
    const DBaseRef<DBaseObject> other = project().root().create_child(dbase_typename<Folder>(), c.folder, QString(), true);
    if (c.emptyChild)
      other.create_child(dbase_typename<PolyObject>(), "nothing", QString(), true);
    // Read after the earlier import and after the new folder is made, so a difference can only
    // come from the run that follows.
    const StoredFile before = StoredFile::read(file);
    recorder.lines.clear();
    HuxSurfaceImportInputs inputs;
    inputs.interpretation = "survey : " + other.path_as_string();
    runJob(inputs);
    const QString line = QStringLiteral("No surface was imported: survey : /%1 holds no point set or grid with VTK data. "
                                        "Nothing is stored%2")
                             .arg(QLatin1String(c.folder), c.earlier ? QStringLiteral(": the earlier dataset \"IMPORTED\" is kept.")
                                                                     : QStringLiteral("."));
    // The last line is compared, because a child without data puts a line of its own before it.
    EXPECT_EQ(recorder.lines.value(recorder.lines.size() - 1), line) << recorder.lines.join('|').toStdString();
    const StoredFile after = StoredFile::read(file);
    EXPECT_TRUE(after.sameDataset(before, "IMPORTED")) << c.folder;
    EXPECT_EQ(after.catalogue.contains("IMPORTED"), c.earlier) << c.folder;
    // The earlier import held one surface, so its table has one entry; without it the lookup gives
    // an empty table.
    EXPECT_EQ(after.tables.value("IMPORTED").size(), c.earlier ? 1 : 0) << c.folder;
  }
}

TEST_F(SurfaceImport, TheWizardFillsTheDeltasRunsTheJobAndReports)
{
  addChild(dbase_typename<PolyObject>(), "a", pointSet({{102, 417, 150.0}, {106, 418, 150.0}}));
  HuxSurfaceImportDlg wizard;
  EXPECT_EQ(wizard.windowTitle(), QStringLiteral("HUX Surface Import"));
  HuxSurfaceImportParaPage* para = wizard.importParaPage();
  EXPECT_FALSE(para->deltaInlineEdit()->isEnabled());
  wizard.show();

  // The interpretation row sits in the browser's own grid.
  auto* grid = qobject_cast<QGridLayout*>(wizard.importInputPage()->chooser()->layout());
  ASSERT_TRUE(grid);
  EXPECT_GE(grid->indexOf(wizard.importInputPage()->interpretationEdit()), 0);
  // Choosing the cube fills the deltas with its steps: 2 inlines of 25 make DX 50, and 1 crossline
  // of 12.5 makes DY 12.5.
  chooseInBrowser(wizard.importInputPage()->chooser(), cube);
  EXPECT_EQ(para->deltaInlineEdit()->text(), "2");
  EXPECT_EQ(para->deltaCrosslineEdit()->text(), "1");
  EXPECT_EQ(para->messageBar()->currentMessage(), "Current grid increments: DX 50.0 DY 12.5");
  EXPECT_FALSE(wizard.nextButton()->isEnabled());
  QTest::keyClicks(wizard.importInputPage()->interpretationEdit(), "survey : /Interp");
  ASSERT_TRUE(wizard.nextButton()->isEnabled());
  QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);

  para->griddingGroup()->setChecked(true);
  para->deltaInlineEdit()->setText("8");
  // Unchecking the group discards the typed 8 and puts the cube's step back.
  para->griddingGroup()->setChecked(false);
  EXPECT_EQ(para->deltaInlineEdit()->text(), "2");
  QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
  // The output's Browse asks the dataset explorer for a surface dataset of the cube.
  HuxSurfaceImportOutputPage* output = wizard.importOutputPage();
  DBaseRef<DBaseObject> asked;
  int askedType = -1;
  // Replaces the explorer dialog, which would wait for a user. The hook captures locals by
  // reference, so it must not be called after this test ends.
  output->hooks.chooseDataset = [&](const DBaseRef<DBaseObject>& object, int type, QString& name) {
    asked = object;
    askedType = type;
    name = "IMPORTED";
    return true;
  };
  QTest::mouseClick(output->browseButton(), Qt::LeftButton);
  EXPECT_EQ(output->outputEdit()->text(), "IMPORTED");
  EXPECT_EQ(askedType, 5);
  EXPECT_EQ(asked.path_as_string(), "/cube");
  QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  const QString description = wizard.runningPage()->messageView()->toPlainText();
  EXPECT_TRUE(description.startsWith("JOB DESCRIPTION\nInput seismic dataset : cube\n"
                                     "Input interpretation dataset : survey : /Interp\nOutput dataset : IMPORTED\n"))
      << description.toStdString();

  // The job starts with this click; until then the running page shows just the description.
  QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
  QElapsedTimer clock;
  clock.start();
  // The job's messages reach the view through this thread's event loop, so the wait has to keep
  // processing events. After 600000 ms it gives up and leaves it to the checks below to report
  // what is missing.
  while (!wizard.runningPage()->messageView()->toPlainText().contains("Job is finished at ") && clock.elapsed() < 600000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const QString log = wizard.runningPage()->messageView()->toPlainText();
  EXPECT_TRUE(log.contains("Job is started at "));
  EXPECT_TRUE(log.contains("/Interp/a\nstoring...\n")) << log.toStdString();
  EXPECT_EQ(wizard.cancelButton()->text(), "Finish");
  EXPECT_EQ(surfaces(), QStringList({"/Interp/a"}));
  // Gridding is unchecked, so the deltas come from the points: inlines 102 and 106 give 4, not the
  // 2 shown on the page.
  EXPECT_EQ(parameters(), "DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=1;" + Attributes);
}

} // namespace
