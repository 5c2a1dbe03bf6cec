// The tagged-surface dialog driven as a user would: its list, the copy into a
// new dataset (attribute columns included), the delete that asks first, and
// the export of the listed grids.

#include "ActiveView.h"
#include "AnsweringMessages.h"
#include "ProjectFixture.h"

#include "ColorPaletteWidget.h"
#include "ColorTableModel.h"
#include "DBaseGenericVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "KvWorkspace.h"
#include "KvCursor.h"
#include "ProjectBrowseLineWidget.h"
#include "Projects.h"

#include "DBaseSeismicCube.h"
#include "GridExportDlg.h"
#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxSeismicObject.h"
#include "HuxSurface.h"
#include "HuxSurfMovieDlg.h"
#include "HuxSurfaceProcessor.h"
#include "KvDisplayQueue.h"
#include "HuxSurfaceScanList.h"
#include "HuxTaggedSurfaces.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkFloatArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <cmath>
#include <deque>

using namespace Kalvor;

namespace {

// Lines 10..30 by 2 and 200..240 by 4, rotated by 30 degrees.
SeismicVolumeData rotatedVolume()
{
  SeismicVolumeData v = namedSamplesVolume(10, 30, 2, 200, 240, 4, 60);
  const double a = 30.0 * M_PI / 180.0;
  // The [0] terms form the vector (10.83, 6.25) and the [1] terms (-3.13, 5.41). Their lengths are
  // 12.5 and 6.25, they stand at right angles, and the first is turned by 30 degrees, the angle
  // the project storage test looks for in the stored grid.
  v.transX[0] = 12.5 * std::cos(a);
  v.transX[1] = -6.25 * std::sin(a);
  v.transY[0] = 12.5 * std::sin(a);
  v.transY[1] = 6.25 * std::cos(a);
  v.transX[2] = 1000.0;
  v.transY[2] = 5000.0;
  return v;
}

// Every other node of the cube's lines (deltas twice the cube's steps).
HuxSurface surface(const std::string& name, double time)
{
  HuxSurface s;
  s.setName(name);
  s.deltaInline = 4;
  s.deltaCrossline = 8;
  // Times rise with the inline: a surface made with 100 runs from 110 on inline 10 to 130 on
  // inline 30. Its first point therefore holds its minimum time, which the scan list test relies
  // on.
  HuxPointList points;
  // Six inlines by six crosslines less the hole give 35 points, the size the scan list test
  // filters on.
  for (int il = 10; il <= 30; il += 4)
    for (int xl = 200; xl <= 240; xl += 8)
      if (!(il == 18 && xl == 216)) // a hole
        points.append(HuxPoint(il, xl, time + il, 1.0f));
  s.setPoints(points);
  return s;
}

// Compares the whole text, so an empty string finds a button without a caption. The first match in
// child order wins, and nullptr means there is none.
QPushButton* button(QWidget& w, const QString& text)
{
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// Lets a test look for a button or line edit inside one storage group instead of in the whole
// dialog.
QGroupBox* group(QWidget& w, const QString& title)
{
  for (QGroupBox* g : w.findChildren<QGroupBox*>())
    if (g->title() == title)
      return g;
  return nullptr;
}

// The cube's SURF dataset holds four surfaces saved in order of rising time: top, two named
// middle, and base, at m_ids[0] to m_ids[3]. The tests drive the real dialogs, while hooks()
// answers questions and browsers from the members below. A test sets those members, clicks, and
// then checks the collected messages and the database.
class SurfaceProcessor : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    m_cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"), rotatedVolume());
    // The braces matter: with parentheses this line would declare a function taking a
    // HuxSeismicObject, not a database.
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("SURF"));
    db.setParameters(QStringLiteral("SURF"),
                     QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=8;ATTRIBUTES:/AMP"));
    // Two rows share a name; each keeps its own id.
    for (const auto& [name, time] : std::vector<std::pair<std::string, double>>{
             {"top", 100.0}, {"middle", 150.0}, {"middle", 180.0}, {"base", 220.0}}) {
      HuxSurface s = surface(name, time);
      db.saveSurface(QStringLiteral("SURF"), s, s.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
    }
    m_ids = db.surfaceIds(QStringLiteral("SURF"), QString());
    // An attribute array on every row gives the table its MIN_/MAX_/AVG_ columns.
    for (int id : m_ids) {
      vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(QStringLiteral("SURF"), id);
      auto amp = vtkSmartPointer<vtkFloatArray>::New();
      amp->SetName("AMP");
      amp->SetNumberOfValues(grid->GetNumberOfPoints());
      // The values are id * 10 plus 0 to 6, so a row with id 3 spans 30 to 36 and shares no value
      // with another row. Columns copied from the wrong row would show.
      for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
        amp->SetValue(i, float(id * 10 + i % 7));
      grid->GetPointData()->AddArray(amp);
      db.updateSurfaceAttributesById(QStringLiteral("SURF"), id, grid, {QStringLiteral("AMP")});
    }
  }

  // The hooks go in before the list is loaded, so a message raised while loading already reaches
  // m_messages. Loading replaces the rows, so giving the ids twice does not double them.
  std::unique_ptr<HuxSurfaceProcessor> dialog(const QVector<int>& ids)
  {
    auto d = std::make_unique<HuxSurfaceProcessor>(DBaseRef<DBaseObject>(m_cube), QStringLiteral("SURF"), ids);
    d->setDialogHooks(hooks());
    d->loadTaggedSurfaces(ids);
    return d;
  }

  // The hooks work on the fixture's own members, so a test can change an answer after the dialog
  // was built. In return, no dialog may outlive the fixture.
  HuxDialogHooks hooks()
  {
    HuxDialogHooks h;
    h.message = answeringMessages(m_messages, &m_titles, m_answers);
    h.browseHost = [this](HuxDialogHooks::BrowseFilter filter, const QString& prompt) {
      m_browsed << prompt;
      m_filter = filter;
      HuxHostChoice c;
      // A false value plays a cancelled browser, even when ref names an object.
      c.valid = m_hostValid;
      c.project = QStringLiteral("survey");
      c.ref = m_host;
      return c;
    };
    // Plays a user who accepts the name in m_choice, and notes which dataset type the dialog asked
    // for.
    h.chooseDataset = [this](const DBaseRef<DBaseObject>&, int type, QString& name) {
      m_chosenType = type;
      name = m_choice;
      return true;
    };
    return h;
  }

  // Opens a database for this call alone, so the tests see what a dialog stored and not what it
  // shows.
  QList<int> ids(const QString& table)
  {
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    return db.surfaceIds(table, QString());
  }

  // The operation is the first combo box in the dialog's child order. The index is the value of
  // the HuxSurfaceProcessor operation.
  static void choose(HuxSurfaceProcessor& d, int operation)
  {
    d.findChild<QComboBox*>()->setCurrentIndex(operation);
  }

  DBaseRef<DBaseSeismicCube> m_cube;
  QList<int> m_ids;
  QStringList m_messages;
  QStringList m_titles;
  std::deque<int> m_answers;
  QString m_choice;
  int m_chosenType = -1;
  DBaseRef<DBaseObject> m_host;
  bool m_hostValid = true;
  QStringList m_browsed;
  HuxDialogHooks::BrowseFilter m_filter = HuxDialogHooks::Folders;
};

TEST_F(SurfaceProcessor, ListsTheTaggedSurfacesAndPassesOverMissingIds)
{
  auto d = dialog({m_ids[1], 9999, m_ids[2]});
  auto* model = qobject_cast<QStandardItemModel*>(d->findChild<QTreeView*>()->model());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tagged Surfaces"));
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->item(0)->text(), QStringLiteral("middle"));
  EXPECT_EQ(model->item(1)->text(), QStringLiteral("middle"));
  // Both rows read "middle", so only the ids can show that the order was kept and that 9999 left
  // no gap.
  EXPECT_EQ(d->listedIds(), (QVector<int>{m_ids[1], m_ids[2]}));
  // Refilling replaces the rows.
  d->loadTaggedSurfaces({m_ids[3]});
  EXPECT_EQ(d->listedIds(), QVector<int>{m_ids[3]});
  // QStandardItemModel::clear() drops the header along with the rows, so a refill done that way
  // has to set the title again.
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tagged Surfaces"));
}

TEST_F(SurfaceProcessor, StorageGroupsFollowTheOperation)
{
  auto d = dialog({m_ids[0]});
  // isVisible() is false for the children of a window that is not shown, so without this the
  // checks for a visible group could not pass.
  d->show();
  QGroupBox* database = group(*d, QStringLiteral("Database storage:"));
  QGroupBox* projectTree = group(*d, QStringLiteral("Project manager storage:"));
  ASSERT_TRUE(database && projectTree);
  EXPECT_EQ(d->findChild<QComboBox*>()->currentText(), QStringLiteral("Send to disk"));
  struct Case {
    int operation;
    bool database, projectTree;
  };
  // The operations that show a group come first; 0 then proves that the project group left open by
  // 2 is hidden again.
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{3, false, false}}) {
    choose(*d, c.operation);
    EXPECT_EQ(database->isVisible(), c.database) << c.operation;
    EXPECT_EQ(projectTree->isVisible(), c.projectTree) << c.operation;
  }
}

TEST_F(SurfaceProcessor, CopiesTwoTaggedSurfacesIntoANewDatasetWithTheirColumns)
{
  auto d = dialog({m_ids[0], m_ids[2]});
  choose(*d, HuxSurfaceProcessor::SendToNewDatabase);
  m_choice = QStringLiteral("TAGGED");
  // The button without a caption browses for the target dataset. It takes its answer from
  // m_choice, so the name has to be set before the click.
  button(*group(*d, QStringLiteral("Database storage:")), QString())->click();
  // 5 is the surface dataset type, the same value datasetType() reports for the new dataset below.
  EXPECT_EQ(m_chosenType, 5);
  button(*d, QStringLiteral("Run"))->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  // The copied rows keep their ids: the third surface is not renumbered to follow the first. The
  // column checks below depend on this when they select by id in both tables.
  EXPECT_EQ(db.surfaceIds(QStringLiteral("TAGGED"), QString()), (QList<int>{m_ids[0], m_ids[2]}));
  // The deltas are carried over and the source is recorded under MORTHER_DATASET, which is how the
  // key is spelled in the stored string. ATTRIBUTES is read back from SURF because storing the AMP
  // arrays has made that list longer than the /AMP written in SetUp.
  EXPECT_EQ(db.parameters(QStringLiteral("TAGGED")).toStdString(),
            "DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=8;MORTHER_DATASET=SURF;ATTRIBUTES:" +
                getInfoValue(db.parameters(QStringLiteral("SURF")), QStringLiteral("ATTRIBUTES")).toStdString());
  EXPECT_EQ(db.datasetType(QStringLiteral("TAGGED")), 5);
  EXPECT_EQ(db.tableColumns(QStringLiteral("TAGGED")), db.tableColumns(QStringLiteral("SURF")));
  const QStringList columns{QStringLiteral("SURFACE"), QStringLiteral("MIN_AMP"), QStringLiteral("MAX_AMP"),
                            QStringLiteral("AVG_AMP")};
  for (int id : {m_ids[0], m_ids[2]}) {
    const QString where = QStringLiteral("id=%1").arg(id);
    EXPECT_EQ(db.select(QStringLiteral("TAGGED"), columns, where), db.select(QStringLiteral("SURF"), columns, where));
    vtkSmartPointer<vtkStructuredPoints> copy = db.loadSurfaceVtkDataById(QStringLiteral("TAGGED"), id);
    vtkSmartPointer<vtkStructuredPoints> original = db.loadSurfaceVtkDataById(QStringLiteral("SURF"), id);
    ASSERT_TRUE(copy && original);
    EXPECT_EQ(copy->GetNumberOfPoints(), original->GetNumberOfPoints());
    ASSERT_NE(copy->GetPointData()->GetArray("AMP"), nullptr);
  }
  // The source keeps every row.
  EXPECT_EQ(db.surfaceIds(QStringLiteral("SURF"), QString()), m_ids);
}

TEST_F(SurfaceProcessor, RefusesATargetThatWouldReplaceTheSourceOrHasNoName)
{
  auto d = dialog({m_ids[0]});
  choose(*d, HuxSurfaceProcessor::SendToNewDatabase);
  // Empty: nothing happens, nothing is said.
  button(*d, QStringLiteral("Run"))->click();
  EXPECT_TRUE(m_messages.isEmpty());
  // "surf" differs from the source in case alone and has to be refused like the exact name.
  for (const QString& name : {QStringLiteral("SURF"), QStringLiteral("surf")}) {
    m_messages.clear();
    // The name is typed in without the browser, so the refusal has to come from Run itself.
    group(*d, QStringLiteral("Database storage:"))->findChild<QLineEdit*>()->setText(name);
    button(*d, QStringLiteral("Run"))->click();
    EXPECT_EQ(m_messages.size(), 1) << name.toStdString();
    EXPECT_EQ(ids(QStringLiteral("SURF")), m_ids) << name.toStdString();
  }
}

TEST_F(SurfaceProcessor, DeleteAsksFirstAndNoKeepsTheSurfaces)
{
  auto d = dialog({m_ids[1], m_ids[3]});
  choose(*d, HuxSurfaceProcessor::DeleteFromDatabase);
  struct Case {
    int answer; // index in the question's buttons; -1 closes it
    QList<int> left;
  };
  // The answer that deletes has to come last, because the rows it removes are not restored for a
  // later case.
  for (const Case& c : {Case{1, m_ids}, Case{-1, m_ids}, Case{0, {m_ids[0], m_ids[2]}}}) {
    m_messages.clear();
    // Answer 0 is the question's first button, the one that deletes. Button 1 and closing the
    // question both leave the rows alone.
    m_answers = {c.answer};
    button(*d, QStringLiteral("Run"))->click();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("SURF")));
    EXPECT_EQ(ids(QStringLiteral("SURF")), c.left) << c.answer;
  }
}

TEST_F(SurfaceProcessor, RowsRemovedFromTheListAreLeftAlone)
{
  auto d = dialog({m_ids[0], m_ids[1], m_ids[2]});
  auto* view = d->findChild<QTreeView*>();
  view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The method is called by name through the meta-object. The call returns false if the view has
  // no such method, and the assertion stops the test there.
  ASSERT_TRUE(QMetaObject::invokeMethod(view, "removeSelectedRow"));
  EXPECT_EQ(d->listedIds(), (QVector<int>{m_ids[0], m_ids[2]}));

  choose(*d, HuxSurfaceProcessor::DeleteFromDatabase);
  m_answers = {0};
  button(*d, QStringLiteral("Run"))->click();
  // m_ids[1] survives because it was taken off the list, and m_ids[3] because it was never on it.
  EXPECT_EQ(ids(QStringLiteral("SURF")), (QList<int>{m_ids[1], m_ids[3]}));
}

TEST_F(SurfaceProcessor, SendToDiskOpensTheExportWithTheListedGrids)
{
  auto d = dialog({m_ids[3], m_ids[0]});
  // No operation is chosen first: the dialog opens with "Send to disk" selected.
  button(*d, QStringLiteral("Run"))->click();
  GridExportDlg* exporter = d->exportDialog();
  ASSERT_NE(exporter, nullptr);
  EXPECT_TRUE(exporter->isVisible());
  // AMP was added to the stored grids after the surfaces were saved, so its presence shows that
  // the export works on the grids read from the dataset.
  EXPECT_TRUE(exporter->columnNames().contains(QStringLiteral("AMP")));
}

TEST_F(SurfaceProcessor, SendToProjectManagerStoresEachGridUnderItsOwnUniqueName)
{
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), QStringLiteral("Reviewed"));
  // The two rows named "middle", the first twice over, and one that has gone.
  auto d = dialog({m_ids[1], m_ids[2], m_ids[1]});
  choose(*d, HuxSurfaceProcessor::SendToProjectManager);
  // Chooses the target directly, with no browser involved; the type of the target is checked when
  // Run is clicked.
  d->projectStorage()->select(QStringLiteral("survey"), folder);
  button(*d, QStringLiteral("Run"))->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

  QStringList names;
  QList<vtkDataSet*> stored;
  // Returning true keeps the walk going. A child that holds no VTK data adds a name but no grid,
  // so the count of three grids below would catch it. The pointers in stored belong to the
  // project's objects.
  folder.for_each_child([&](DBaseRef<DBaseObject> child) {
    names << child.name();
    if (auto* object = dynamic_cast<DBaseVTKDataSet*>(child.object()))
      stored << object->getVtkData();
    return true;
  });
  // All three rows are named "middle"; the later two get a suffix instead of replacing the object
  // stored before them.
  EXPECT_EQ(names, (QStringList{"middle", "middle_3", "middle_4"}));
  ASSERT_EQ(stored.size(), 3);
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  // Repeats the ids as the dialog listed them, the double one included, so stored[k] is compared
  // with the row order[k].
  const QList<int> order{m_ids[1], m_ids[2], m_ids[1]};
  for (int k = 0; k < 3; ++k) {
    auto* grid = vtkStructuredPoints::SafeDownCast(stored[k]);
    ASSERT_NE(grid, nullptr) << k;
    vtkSmartPointer<vtkStructuredPoints> row = db.loadSurfaceVtkDataById(QStringLiteral("SURF"), order[k]);
    EXPECT_EQ(grid->GetNumberOfPoints(), row->GetNumberOfPoints());
    // Each object holds its own row's times, and the cube's rotation.
    double got[2], want[2];
    // The minimum is enough to tell the rows apart: 160 for the first "middle" and 190 for the
    // second.
    grid->GetPointData()->GetArray("TIME")->GetRange(got);
    row->GetPointData()->GetArray("TIME")->GetRange(want);
    EXPECT_DOUBLE_EQ(got[0], want[0]) << k;
    auto* angle = vtkDataArray::SafeDownCast(grid->GetFieldData()->GetAbstractArray("ROTATION_ANGLE_DEGREES"));
    ASSERT_NE(angle, nullptr);
    EXPECT_NEAR(angle->GetComponent(0, 0), 30.0, 1e-6);
  }
}

TEST_F(SurfaceProcessor, SendToProjectManagerRefusesATargetThatIsNoFolder)
{
  auto d = dialog({m_ids[0]});
  choose(*d, HuxSurfaceProcessor::SendToProjectManager);
  // Nothing chosen yet, then the cube itself: each a message, nothing stored.
  button(*d, QStringLiteral("Run"))->click();
  // The cube is an existing project object but no folder, so this run gets past the check for an
  // empty choice and fails on the kind of target.
  d->projectStorage()->select(QStringLiteral("survey"), DBaseRef<DBaseObject>(m_cube));
  button(*d, QStringLiteral("Run"))->click();
  ASSERT_EQ(m_messages.size(), 2);
  EXPECT_TRUE(m_messages[1].startsWith(QStringLiteral("Failed to convert"))) << m_messages[1].toStdString();
  int children = 0;
  // The comma expression counts the child and still returns true, so the walk goes on to the next
  // one.
  DBaseRef<DBaseObject>(m_cube).for_each_child([&](DBaseRef<DBaseObject>) { return ++children, true; });
  EXPECT_EQ(children, 0);
}

// The scan's list: ids in minimum-time order within the window, every n-th,
// each grid its own row's even where names repeat.
TEST_F(SurfaceProcessor, ScanListOrdersFiltersAndStepsTheSurfaces)
{
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  struct Case {
    double start, end;
    int interval, size;
    bool bottomToTop;
    QList<int> rows; // indices into m_ids
    int found;
  };
  // The minimum times are 110, 160, 190 and 230. The window 150 to 200 takes both "middle" rows,
  // although the second reaches 210, so only the minimum counts. An interval of 2 lists rows 0 and
  // 2 but still finds 4, because found is taken before the stepping. Surfaces of 35 points are not
  // listed at a minimum size of 35.
  const Case cases[] = {
      {0, 1000, 1, 0, false, {0, 1, 2, 3}, 4},    {0, 1000, 1, 0, true, {3, 2, 1, 0}, 4},
      {0, 1000, 2, 0, false, {0, 2}, 4},          {0, 1000, 3, 0, true, {3, 0}, 4},
      {150, 200, 1, 0, false, {1, 2}, 2},         {0, 1000, 1, 35, false, {}, 0},
      {500, 100, 1, 0, false, {}, 0},
  };
  for (const Case& c : cases) {
    HuxScanRequest r;
    r.dataset = QStringLiteral("SURF");
    r.startTime = c.start;
    r.endTime = c.end;
    r.interval = c.interval;
    r.minimumSize = c.size;
    r.bottomToTop = c.bottomToTop;
    // Starts at -1, so a load that leaves it unset fails even in the cases that expect 0.
    int found = -1;
    const QList<HuxScanSurface> list = HuxSurfaceScanList::load(db, r, {}, &found);
    QList<int> got, want;
    for (const HuxScanSurface& s : list) {
      got << s.id;
      // The grid is the row's own: its minimum time is the row's.
      const HuxSurface stored = db.loadSurfaceById(QStringLiteral("SURF"), s.id);
      EXPECT_EQ(s.name.toStdString(), stored.name());
      EXPECT_DOUBLE_EQ(s.startTime, stored.points().first().time()) << s.id;
    }
    for (int i : c.rows)
      want << m_ids[i];
    EXPECT_EQ(got, want) << c.start << " " << c.end << " " << c.interval << " " << c.bottomToTop;
    EXPECT_EQ(found, c.found);
  }
  // A cancel after the first keeps what was read.
  HuxScanRequest r;
  r.dataset = QStringLiteral("SURF");
  r.endTime = 1000;
  // The callback agrees at index 0 and refuses at index 1, which leaves one surface.
  EXPECT_EQ(HuxSurfaceScanList::load(db, r, [](int index, int) { return index < 1; }).size(), 1);
}

TEST(SurfaceScanTime, TheSliderPicksTheLastPairThatHoldsTheTime)
{
  struct Case {
    QList<double> starts;
    double time;
    int current, want;
  };
  // A time of 150 lies in both 100 to 150 and 150 to 200, and the later pair wins, index 1.
  // Falling starts work too: 180 lies between 200 and 150 and gives 0. Where no pair holds the
  // time (90 before the first start, an empty list, a single start), the current index comes back
  // unchanged.
  for (const Case& c : {Case{{100, 150, 200}, 120, -1, 0}, Case{{100, 150, 200}, 150, -1, 1},
                        Case{{200, 150, 100}, 180, 5, 0}, Case{{100, 150}, 90, 3, 3}, Case{{}, 100, -1, -1},
                        Case{{100}, 100, 2, 2}})
    EXPECT_EQ(HuxSurfaceScanList::indexForTime(c.starts, c.time, c.current), c.want) << c.time;
}

// Adds an active view, because a scan draws into it. The tests find the dialog's controls by
// position. Spin boxes 0 to 4 are the number on screen, the interval, the start time, the end time
// and the step through the list. Combo boxes 0 to 3 are the order, the display type, the attribute
// and the colour table. A control added ahead of these in the dialog shifts the indices.
class SurfaceScan : public SurfaceProcessor, public ActiveView {
protected:
  void SetUp() override
  {
    SurfaceProcessor::SetUp();
    activateView();
  }
  void TearDown() override
  {
    // Undoes SetUp in reverse, so the view is gone before the project whose surfaces it showed.
    deactivateView();
    SurfaceProcessor::TearDown();
  }

  // The cube is browsed first, because the surface dataset is then chosen on it. m_host and
  // m_choice are each set before the click that reads them. Nothing is loaded yet; the surfaces
  // are read at the first Play.
  std::unique_ptr<HuxSurfMovieDlg> scan(const QString& order)
  {
    auto d = std::make_unique<HuxSurfMovieDlg>();
    d->setDialogHooks(hooks());
    m_host = DBaseRef<DBaseObject>(m_cube);
    d->seismicDatasetBrowserClicked();
    m_choice = QStringLiteral("SURF");
    d->surfaceDatasetBrowserClicked();
    d->findChildren<QComboBox*>()[0]->setCurrentText(order); // display order
    return d;
  }

  // Runs the event loop until the scan stops playing or steps times out.
  static void waitWhilePlaying(HuxSurfMovieDlg& d)
  {
    // At most 500 waits of 5 ms, about 2.5 seconds, so a scan that does not stop ends in a failed
    // check and not in a hang.
    for (int i = 0; i < 500 && d.isPlaying(); ++i)
      QTest::qWait(5);
  }
};

TEST_F(SurfaceScan, PlaysTopToBottomThenStopsWithTheLastOnScreen)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  d->findChildren<QSpinBox*>()[0]->setValue(2); // at most two on screen
  // Every step says "Current ..." once it is drawn: read what the view shows then.
  QList<int> shownIds, queued;
  // The smart pointers keep a display alive after the queue has dropped it, so its address cannot
  // be reused and comparing pointers stays valid.
  QList<vtkSmartPointer<KvPropCollection>> pushed;
  QStringList faults;
  QObject::connect(d->statusBar(), &QStatusBar::messageChanged, [&](const QString& text) {
    if (!text.startsWith(QStringLiteral("Current ")))
      return;
    shownIds << d->loadedSurfaces().value(d->currentIndex()).id;
    const auto& entries = d->displayQueue()->entries();
    queued << entries.size();
    // A display is noted when it becomes the newest entry, so a message about one already noted
    // does not add it twice.
    if (!entries.isEmpty() && (pushed.isEmpty() || pushed.last() != entries.last()))
      pushed << entries.last();
    // On screen: exactly the two newest displays, in the queue's order.
    const auto& inView = handling->PropCollections();
    // After the third step, for example, display 0 has to be gone from the view while 1 and 2 are
    // shown.
    for (int k = 0; k < pushed.size(); ++k) {
      const bool expected = k >= pushed.size() - 2;
      const bool shown = std::find(inView.begin(), inView.end(), pushed[k]) != inView.end();
      if (shown != expected)
        faults << QStringLiteral("step %1: display %2 %3").arg(shownIds.size()).arg(k).arg(shown ? "still shown" : "missing");
    }
    // The queue is checked apart from the view, because a display could leave one and stay in the
    // other. mid() starts at 0 until more than two displays exist, then at size - 2.
    if (entries != pushed.mid(std::max(0, int(pushed.size()) - 2)))
      faults << QStringLiteral("step %1: the queue is not the newest displays").arg(shownIds.size());
  });
  d->moviePlay();
  ASSERT_TRUE(d->isPlaying());
  waitWhilePlaying(*d);
  EXPECT_FALSE(d->isPlaying());
  ASSERT_EQ(d->loadedCount(), 4);
  QList<int> order;
  for (const HuxScanSurface& s : d->loadedSurfaces())
    order << s.id;
  EXPECT_EQ(order, m_ids); // ascending minimum times
  // Each surface once, top to bottom, the last one last; the queue held at two.
  EXPECT_EQ(shownIds, m_ids);
  // The second step reaches the limit of two; the third and fourth each push out the oldest
  // display.
  EXPECT_EQ(queued, (QList<int>{1, 2, 2, 2}));
  EXPECT_EQ(pushed.size(), 4);
  EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
  // Stopped: the queue is emptied and nothing of the scan stays in the view.
  EXPECT_EQ(d->displayQueue()->size(), 0);
  for (const auto& p : pushed)
    EXPECT_EQ(std::find(handling->PropCollections().begin(), handling->PropCollections().end(), p),
              handling->PropCollections().end());
}

TEST_F(SurfaceScan, PausePlayAgainStepAndTagTwo)
{
  auto d = scan(QStringLiteral("Bottom to Top"));
  QSpinBox* interval = d->findChildren<QSpinBox*>()[1];
  interval->setValue(10000); // one step, then a long wait
  d->moviePlay();
  ASSERT_TRUE(d->isPlaying());
  // The first step comes from the timer, never from the call itself.
  EXPECT_EQ(d->currentIndex(), -1);
  // The running scan has to take up the new interval: the loop below gives up after about a
  // second, long before the 10000 ms set at first.
  interval->setValue(1);
  for (int i = 0; i < 500 && d->currentIndex() < 0; ++i)
    QTest::qWait(2);
  // A second Play pauses; there is no second loop.
  d->moviePlay();
  EXPECT_FALSE(d->isPlaying());
  const int paused = d->currentIndex();
  ASSERT_GE(paused, 0);
  // Thirty milliseconds hold many steps at an interval of 1 ms, so a timer left running would move
  // the index.
  QTest::qWait(30);
  EXPECT_EQ(d->currentIndex(), paused);

  d->movieStepBackward();
  // The pause can fall on different steps, so the expected indices follow from it. Paused at 2,
  // back gives 1 and forward 2; paused at 0, back stays at 0 and forward gives 1. Either way two
  // different surfaces are tagged.
  const int back = std::max(0, paused - 1);
  EXPECT_EQ(d->currentIndex(), back);
  d->tagCurrentSurface();
  d->movieStepForward();
  EXPECT_EQ(d->currentIndex(), std::min(back + 1, 3));
  d->tagCurrentSurface();
  ASSERT_NE(d->tagDialog(), nullptr);
  const QVector<int> tagged{d->loadedSurfaces()[back].id, d->loadedSurfaces()[std::min(back + 1, 3)].id};
  EXPECT_EQ(d->tagDialog()->listedIds(), tagged);
  EXPECT_TRUE(d->statusBar()->currentMessage().startsWith(QStringLiteral("Tag ")));

  // The tagged two go into a new dataset.
  d->tagDialog()->findChild<QComboBox*>()->setCurrentIndex(HuxSurfaceProcessor::SendToNewDatabase);
  m_choice = QStringLiteral("REVIEWED");
  // Takes the name from m_choice, so the tag dialog answers through the same hooks as the scan.
  d->tagDialog()->databaseBrowserClicked();
  d->tagDialog()->run();
  QList<int> want(tagged.begin(), tagged.end());
  // From bottom to top the surfaces are tagged with falling ids, while the dataset lists them
  // rising.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ids(QStringLiteral("REVIEWED")), want);
}

TEST_F(SurfaceScan, ReverseTurnsTheStepsAndTheQueueKeepsItsBound)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  d->findChildren<QSpinBox*>()[0]->setValue(2); // at most two on screen
  d->moviePlay();
  waitWhilePlaying(*d);
  EXPECT_EQ(d->displayQueue()->size(), 0) << "a scan that stopped leaves nothing queued";
  d->movieStepForward(); // from the reset state: the first surface
  EXPECT_EQ(d->currentIndex(), 0);
  d->movieStepForward();
  EXPECT_EQ(d->currentIndex(), 1);
  d->movieStepForward();
  EXPECT_EQ(d->currentIndex(), 2);
  // Three shown by steps, the bound the play set keeps two.
  EXPECT_EQ(d->displayQueue()->size(), 2);
  // Turning round empties the queue but keeps the position: from index 2 the next forward step
  // goes to 1.
  d->movieBackward();
  EXPECT_EQ(d->displayQueue()->size(), 0);
  d->movieStepForward();
  EXPECT_EQ(d->currentIndex(), 1);
  d->movieStepForward();
  EXPECT_EQ(d->currentIndex(), 0);
  d->movieStepForward(); // clamped at the first
  EXPECT_EQ(d->currentIndex(), 0);
}

TEST_F(SurfaceScan, PlayWithoutADatasetSaysSo)
{
  HuxSurfMovieDlg d;
  d.setDialogHooks(hooks());
  d.moviePlay();
  EXPECT_EQ(m_messages, QStringList{QStringLiteral("No projects or surface database loaded")});
  EXPECT_FALSE(d.isPlaying());
}

// The world bounds of what a display shows.
bool propBounds(KvPropCollection* collection, double out[6])
{
  // Looks at the first prop alone. GetBounds() returns null for a prop without an extent; then out
  // is left unset, so callers have to check the result before reading it. The bounds belong to the
  // prop and are copied out.
  vtkPropCollection* props = collection->props();
  props->InitTraversal();
  vtkProp* prop = props->GetNextProp();
  const double* b = prop ? prop->GetBounds() : nullptr;
  if (!b)
    return false;
  std::copy(b, b + 6, out);
  return true;
}

// Shown from the project tree, a stored surface lies where the scan shows it.
TEST_F(SurfaceScan, AStoredSurfaceShowsFromTheProjectWhereTheScanShowsIt)
{
  registerHostProjectDisplay();
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), QStringLiteral("Reviewed"));
  auto d = dialog({m_ids[3]});
  choose(*d, HuxSurfaceProcessor::SendToProjectManager);
  d->projectStorage()->select(QStringLiteral("survey"), folder);
  button(*d, QStringLiteral("Run"))->click();
  ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
  // The path is made of the project name, the folder and the surface's own name, which needs no
  // suffix because the folder was empty.
  ASSERT_TRUE(KvWorkspace::instance().showProjectObject(QStringLiteral("survey/Reviewed/base")));
  KvPropCollection* fromProject = handling->GetLastPropCollection();
  ASSERT_NE(fromProject, nullptr);
  double projectBounds[6];
  ASSERT_TRUE(propBounds(fromProject, projectBounds));

  auto scanned = scan(QStringLiteral("Bottom to Top"));
  // With ten seconds between steps the timer cannot fire between the two Play calls. The first
  // call loads the surfaces, the second pauses, and the index is still before the first surface.
  scanned->findChildren<QSpinBox*>()[1]->setValue(10000);
  scanned->moviePlay();
  scanned->moviePlay();
  scanned->movieStepForward(); // the deepest: "base"
  ASSERT_EQ(scanned->loadedSurfaces()[scanned->currentIndex()].id, m_ids[3]);
  double scanBounds[6];
  ASSERT_TRUE(propBounds(scanned->displayQueue()->entries().last(), scanBounds));
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(projectBounds[k], scanBounds[k], 1e-3) << k;
  // The workspace is a single instance for the whole program, so what this test showed is removed
  // before the next one.
  KvWorkspace::instance().clear();
}

// Ids belong to their dataset: tags made in another dataset start a new list.
TEST_F(SurfaceScan, TagsOfAnotherDatasetGoToANewTagDialog)
{
  {
    // The block closes this database before the scan opens the dataset through its own.
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("OTHER"));
    db.setParameters(QStringLiteral("OTHER"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=8"));
    HuxSurface s = surface("deep", 260.0);
    db.saveSurface(QStringLiteral("OTHER"), s, s.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
  }
  auto d = scan(QStringLiteral("Top to Bottom"));
  d->findChildren<QSpinBox*>()[1]->setValue(10000);
  d->moviePlay();
  d->moviePlay();
  d->movieStepForward();
  d->tagCurrentSurface();
  // A QPointer turns null when its object is deleted, which is what the last check needs; a plain
  // pointer would not show it.
  QPointer<HuxSurfaceProcessor> first = d->tagDialog();
  ASSERT_EQ(first->listedIds(), QVector<int>{m_ids[0]});

  m_choice = QStringLiteral("OTHER");
  d->surfaceDatasetBrowserClicked();
  d->moviePlay(); // loads OTHER
  d->moviePlay();
  d->movieStepForward();
  d->tagCurrentSurface();
  ASSERT_NE(d->tagDialog(), nullptr);
  EXPECT_EQ(d->tagDialog()->dataset(), QStringLiteral("OTHER"));
  auto* model = qobject_cast<QStandardItemModel*>(d->tagDialog()->findChild<QTreeView*>()->model());
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->item(0)->text(), QStringLiteral("deep"));
  // deleteLater() takes effect when the deferred delete event is delivered, and no event loop runs
  // here, so the event is sent by hand before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

TEST_F(SurfaceScan, SpeedHalvesAndDoublesTheIntervalWithinItsBounds)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  QSpinBox* interval = d->findChildren<QSpinBox*>()[1];
  struct Case {
    int from;
    bool faster;
    int to;
  };
  // Halving works in whole numbers, so 15 gives 7, and 1 stays at 1 instead of falling to 0.
  // Doubling 6000 would give 12000 and is held at 10000.
  for (const Case& c : {Case{1, true, 1}, Case{15, true, 7}, Case{10, false, 20}, Case{6000, false, 10000}}) {
    interval->setValue(c.from);
    if (c.faster)
      d->movieSpeedUp();
    else
      d->movieSlowDown();
    EXPECT_EQ(interval->value(), c.to) << c.from;
  }
}

TEST_F(SurfaceScan, SeismicBrowserSetsTheTimeRangeOrRefusesOtherObjects)
{
  HuxSurfMovieDlg d;
  d.setDialogHooks(hooks());
  auto* start = d.findChildren<QSpinBox*>()[2];
  auto* end = d.findChildren<QSpinBox*>()[3];
  auto* seismic = d.findChildren<QLineEdit*>()[0];
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), QStringLiteral("Horizons"));
  struct Case {
    const char* name;
    DBaseRef<DBaseObject> ref;
    bool valid;
    QString message, text;
    int low, high;
  };
  const QString refused = QStringLiteral("You did not select a seismic dataset\nSelection cancelled");
  // The cube's samples run from 100 ms by 4 ms, 60 of them.
  const Case cases[] = {
      {"cancelled", DBaseRef<DBaseObject>(m_cube), false, QString(), QString(), 0, 100000},
      {"a folder", folder, true, refused, QString(), 0, 100000},
      {"the cube", DBaseRef<DBaseObject>(m_cube), true, QString(), QStringLiteral("survey : /cube"), 100, 336},
      {"a folder after the cube", folder, true, refused, QStringLiteral("survey : /cube"), 100, 336},
  };
  // The cases share one dialog and their order matters: the last one checks that a refused folder
  // leaves the cube chosen before it in place. The cancelled case names the cube as well, so the
  // valid flag alone has to stop it. The cube's last sample lies at 100 + 59 * 4 = 336, which
  // becomes the end time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages.clear();
    m_host = c.ref;
    m_hostValid = c.valid;
    d.seismicDatasetBrowserClicked();
    EXPECT_EQ(m_browsed.last(), QStringLiteral("Select seismic dataset"));
    EXPECT_EQ(m_filter, HuxDialogHooks::Seismics);
    EXPECT_EQ(m_messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(seismic->text(), c.text);
    EXPECT_EQ(start->minimum(), c.low);
    EXPECT_EQ(start->value(), c.low);
    EXPECT_EQ(end->maximum(), c.high);
    EXPECT_EQ(end->value(), c.high);
  }
  // The time slider follows the cube's range too, and keeps it after the refused folder.
  EXPECT_EQ(d.findChild<QSlider*>()->maximum(), 336);
}

TEST(SurfaceScanAlone, BrowsingWithoutAProjectSaysSo)
{
  // This test uses no project fixture. A project left open by another test would send the click on
  // to the browser, so the test stops here in that case.
  ASSERT_TRUE(Projects::empty());
  HuxSurfMovieDlg d;
  QStringList messages;
  HuxDialogHooks h;
  // The text is appended first, then the comma yields 0 as the hook's answer.
  h.message = [&](const HuxMessage& m) { return messages << m.text, 0; };
  // The return type is written out because the compiler cannot deduce one from an empty pair of
  // braces.
  h.browseHost = [](HuxDialogHooks::BrowseFilter, const QString&) -> HuxHostChoice {
    ADD_FAILURE() << "no browser without a project";
    return {};
  };
  d.setDialogHooks(h);
  d.seismicDatasetBrowserClicked();
  EXPECT_EQ(messages, QStringList{QStringLiteral("No projects loaded")});
}

TEST_F(SurfaceScan, ChangedInputsAskBeforeReloadingAndStartAfterEndLoadsNothing)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  d->moviePlay();
  waitWhilePlaying(*d);
  ASSERT_EQ(d->loadedCount(), 4);
  EXPECT_TRUE(m_messages.isEmpty());
  // Every second surface now: the scan says it reloads.
  d->findChildren<QSpinBox*>()[4]->setValue(2);
  m_answers = {0};
  d->moviePlay();
  ASSERT_EQ(m_titles, QStringList{QStringLiteral("Stop Current Movie")});
  EXPECT_EQ(m_messages, QStringList{QStringLiteral("Input dataset has been changed, surface movie has to be reloaded.")});
  // Two of the four surfaces are loaded at a step of 2, while the status line gives the number
  // found in the window.
  EXPECT_EQ(d->loadedCount(), 2);
  EXPECT_EQ(d->statusBar()->currentMessage(), QStringLiteral("4 Surfs Loaded"));
  waitWhilePlaying(*d);

  m_messages.clear();
  // Both values lie within the cube's 100 to 336, so what is refused is their order and not a
  // value out of range.
  d->findChildren<QSpinBox*>()[2]->setValue(300);
  d->findChildren<QSpinBox*>()[3]->setValue(200);
  d->moviePlay();
  EXPECT_FALSE(d->isPlaying());
  EXPECT_EQ(d->loadedCount(), 0);
  EXPECT_EQ(m_messages.size(), 2); // the reload question, then the refused times
}

TEST_F(SurfaceScan, ACancelledLoadDoesNotPlayAndTheNextPlayLoadsAgain)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  // The timer is set before Play and fires when the load handles events, so the cancel arrives
  // while surfaces are still being read. Without a progress dialog nothing is cancelled and the
  // checks below fail.
  QTimer::singleShot(0, d.get(), [&] {
    if (auto* progress = d->findChild<QProgressDialog*>()) {
      EXPECT_EQ(progress->labelText(), QStringLiteral("Surface Loading"));
      progress->cancel();
    }
  });
  d->moviePlay();
  EXPECT_FALSE(d->isPlaying());
  EXPECT_LT(d->loadedCount(), 4);
  EXPECT_TRUE(d->statusBar()->currentMessage().startsWith(QStringLiteral("Loading cancelled")));
  // The few surfaces read before the cancel must not pass for a loaded scan: this Play reads all
  // four.
  d->moviePlay();
  EXPECT_TRUE(d->isPlaying());
  EXPECT_EQ(d->loadedCount(), 4);
}

// The colours of the current surface: the chooser's colour, the host's
// cycling colours, or an attribute through the chosen colour table.
TEST_F(SurfaceScan, DisplayTypesColourTheSurfaceAsChosen)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  auto* type = d->findChildren<QComboBox*>()[1];
  auto* attribute = d->findChildren<QComboBox*>()[2];
  auto* tables = d->findChildren<QComboBox*>()[3];
  // The combo box has to use the shared colour table model, because the table expected below is
  // looked up there by name.
  ASSERT_EQ(tables->model(), ColorTableModel::instance());
  EXPECT_EQ(tables->currentText(), QStringLiteral("Default"));
  EXPECT_EQ(type->currentText(), QStringLiteral("Map"));
  EXPECT_EQ((QStringList{attribute->itemText(0), attribute->itemText(1)}), (QStringList{"TIME", "AMP"}));
  d->findChildren<QSpinBox*>()[1]->setValue(10000);
  d->moviePlay();
  d->moviePlay(); // paused before the first step
  ASSERT_FALSE(d->isPlaying());
  d->findChildren<ColorPaletteWidget*>()[0]->set_color(QColor(255, 0, 0));
  struct Case {
    const char* type;
    const char* attribute;
    const char* table;
    bool byTable;
  };
  // Each case sets its controls and then steps on by one surface, so the four cases use up the
  // four surfaces loaded. A fifth case would have no new surface to step to.
  for (const Case& c : {Case{"Monochrome", "AMP", "Default", false}, Case{"Map", "AMP", "Grey", true},
                        Case{"Map", "TIME", "Default", true}, Case{"Cyclic", "AMP", "Grey", false}}) {
    SCOPED_TRACE(std::string(c.type) + " " + c.attribute);
    type->setCurrentText(QString::fromLatin1(c.type));
    attribute->setCurrentText(QString::fromLatin1(c.attribute));
    tables->setCurrentText(QString::fromLatin1(c.table));
    d->movieStepForward();
    ASSERT_GE(d->displayQueue()->size(), 1);
    vtkPropCollection* props = d->displayQueue()->entries().last()->props();
    props->InitTraversal();
    auto* actor = vtkActor::SafeDownCast(props->GetNextProp());
    ASSERT_NE(actor, nullptr);
    vtkMapper* mapper = actor->GetMapper();
    if (c.byTable) {
      // Scalars have to be on, and the mapper has to hold the chosen table's own VTK object; an
      // equal copy would fail the comparison.
      EXPECT_TRUE(mapper->GetScalarVisibility());
      EXPECT_EQ(mapper->GetLookupTable(),
                ColorTableModel::instance()->cTable(ColorTableModel::instance()->indexOf(c.table))->getVtkTable());
    } else {
      EXPECT_FALSE(mapper->GetScalarVisibility());
      double rgb[3];
      actor->GetProperty()->GetColor(rgb);
      // For "Cyclic" the colour itself is left unchecked, since the host supplies it; it is enough
      // that the scalars are off.
      if (std::string(c.type) == "Monochrome") {
        EXPECT_EQ(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]), QColor(255, 0, 0));
      }
    }
    // The surface lies at its own times, not in a flat plane.
    double bounds[6];
    // Entries 4 and 5 are the lowest and highest z. The first surface, for example, has to start
    // at 110 and reach above it.
    mapper->GetInput()->GetBounds(bounds);
    const HuxScanSurface& current = d->loadedSurfaces()[d->currentIndex()];
    EXPECT_NEAR(bounds[4], current.startTime, 1e-3);
    EXPECT_GT(bounds[5], bounds[4]);
  }
}

// Adds the host's interpreter to the scan fixture, one for the whole suite, while the cube and the
// view are still set up for each test.
class SurfaceScanOnHost : public SurfaceScan {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_surface_processor"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;
};
std::unique_ptr<HostInterp> SurfaceScanOnHost::s_interp;

TEST_F(SurfaceScanOnHost, ContoursAndTheBoundaryFollowTheCurrentSurface)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  auto* contours = d->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
  // The contour group is recognised by being checkable. If no group is, the first guess stays and
  // the assertion below stops the test.
  for (QGroupBox* g : d->findChildren<QGroupBox*>())
    if (g->isCheckable())
      contours = g;
  ASSERT_TRUE(contours && contours->isCheckable() && !contours->isChecked());
  QComboBox* contourType = nullptr;
  // The type box is recognised by its first entry, so its position among the group's combo boxes
  // does not matter.
  for (QComboBox* c : contours->findChildren<QComboBox*>())
    if (c->itemText(0) == QStringLiteral("Normal"))
      contourType = c;
  ASSERT_NE(contourType, nullptr);
  QSpinBox* width = contours->findChildren<QSpinBox*>().last();
  width->setValue(3);
  d->findChildren<QSpinBox*>()[1]->setValue(10000);
  d->moviePlay();
  d->moviePlay();
  QToolButton* highlight = nullptr;
  for (QToolButton* b : d->findChildren<QToolButton*>())
    if (b->toolTip() == QStringLiteral("Highlight boundary"))
      highlight = b;
  ASSERT_TRUE(highlight && highlight->isEnabled());
  // Switched on before the first step, so the boundary has to be drawn by the steps and follow
  // from the first surface to the second.
  highlight->setChecked(true);
  d->movieStepForward();
  d->movieStepForward();
  ASSERT_EQ(d->currentIndex(), 1);
  ASSERT_TRUE(d->boundaryDisplay());
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
  const HuxScanSurface& current = d->loadedSurfaces()[1];
  double range[2];
  current.grid->GetPointData()->GetArray("TIME")->GetRange(range);
  for (int typeIndex : {0, 1}) {
    SCOPED_TRACE(typeIndex);
    contourType->setCurrentIndex(typeIndex);
    // setChecked() emits nothing when the state stays the same. The group is still checked after
    // the first round, so it has to be cleared for the second type to be drawn by the check below.
    if (contours->isChecked())
      contours->setChecked(false);
    const int queued = d->displayQueue()->size();
    contours->setChecked(true); // shows the current surface again, with its contours
    // Showing the current surface again replaces its display, so the queue does not grow.
    EXPECT_EQ(d->displayQueue()->size(), queued);
    ASSERT_TRUE(d->contourDisplay());
    vtkPropCollection* props = d->contourDisplay()->props();
    props->InitTraversal();
    auto* actor = vtkActor::SafeDownCast(props->GetNextProp());
    ASSERT_NE(actor, nullptr);
    EXPECT_FLOAT_EQ(actor->GetProperty()->GetLineWidth(), 3.0f);
    double rgb[3];
    actor->GetProperty()->GetColor(rgb);
    EXPECT_EQ(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]), QColor(Qt::black));
    // The lines lie on the surface's times.
    auto* lines = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    ASSERT_TRUE(lines && lines->GetNumberOfLines() > 0);
    double bounds[6];
    // The current surface is the first "middle", with times from 160 to 180. Contours left in a
    // flat plane at zero would fall outside that range.
    lines->GetBounds(bounds);
    EXPECT_GE(bounds[4], range[0] - 1e-3);
    EXPECT_LE(bounds[5], range[1] + 1e-3);
  }
  contours->setChecked(false);
  EXPECT_FALSE(d->contourDisplay());
  // Reset has to remove the boundary even though its button is still checked.
  d->movieReset();
  EXPECT_FALSE(d->boundaryDisplay());
}

TEST_F(SurfaceScan, TheNKeyAndTheCursorStepTheMapAttributeOnlyWhilePausedWithN)
{
  // A window that is never drawn, for its interactor's key code.
  auto window = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
  window->SetReadyForRendering(false);
  auto interactor = vtkSmartPointer<vtkRenderWindowInteractor>::New();
  window->SetInteractor(interactor);
  // Puts the active view's renderer into this window, which gives the view an interactor whose key
  // code the test can set.
  window->AddRenderer(renderer);
  auto d = scan(QStringLiteral("Top to Bottom"));
  auto* type = d->findChildren<QComboBox*>()[1];
  auto* attribute = d->findChildren<QComboBox*>()[2];
  d->findChildren<QSpinBox*>()[1]->setValue(10000);
  ASSERT_EQ(attribute->currentText(), QStringLiteral("TIME"));
  d->moviePlay();
  // Playing: the cursor is not listened to.
  interactor->SetKeyCode('n');
  KvCursor::instance().point(0, 0, 0);
  EXPECT_EQ(attribute->currentText(), QStringLiteral("TIME"));
  d->moviePlay(); // paused
  d->movieStepForward();
  // The dataset's attributes follow "TIME": /AMP/TIME/ABSAMP, so TIME is there twice.
  ASSERT_EQ(attribute->count(), 4);
  struct Case {
    const char* name;
    char key;
    const char* type;
    bool viaDialog;
    int after;
  };
  // The index goes 0, 1, 2, stays at 2 for "Monochrome", then 3, and wraps to 0. It is compared by
  // index because TIME stands at both 0 and 2. The dialog case first sets the key code to 'x', so
  // the 'n' read back afterwards has to come from the key press.
  for (const Case& c : {Case{"y at the cursor", 'y', "Map", false, 0}, Case{"n at the cursor", 'n', "Map", false, 1},
                        Case{"n again", 'n', "Map", false, 2}, Case{"n on a monochrome scan", 'n', "Monochrome", false, 2},
                        Case{"N in the dialog", 'x', "Map", true, 3}, Case{"n wraps to the first", 'n', "Map", false, 0}}) {
    SCOPED_TRACE(c.name);
    type->setCurrentText(QString::fromLatin1(c.type));
    interactor->SetKeyCode(c.key);
    const int queued = d->displayQueue()->size();
    if (c.viaDialog) {
      QTest::keyClick(d.get(), Qt::Key_N);
      EXPECT_EQ(interactor->GetKeyCode(), 'n');
    } else {
      KvCursor::instance().point(1, 2, 3);
    }
    EXPECT_EQ(attribute->currentIndex(), c.after);
    EXPECT_EQ(d->displayQueue()->size(), queued); // the newest display replaced, not added
  }
  // Stopped: the cursor is no longer listened to.
  d->movieStop();
  // With 'n' set, a cursor still listened to would move the attribute from 0 to 1.
  interactor->SetKeyCode('n');
  KvCursor::instance().point(0, 0, 0);
  EXPECT_EQ(attribute->currentIndex(), 0);
  // The renderer belongs to the fixture and is still needed when the view is taken down, so it is
  // taken out before this local window goes.
  window->RemoveRenderer(renderer);
}

TEST_F(SurfaceScan, TheHiddenProcessButtonOpensANewDialogAndTheWindowCloseIsRefused)
{
  auto d = scan(QStringLiteral("Top to Bottom"));
  d->show();
  // Found by its object name, so the spelling here has to match the one in the dialog.
  auto* process = d->findChild<QToolButton*>(QStringLiteral("processTagedSurfaces"));
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(process->isVisible());
  // click() works on a hidden button as long as it is enabled, which lets the test reach this one.
  process->click(); // nothing tagged: nothing opens
  EXPECT_EQ(d->processDialog(), nullptr);
  d->findChildren<QSpinBox*>()[1]->setValue(10000);
  d->moviePlay();
  d->moviePlay();
  d->movieStepForward();
  d->tagCurrentSurface();
  d->movieStepForward();
  d->tagCurrentSurface();
  process->click();
  ASSERT_NE(d->processDialog(), nullptr);
  // The button has to open a second dialog with the same tagged ids, not bring up the one that
  // collects the tags.
  EXPECT_NE(d->processDialog(), d->tagDialog());
  EXPECT_TRUE(d->processDialog()->isVisible());
  EXPECT_EQ(d->processDialog()->listedIds(), (QVector<int>{m_ids[0], m_ids[1]}));

  m_messages.clear();
  // close() returns false when the window ignores the close event, so the dialog stays up and says
  // why. The "Close" button below has to get past that refusal.
  EXPECT_FALSE(d->close());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(m_messages, QStringList{QStringLiteral("Please click on the close button to exit this dialog")});
  button(*d, QStringLiteral("Close"))->click();
  EXPECT_FALSE(d->isVisible());
}

} // namespace
