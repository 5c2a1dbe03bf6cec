// The interpretation window on a rotated cube with unequal line steps:
// surfaces picked with the host's cursor in the 3D view or sent from the
// dataset table, cut, merged and removed as edits, each undone and redone
// byte for byte; sessions saved and opened again; the exports read back.
#include "AnsweringMessages.h"
#include "ChooseInBrowser.h"
#include "IrapBinaryReader.h"
#include "ProjectFixture.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "GridExportDlg.h"
#include "HostInterp.h"
#include "HuxDatabase.h"
#include "HuxIntSessionSelector.h"
#include "HuxInterpretationCenter.h"
#include "HuxSurfaceElement.h"
#include "HuxSurfaceElementGroup.h"
#include "HuxSurfaceModel.h"
#include "HuxSurfacePool.h"
#include "HuxSurfaceView.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "Kv3DView.h"
#include "KvActorHandling.h"
#include "KvCursor.h"
#include "KvPointDigitizer.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "StaticWrapper.h"
#include "Plot2D.h"
#include "Plot2DGridEditor.h"
#include "Plot2DItemGrid.h"
#include "Plot2DView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkStructuredPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkCommand.h>
#include <vtkActor.h>
#include <vtkPolyDataMapper.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

using namespace Kalvor;

// QStrings in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Cube lines 10..30 by 2, 200..240 by 4, rotated by 20 degrees.
SeismicVolumeData rotatedVolume()
{
  // The bounds and steps give 11 inlines (10, 12 .. 30) and 11 crosslines (200, 204 .. 240). The
  // test surfaces lie on these lines, and the expected point counts are products of such runs.
  SeismicVolumeData v = namedSamplesVolume(10, 30, 2, 200, 240, 4, 60);
  const double a = 20.0 * M_PI / 180.0;
  // Both factors count per line number, not per cube step: neighbouring inlines of the cube lie 2
  // x 12.5 = 25 m apart and neighbouring crosslines 4 x 6.25 = 25 m.
  const double ix = 12.5, cy = 6.25; // metres per line number
  // Column 0 is the world step of one inline number, column 1 that of one crossline number, and
  // column 2 the shift. The minus sign in the X part of the crossline step keeps the two axes
  // perpendicular: the products of their X and Y parts cancel.
  v.transX[0] = ix * std::cos(a);
  v.transX[1] = -cy * std::sin(a);
  v.transY[0] = ix * std::sin(a);
  v.transY[1] = cy * std::cos(a);
  v.transX[2] = 1000.0;
  v.transY[2] = 5000.0;
  return v;
}

// The same lines at a world origin, turned by the angle; mirrored: the
// crossline axis points the other way.
SeismicVolumeData surveyVolume(double degrees, bool mirrored)
{
  // The lines come from rotatedVolume, but its six transform entries are overwritten below, so
  // nothing of its 20 degrees or its origin remains.
  SeismicVolumeData v = rotatedVolume();
  // The factor m flips both parts of the crossline step. At 60 degrees that step is (-5.41, 3.125)
  // m per line number, and mirrored (5.41, -3.125). The determinant of the transform changes from
  // 78.125 to -78.125, so the survey has the opposite handedness, which no rotation can produce.
  const double a = degrees * M_PI / 180.0, m = mirrored ? -1.0 : 1.0;
  const double ix = 12.5, cy = 6.25;
  v.transX[0] = ix * std::cos(a);
  v.transX[1] = -m * cy * std::sin(a);
  v.transY[0] = ix * std::sin(a);
  v.transY[1] = m * cy * std::cos(a);
  // At a northing near 6.7 million a single precision number resolves only half a metre. A
  // coordinate that went through one on its way into a session and back would therefore no longer
  // match in the bitwise comparison.
  v.transX[2] = 419680.46;
  v.transY[2] = 6722924.21;
  return v;
}

// Points on inlines il0..il1 and crosslines xl0..xl1 (cube steps), time t(il, xl).
HuxSurface surface(const std::string& name, int il0, int il1, int xl0, int xl1,
                   const std::function<double(int, int)>& t)
{
  // The steps stored in the surface must equal the increments of the loops below, and both must
  // equal the cube's steps and the DELTA values that makeSurvey writes for the table.
  HuxSurface s;
  s.setName(name);
  s.deltaInline = 2;
  s.deltaCrossline = 4;
  HuxPointList points;
  // Both upper bounds are included and crosslines run fastest: 10..22 by 200..240 gives 7 x 11 =
  // 77 points. The lower bounds have to be lines of the cube, since the loops step on from them
  // without any rounding.
  for (int il = il0; il <= il1; il += 2)
    for (int xl = xl0; xl <= xl1; xl += 4)
      points.append(HuxPoint(il, xl, t(il, xl), 1.0f));
  s.setPoints(points);
  return s;
}

// Everything of a grid that an edit may change.
QByteArray gridBytes(const Plot2DItemGrid* grid)
{
  QByteArray bytes;
  {
    // The stream lives in a block of its own, so it is gone before the array it writes into is
    // returned.
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << grid->name() << grid->isVisible() << grid->displayType() << grid->color().name() << grid->attributeName();
    vtkSmartPointer<vtkStructuredPoints> points = grid->grid()->getVtkStructuredPoints();
    int dims[3];
    points->GetDimensions(dims);
    double origin[3], spacing[3];
    points->GetOrigin(origin);
    points->GetSpacing(spacing);
    // Only the first two components of the dimensions, origin and spacing are written. The third
    // ones are not compared by any test that goes through these bytes.
    s << dims[0] << dims[1] << origin[0] << origin[1] << spacing[0] << spacing[1];
    vtkPointData* data = points->GetPointData();
    for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
      vtkDataArray* a = data->GetArray(i);
      s << QByteArray(a->GetName() ? a->GetName() : "");
      // GetNumberOfValues counts tuples times components, so multiplied by the size of the type it
      // covers the whole array. Raw bytes are stricter than a numeric comparison: 0 and -0 differ,
      // while a NaN equals another NaN with the same bits.
      s.writeRawData(static_cast<const char*>(a->GetVoidPointer(0)),
                     int(a->GetNumberOfValues() * a->GetDataTypeSize()));
    }
    // The surface record is written beside the grid because the two are separate data that edits
    // must keep in step. Their names may differ: the grid A sent from the table still has a record
    // named surfaceA.
    const HuxSurface surface = grid->surface();
    s << QString::fromStdString(surface.name());
    for (const HuxPoint& p : surface.points())
      s << p;
    s << surface.snapMode << surface.deltaInline << surface.deltaCrossline;
  }
  return bytes;
}

// A grid in words: what gridBytes holds, short of the values.
QString describe(const Plot2DItemGrid* grid)
{
  vtkSmartPointer<vtkStructuredPoints> points = grid->grid()->getVtkStructuredPoints();
  QStringList parts{grid->name(), QString::number(grid->isVisible()), QString::number(grid->displayType()),
                    grid->color().name(), grid->attributeName()};
  // These three pointers lead into the VTK object, so the smart pointer above has to stay alive
  // while they are read.
  const int* dims = points->GetDimensions();
  const double* o = points->GetOrigin();
  const double* d = points->GetSpacing();
  // Seventeen significant digits tell any two doubles apart, so even an origin that moved by its
  // last bit shows up in the failure message.
  parts << QStringLiteral("%1x%2 origin %3 %4 spacing %5 %6")
               .arg(dims[0])
               .arg(dims[1])
               .arg(o[0], 0, 'g', 17)
               .arg(o[1], 0, 'g', 17)
               .arg(d[0], 0, 'g', 17)
               .arg(d[1], 0, 'g', 17);
  vtkPointData* data = points->GetPointData();
  for (int i = 0; i < data->GetNumberOfArrays(); ++i)
    parts << QStringLiteral("%1:%2").arg(data->GetArray(i)->GetName()).arg(data->GetArray(i)->GetNumberOfValues());
  const HuxSurface s = grid->surface();
  parts << QString::fromStdString(s.name())
        << QStringLiteral("%1 points, snap %2, steps %3 %4")
               .arg(s.pointCount())
               .arg(s.snapMode)
               .arg(s.deltaInline)
               .arg(s.deltaCrossline);
  return parts.join(QStringLiteral(" | "));
}

// The map's grids, by content (undo attaches grids again at the end of the
// map's list).
QList<QByteArray> mapBytes(const HuxInterpretationCenter& w)
{
  QList<QByteArray> out;
  for (Plot2DItemGrid* grid : w.mapGrids())
    out << gridBytes(grid);
  // Sorting drops the order but not the count: two grids with identical bytes still give two
  // elements, so a grid lost or doubled by undo is noticed.
  std::sort(out.begin(), out.end());
  return out;
}

// The pool as shown, one line per entry: depth, group or entry, name, and
// the content of the grid it holds ("on map" or "off map"), so that two
// grids of one name are told apart.
QStringList poolTree(const HuxInterpretationCenter& w)
{
  QStringList lines;
  // The map's grids are fetched once before the walk, so each pool entry is marked against the
  // same list.
  const QList<Plot2DItemGrid*> onMap = w.mapGrids();
  // The walk calls itself, which a lambda held in auto could not do by name; hence the
  // std::function captured by reference.
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
    for (int r = 0; r < w.poolModel()->rowCount(parent); ++r) {
      const QModelIndex index = w.poolModel()->index(r, 0, parent);
      const HuxSurfaceElement* e = HuxSurfaceModel::elementOf(index);
      QString line = QString(depth * 2, ' ') + (e->asGroup() ? "group " : "entry ") + e->name();
      // The SHA-1 of gridBytes keeps a line short while still changing with any byte of the grid,
      // including its visibility and display type. An element without a grid is marked "no grid"
      // unless it is a group, which is a plain line such as "group Group".
      if (auto* g = dynamic_cast<Plot2DItemGrid*>(e->item()))
        line += QStringLiteral(" = %1 %2")
                    .arg(QString::fromLatin1(QCryptographicHash::hash(gridBytes(g), QCryptographicHash::Sha1).toHex()),
                         onMap.contains(g) ? QStringLiteral("on map") : QStringLiteral("off map"));
      else if (!e->asGroup())
        line += QStringLiteral(" = no grid");
      lines << line;
      // Children follow directly after their parent with two more spaces, so both nesting and
      // order take part in a comparison of two trees.
      walk(index, depth + 1);
    }
  };
  walk(QModelIndex(), 0);
  return lines;
}

// Flat and sorted names as the model displays them: repeated names stay in the list, but nesting
// and order are lost. Tests that care about the place or the content of an entry compare poolTree
// instead.
QStringList poolNames(const HuxInterpretationCenter& w)
{
  QStringList names;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < w.poolModel()->rowCount(parent); ++r) {
      const QModelIndex index = w.poolModel()->index(r, 0, parent);
      names << index.data().toString();
      walk(index);
    }
  };
  walk(QModelIndex());
  names.sort();
  return names;
}

// Calling by name through the meta-object also reaches slots that are not public, and runs them at
// once because the object lives in the same thread, so results can be checked on the next line.
// The slot must exist and take no arguments. A failed assertion here leaves only this helper: the
// failure is recorded, but the calling test continues.
void invoke(QObject* object, const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(object, slot)); }

// A test sets the members that the dialog hooks read, calls a slot of the window, and then
// inspects the window, the database or m_messages. The cube, the surfaces and the answers belong
// to the single test, whereas the host is shared by the whole suite.
class InterpretationWindow : public ProjectFixture {
public:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_interpretation_window"); }
  // Resetting here ends the host when the suite is done, instead of leaving it to the destruction
  // of statics at program exit.
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;

  void SetUp() override
  {
    // The base class goes first, because makeSurvey creates its cube under the project's root.
    ProjectFixture::SetUp();
    makeSurvey(QStringLiteral("cube"), rotatedVolume());
  }

  // A cube of that name becomes the window's, with the surface dataset SURF.
  void makeSurvey(const QString& name, const SeismicVolumeData& volume)
  {
    // Windows, polygons and databases in this fixture are made from m_cube when they are needed. A
    // second call therefore switches the rest of a test to the new cube, which the test over
    // several surveys uses.
    m_cube = DBaseSeismicCube::createFromVolume(project().root(), name, volume);
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    // The table has to exist before parameters can be set on it. DELTA_INLINE and DELTA_CROSSLINE
    // repeat the steps 2 and 4 that surface() gives its points.
    db.createSurfaceTable(QStringLiteral("SURF"));
    db.setParameters(QStringLiteral("SURF"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=4;"));
    // A and B overlap on inlines 18..22; C stands apart; a second row named A.
    m_surfaces = {surface("surfaceA", 10, 22, 200, 240, [](int il, int xl) { return 120.0 + il + 0.1 * xl; }),
                  surface("surfaceB", 18, 30, 200, 232, [](int il, int) { return 160.0 + 2.0 * il; }),
                  surface("surfaceC", 26, 30, 236, 240, [](int, int) { return 300.0; })};
    // The surfaces are saved in the order of the vector, so row 0 of the table is surfaceA and row
    // 1 surfaceB. Tests that click or select rows by number rely on that.
    for (HuxSurface& s : m_surfaces)
      db.saveSurface(QStringLiteral("SURF"), s, s.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
  }

  HuxDialogHooks hooks()
  {
    HuxDialogHooks h;
    // The fixture's own lists are passed in, so answers set after the window was made still reach
    // its questions, and the texts of the messages arrive in m_messages.
    h.message = answeringMessages(m_messages, nullptr, m_answers, 0);
    // The text question is always accepted, with whatever m_text holds at that moment. A test
    // therefore sets m_text before it calls a slot that asks for a name.
    h.askText = [this](const QString&, const QString&, QString& answer) {
      answer = m_text;
      return true;
    };
    return h;
  }

  std::unique_ptr<HuxInterpretationCenter> window(const QString& session = QStringLiteral("S1"))
  {
    // The hooks are installed before the dataset and the session, so a message raised while a
    // session opens is answered by the test and cannot block it with a dialog. The dataset comes
    // before openSession because a session lives in tables of that cube's database.
    auto w = std::make_unique<HuxInterpretationCenter>();
    w->setDialogHooks(hooks());
    HuxInterpretationCenter::WindowHooks files;
    // The choosers read the members when they are called, so a test may set the folder or the PDF
    // name after the window has been made.
    files.chooseFolder = [this](QWidget*) { return m_folder; };
    files.choosePdfFile = [this](QWidget*) { return m_pdf; };
    w->setWindowHooks(files);
    w->setSeismicDataset(m_cube);
    w->openSession(session);
    return w;
  }

  // Selects the table rows of these names and sends them to the pool.
  void sendRows(HuxInterpretationCenter& w, const QStringList& names)
  {
    QTableView* table = w.attributeTable()->tableView();
    // Rows are added to the selection one by one below, so anything selected earlier has to go
    // first or it would be sent as well.
    table->clearSelection();
    QAbstractItemModel* model = table->model();
    // Each row with a matching name in column 1 is taken, so two rows named surfaceA are both
    // sent. A name that is not in the table selects nothing and raises no error here.
    for (int r = 0; r < model->rowCount(); ++r)
      if (names.contains(model->index(r, 1).data().toString()))
        table->selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    invoke(&w, "sendSelectedGridsIntoSelectionPool");
  }

  // Gives the first grid of that name in the map's order, or null. With repeated names the choice
  // is arbitrary, and gridsNamed is the one to use. Edits put a new grid in place of the old one,
  // so tests look a grid up again after an edit.
  Plot2DItemGrid* grid(HuxInterpretationCenter& w, const QString& name)
  {
    for (Plot2DItemGrid* g : w.mapGrids())
      if (g->name() == name)
        return g;
    return nullptr;
  }

  void selectOnMap(HuxInterpretationCenter& w, const QStringList& names)
  {
    // Only the map's selection is replaced; the selection in the pool stays. Names without a grid
    // are skipped silently, and an empty list just clears the selection.
    w.map()->scene()->clearSelection();
    for (const QString& name : names)
      if (Plot2DItemGrid* g = grid(w, name))
        g->setSelected(true);
  }

  void selectInPool(HuxInterpretationCenter& w, const QString& name)
  {
    const QModelIndex index = w.poolModel()->indexOfName(name);
    // ClearAndSelect leaves this entry as the single selected one. The entry is found by name, so
    // where names repeat selectEntryOf has to be used.
    w.poolView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // A and B at the top of the pool, then C inside a new group after them.
  void sendABThenCInAGroup(HuxInterpretationCenter& w)
  {
    sendRows(w, {"surfaceA", "surfaceB"});
    // What is selected in the pool decides where new entries go. It is cleared here so that the
    // group lands at the top level, and the group is then selected so that C lands inside it.
    w.poolView()->clearSelection();
    invoke(&w, "addNewGroup");
    selectInPool(w, "Group");
    sendRows(w, {"surfaceC"});
  }

  // Removes the pool entry of that name as the user does, answering Yes.
  void removeInPool(HuxInterpretationCenter& w, const QString& name)
  {
    selectInPool(w, name);
    // Assigning the list also throws away answers left over from an earlier step, so the question
    // of this removal is certain to get Yes.
    m_answers = {0};
    invoke(&w, "removeElements");
  }

  // Selects the pool entry that holds this grid.
  void selectEntryOf(HuxInterpretationCenter& w, const Plot2DItemGrid* g)
  {
    QModelIndex found;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < w.poolModel()->rowCount(parent); ++r) {
        const QModelIndex index = w.poolModel()->index(r, 0, parent);
        // Entries are matched by the grid's address and not by name, which is what makes this
        // helper work when two entries are both called A.
        if (HuxSurfaceModel::elementOf(index)->item() == g)
          found = index;
        walk(index);
      }
    };
    walk(QModelIndex());
    // As in invoke, a failure here ends the helper but not the test that called it.
    ASSERT_TRUE(found.isValid());
    w.poolView()->selectionModel()->select(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // A second row named surfaceA, later in the table, with times of its own.
  void addSecondRowA()
  {
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    // 9 inlines by 6 crosslines give 54 points against 77 in the first surfaceA. The times differ
    // too: at inline 14, crossline 220 this one has 90 + 42 - 11 = 121, the first 120 + 14 + 22 =
    // 156. The two grids can be told apart by count and by content.
    HuxSurface second = surface("surfaceA", 14, 30, 220, 240, [](int il, int xl) { return 90.0 + 3.0 * il - 0.05 * xl; });
    db.saveSurface(QStringLiteral("SURF"), second, second.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
  }

  // The order is the map's own, which undo can change, so callers tell the grids apart by their
  // point counts and not by their position.
  QList<Plot2DItemGrid*> gridsNamed(HuxInterpretationCenter& w, const QString& name)
  {
    QList<Plot2DItemGrid*> out;
    for (Plot2DItemGrid* g : w.mapGrids())
      if (g->name() == name)
        out << g;
    return out;
  }

  // World polygon around inlines il0..il1 across all crosslines of the cube.
  QPolygonF linesPolygon(int il0, int il1)
  {
    // Binding the reference to a member of the temporary keeps the whole temporary alive until the
    // end of the function.
    const HuxCubeGeometry& g = HuxSeismicObject(m_cube).geometry;
    auto at = [&](double il, double xl) { return QPointF(g.worldX(il, xl), g.worldY(il, xl)); };
    // The edges lie half a cube step outside the named inlines: for 10..14 they are at 9 and 15,
    // so 10, 12 and 14 are inside and 16 is clearly outside. Crosslines 190 and 250 lie beyond the
    // cube's 200..240. The corners go round in order, so the outline does not cross itself.
    return QPolygonF({at(il0 - 1, 190), at(il1 + 1, 190), at(il1 + 1, 250), at(il0 - 1, 250)});
  }

  DBaseRef<DBaseSeismicCube> m_cube;
  // In table order: A with 77 points, B with 7 x 9 = 63 and C with 3 x 2 = 6. The numbers expected
  // throughout the tests are built from these.
  std::vector<HuxSurface> m_surfaces;
  // Grows over the whole test, including messages from setting up a case, so tests clear it before
  // they count.
  QStringList m_messages;
  // Taken from the front, one per question. What a number means depends on the question: 2 deletes
  // the conflicting points in a merge but cancels an export.
  std::deque<int> m_answers;
  QString m_text = QStringLiteral("poly1");
  QString m_folder;
  QString m_pdf;
};
std::unique_ptr<HostInterp> InterpretationWindow::s_interp;

} // namespace

TEST_F(InterpretationWindow, ANewSessionCreatesItsTablesAndTheTableRowsGoIntoThePool)
{
  auto w = window();
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  // A session consists of two tables, one under its own name and one for its polygons, and both
  // must be there as soon as the window has opened it.
  EXPECT_TRUE(db.hasTable("S1"));
  EXPECT_TRUE(db.hasTable("S1_polygon"));
  // The single entry stands for no polygon; saved polygons start at index 1.
  EXPECT_EQ(w->polygonCombo()->count(), 1);

  // Setting the text is enough to fill the table, with no further call. Other tests do this before
  // sendRows too, since that helper selects in the table's model.
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  ASSERT_EQ(w->attributeTable()->tableView()->model()->rowCount(), 3);
  sendRows(*w, {"surfaceA", "surfaceC"});
  // The row named surfaceA gives the grid A.
  EXPECT_EQ(poolNames(*w), (QStringList{"A", "C"}));
  ASSERT_NE(grid(*w, "A"), nullptr);
  EXPECT_EQ(grid(*w, "A")->surface().pointCount(), m_surfaces[0].pointCount());
  // Sending two rows in one call records two edits, so each of them can be undone by itself.
  EXPECT_EQ(w->editCount(), 2);
  EXPECT_TRUE(w->action("Undo")->isEnabled());
  EXPECT_FALSE(w->action("Redo")->isEnabled());
}

TEST_F(InterpretationWindow, UndoOfEveryEditKindRestoresTheGridsByteForByte)
{
  // The edit has to record exactly one step in the history, since the loop below undoes and redoes
  // once. The check then looks at what the edit left on the map.
  struct Case {
    const char* name;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> edit;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> check;
  };
  // A merge of A and B answered with answer: the point count and the time
  // at inline 20, crossline 200 (negative: no point there).
  auto merge = [](const char* name, int answer, int points, double time) {
    // The answer, the count and the time are captured by value because the returned case outlives
    // this call.
    return Case{name,
                [answer](InterpretationWindow& t, HuxInterpretationCenter& w) {
                  t.selectOnMap(w, {"A", "B"});
                  t.m_answers = {answer};
                  invoke(&w, "mergeSelectedSurfaces");
                },
                [points, time](InterpretationWindow& t, HuxInterpretationCenter& w) {
                  Plot2DItemGrid* m = t.grid(w, "A_m_B");
                  ASSERT_NE(m, nullptr);
                  // With either side winning the result has 77 + 36 = 113 points; with the
                  // conflict deleted the 27 shared nodes are gone as well and 86 remain.
                  EXPECT_EQ(m->surface().pointCount(), points);
                  const int at = m->surface().findPoint(20, 200, true);
                  if (time < 0) {
                    EXPECT_LT(at, 0);
                    return;
                  }
                  ASSERT_GE(at, 0);
                  EXPECT_DOUBLE_EQ(m->surface().points()[at].time(), time);
                }};
  };
  const Case cases[] = {
      {"cut inside",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         // The cut takes its outline from the digitizer of the map's view, so the polygon is set
         // before the slot is called.
         w.map()->view()->setDigitizer(t.linesPolygon(10, 14));
         t.selectOnMap(w, {"A"});
         invoke(&w, "cutInsideDigitizedArea");
       },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         Plot2DItemGrid* cut = t.grid(w, "A_c");
         ASSERT_NE(cut, nullptr);
         // Inlines 10, 12, 14 are gone: 3 of 7 inlines, 11 crosslines each.
         EXPECT_EQ(cut->surface().pointCount(), 4 * 11);
       }},
      {"cut outside",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         // The polygon ends at inline 15 and B starts at 18, so none of B's points is kept. It
         // must still give a grid B_c, with zero points, instead of vanishing from the map.
         w.map()->view()->setDigitizer(t.linesPolygon(10, 14));
         t.selectOnMap(w, {"A", "B"});
         invoke(&w, "cutOutsideDigitizedArea");
       },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         ASSERT_NE(t.grid(w, "A_c"), nullptr);
         ASSERT_NE(t.grid(w, "B_c"), nullptr);
         EXPECT_EQ(t.grid(w, "A_c")->surface().pointCount(), 3 * 11);
         EXPECT_EQ(t.grid(w, "B_c")->surface().pointCount(), 0);
       }},
      // A: 7 x 11 points; B adds inlines 24..30 on 9 crosslines; they share
      // inlines 18..22 on 9 crosslines. At (20, 200) A has 160, B 200.
      merge("merge, first wins", 0, 77 + 4 * 9, 120.0 + 20 + 20.0),
      merge("merge, second wins", 1, 77 + 4 * 9, 200.0),
      merge("merge, conflict deleted", 2, 77 + 4 * 9 - 3 * 9, -1.0),
      {"expand",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectOnMap(w, {"B"});
         t.m_answers = {2};
         invoke(&w, "expandSelectedSurfaces");
       },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         Plot2DItemGrid* e = t.grid(w, "B_expand");
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(QString::fromStdString(e->surface().name()), QStringLiteral("B_expand"));
         // The result may grow but must not lose any of B's 63 points in number. The exact size is
         // left open here.
         EXPECT_GE(e->surface().pointCount(), 63);
       }},
      {"back-snap on the window's cube",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectOnMap(w, {"A"});
         invoke(&w, "backsnapSelectedSurfaces");
       },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         Plot2DItemGrid* b = t.grid(w, "A_backsnap");
         ASSERT_NE(b, nullptr);
         // Back-snapping must leave the number of points as it was in A.
         EXPECT_EQ(b->surface().pointCount(), 77);
       }},
      {"remove",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectInPool(w, "B");
         invoke(&w, "removeElements");
       },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         EXPECT_EQ(t.grid(w, "B"), nullptr);
         EXPECT_EQ(poolNames(w), QStringList{"A"});
       }},
      {"add from the table",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) { t.sendRows(w, {"surfaceC"}); },
       [](InterpretationWindow& t, HuxInterpretationCenter& w) { EXPECT_NE(t.grid(w, "C"), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new window on the same session. Nothing is ever saved in this test, so each
    // window starts with an empty pool and the cases do not influence one another.
    auto w = window();
    w->datasetEdit()->setText(QStringLiteral("SURF"));
    sendRows(*w, {"surfaceA", "surfaceB"});
    m_messages.clear();
    const QList<QByteArray> before = mapBytes(*w);
    const QStringList poolBefore = poolNames(*w);
    const QStringList treeBefore = poolTree(*w);
    ASSERT_EQ(before.size(), 2);
    // The two sends are in the history already, so the count is compared with this value and not
    // with zero.
    const int edits = w->editCount();

    c.edit(*this, *w);
    EXPECT_EQ(w->editCount(), edits + 1);
    c.check(*this, *w);
    const QList<QByteArray> after = mapBytes(*w);
    const QStringList poolAfter = poolNames(*w);
    // Without this an edit that did nothing would pass, because undo and redo would trivially give
    // back the same bytes.
    ASSERT_NE(after, before);

    const QStringList treeAfter = poolTree(*w);
    invoke(w.get(), "undo");
    EXPECT_EQ(mapBytes(*w), before);
    EXPECT_EQ(poolNames(*w), poolBefore);
    // The sorted names would not notice an entry that came back in another place or with another
    // grid; the tree does.
    EXPECT_EQ(poolTree(*w), treeBefore);
    EXPECT_TRUE(w->action("Redo")->isEnabled());
    invoke(w.get(), "redo");
    EXPECT_EQ(mapBytes(*w), after);
    EXPECT_EQ(poolNames(*w), poolAfter);
    EXPECT_EQ(poolTree(*w), treeAfter);
    // With the only undone step redone, the history is at its end again.
    EXPECT_FALSE(w->action("Redo")->isEnabled());
  }
}

TEST_F(InterpretationWindow, UndoAndRedoOfAMixedSequenceGiveBackThePoolTreeStepByStep)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendABThenCInAGroup(*w);
  // B renamed A: two grids of one name.
  selectInPool(*w, "B");
  m_text = QStringLiteral("A");
  invoke(w.get(), "renameElement");
  // The name no longer separates the two grids, so pointers are kept: the one with 77 points came
  // from A, the other, with 63, from B.
  const QList<Plot2DItemGrid*> as = gridsNamed(*w, "A");
  ASSERT_EQ(as.size(), 2);
  Plot2DItemGrid* fromA = as[0]->surface().pointCount() == 77 ? as[0] : as[1];
  Plot2DItemGrid* fromB = fromA == as[0] ? as[1] : as[0];
  // Both selections are cleared, since a leftover selection in the pool would also decide where
  // the result of the edit is put.
  auto only = [&](Plot2DItemGrid* g) {
    w->poolView()->clearSelection();
    w->map()->scene()->clearSelection();
    g->setSelected(true);
  };
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"cut the first A",
       [&] {
         w->map()->view()->setDigitizer(linesPolygon(10, 14));
         only(fromA);
         invoke(w.get(), "cutInsideDigitizedArea");
       }},
      {"merge the second A with C of the group",
       [&] {
         w->poolView()->clearSelection();
         w->map()->scene()->clearSelection();
         // B, now named A, ends at crossline 232 and C begins at 236. The two share no node, so
         // the merge asks nothing and no answer is prepared. The result is called A_m_C after the
         // new name.
         fromB->setSelected(true);
         grid(*w, "C")->setSelected(true);
         invoke(w.get(), "mergeSelectedSurfaces");
       }},
      {"expand the cut",
       [&] {
         only(grid(*w, "A_c"));
         m_answers = {0};
         invoke(w.get(), "expandSelectedSurfaces");
       }},
      {"back-snap the merge into the group",
       [&] {
         only(grid(*w, "A_m_C"));
         // The map's selection says which grid is snapped, and the pool's selection says which
         // group receives the result. The indented entry A_m_C_backsnap checked further down
         // confirms it.
         selectInPool(*w, "Group");
         invoke(w.get(), "backsnapSelectedSurfaces");
       }},
      {"remove the expansion",
       [&] {
         removeInPool(*w, "A_c_expand");
       }},
  };
  // Element k is the state before edit k, so five edits give six states. Undoing edit k must lead
  // back to element k, and redoing it to element k + 1.
  QList<QStringList> trees{poolTree(*w)};
  QList<QList<QByteArray>> maps{mapBytes(*w)};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    const int before = w->editCount();
    e.edit();
    ASSERT_EQ(w->editCount(), before + 1);
    trees << poolTree(*w);
    maps << mapBytes(*w);
    // Two equal neighbouring states would hide an undo that skipped a step, so each edit has to
    // change the tree visibly.
    ASSERT_NE(trees.last(), trees[trees.size() - 2]);
  }
  EXPECT_TRUE(trees.last().contains(QStringLiteral("group Group"))) << qPrintable(trees.last().join('\n'));
  EXPECT_TRUE(std::any_of(trees.last().begin(), trees.last().end(),
                          [](const QString& l) { return l.startsWith(QStringLiteral("  entry A_m_C_backsnap = ")); }))
      << qPrintable(trees.last().join('\n'));
  const int n = int(std::size(edits));
  // Undo runs from the last edit to the first, and every intermediate state is compared. A mistake
  // that a later undo happens to repair would be missed by looking at the end alone.
  for (int k = n - 1; k >= 0; --k) {
    SCOPED_TRACE(std::string("undo of ") + edits[k].name);
    invoke(w.get(), "undo");
    EXPECT_EQ(poolTree(*w), trees[k]) << qPrintable(poolTree(*w).join('\n'));
    EXPECT_EQ(mapBytes(*w), maps[k]);
  }
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(std::string("redo of ") + edits[k].name);
    invoke(w.get(), "redo");
    EXPECT_EQ(poolTree(*w), trees[k + 1]) << qPrintable(poolTree(*w).join('\n'));
    EXPECT_EQ(mapBytes(*w), maps[k + 1]);
  }
}

TEST_F(InterpretationWindow, EditsRefusedOrCancelledRecordNothing)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA", "surfaceB", "surfaceC"});
  const int edits = w->editCount();

  // Cuts without a polygon or selection; a merge of other than two grids.
  invoke(w.get(), "cutInsideDigitizedArea");
  // Now that a polygon is there, the next cut has to be refused for the missing selection instead.
  w->map()->view()->setDigitizer(linesPolygon(10, 12));
  w->map()->scene()->clearSelection();
  invoke(w.get(), "cutOutsideDigitizedArea");
  selectOnMap(*w, {"A", "B", "C"});
  invoke(w.get(), "mergeSelectedSurfaces");
  // Overlapping merge solved manually.
  selectOnMap(*w, {"A", "B"});
  // Answer 3 leaves the conflict to be solved by hand, so the merge asks its question and then
  // records nothing.
  m_answers = {3};
  invoke(w.get(), "mergeSelectedSurfaces");
  // Grids that do not overlap merge without a question.
  selectOnMap(*w, {"A", "C"});
  invoke(w.get(), "mergeSelectedSurfaces");
  EXPECT_EQ(m_messages, (QStringList{"No digitization available", "No selected surface",
                                     "Two and only two surfaces should be selected",
                                     "Grid A collides with Grid B, please select proper solution."}));
  // Of the five attempts only the merge of A and C counts as an edit.
  EXPECT_EQ(w->editCount(), edits + 1);
  ASSERT_NE(grid(*w, "A_m_C"), nullptr);
  // A and C have no node in common, so the counts simply add up to 83.
  EXPECT_EQ(grid(*w, "A_m_C")->surface().pointCount(), 77 + 6);

  // Removing three grids: Cancel records nothing and the next one is asked;
  // Yes to All asks once for the rest.
  m_messages.clear();
  w->poolView()->selectAll();
  // After the merge two grids are on the map. Answer 2 keeps the first one asked about, and 1
  // removes the other: two questions, one edit, one grid left.
  m_answers = {2, 1};
  invoke(w.get(), "removeElements");
  EXPECT_EQ(m_messages.size(), 2);
  EXPECT_EQ(w->editCount(), edits + 1 + 1);
  EXPECT_EQ(w->mapGrids().size(), 1);

  // After an undo a new edit discards the undone record.
  invoke(w.get(), "undo");
  // The removal has just been undone and could still be redone. This new edit takes its place in
  // the history, so Redo must become disabled while Undo stays available.
  sendRows(*w, {"surfaceC"});
  EXPECT_FALSE(w->action("Redo")->isEnabled());
  EXPECT_TRUE(w->action("Undo")->isEnabled());
}

TEST_F(InterpretationWindow, CandidatesPickedWithTheHostCursorGoIntoThePoolOnce)
{
  Kv3DView view;
  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The view is declared first, so it outlives the window that listens to its cursor.
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  w->startButton()->click();
  EXPECT_EQ(w->startButton()->text(), QStringLiteral("Stop Interpretation"));
  const HuxSeismicObject cube(m_cube);
  // A point of surfaceA: at inline 12, crossline 208 its time is 120 + 12 + 20.8 = 152.8, the
  // depth given to the cursor below.
  const double x = cube.geometry.worldX(12, 208), y = cube.geometry.worldY(12, 208);

  // Only the host's keys y and n pick.
  view.interactor()->SetKeyCode('x');
  // The key is set before the point is sent, because the window is expected to look at it when the
  // point arrives. The same position with y then gives a candidate, so the key alone makes the
  // difference.
  activeKvCursor()->point(x, y, 120.0 + 12 + 20.8);
  EXPECT_EQ(w->candidate(), nullptr);
  view.interactor()->SetKeyCode('y');
  activeKvCursor()->point(x, y, 120.0 + 12 + 20.8);
  ASSERT_NE(w->candidate(), nullptr);
  EXPECT_EQ(w->candidate()->name(), QStringLiteral("1"));
  // The pick also selects the row of the surface it found in the table.
  EXPECT_EQ(w->attributeTable()->tableView()->selectionModel()->selectedRows().size(), 1);

  invoke(w.get(), "sendCandidateIntoSelectionPool");
  // The second call must be refused with a message, and neither the pool nor the map may get a
  // second copy.
  invoke(w.get(), "sendCandidateIntoSelectionPool");
  EXPECT_EQ(m_messages, QStringList{"Surface candidate has already existed in selection pool"});
  EXPECT_EQ(poolNames(*w), QStringList{"1"});
  EXPECT_EQ(w->mapGrids().size(), 1);

  // A pick far from any surface changes nothing.
  activeKvCursor()->point(x, y, 900.0);
  // 900 is far from the time 152.8 at this position. A miss has to keep the earlier candidate and
  // not clear it.
  EXPECT_EQ(w->candidate()->name(), QStringLiteral("1"));
  w->startButton()->click();
  EXPECT_EQ(w->startButton()->text(), QStringLiteral("Start Interpretation"));
  // Stopping takes the candidate off the map's scene, but the object itself still exists and can
  // be asked.
  EXPECT_EQ(w->candidate()->scene(), nullptr);
}

// How many displays of the host's view show what was last handed to it.
int handedOverShown()
{
  // Without an active view or without data handed over, the answer is 0, so the tests can also
  // call this after a window has gone.
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  vtkDataSet* treated = KvWorkspace::instance().treatedData();
  if (!handling || !treated)
    return 0;
  // Data sets are compared by address. Only the one handed over last is looked for, so exporting
  // two grids in a row still counts as one.
  return int(std::count_if(handling->PropCollections().begin(), handling->PropCollections().end(),
                           [&](const vtkSmartPointer<KvPropCollection>& c) { return c->dataSet() == treated; }));
}

TEST_F(InterpretationWindow, WhatTheWindowHandedToThe3DViewGoesWithItsGridOrTheWindow)
{
  Kv3DView view;
  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  ASSERT_NE(handling, nullptr);
  // The view may have displays of its own, so closing a window is measured against this count and
  // not against zero.
  const std::size_t before = handling->PropCollections().size();
  QTemporaryDir dir;
  m_folder = dir.path();
  // Each case hands something over, expects the stated number of displays, and then takes a step
  // after which none of the handed data may be shown any more.
  const struct {
    const char* name;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> handOver;
    int shownAfterHandOver;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> then;
  } cases[] = {
      {"Irap export, then the grid removed",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectOnMap(w, {"A"});
         invoke(&w, "gridExport");
       },
       1,
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.removeInPool(w, "A");
       }},
      {"Irap export, then the window closed",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectOnMap(w, {"A", "B"});
         // Two grids are exported, yet the expected number is 1: the helper looks only for the
         // last one.
         invoke(&w, "gridExport");
       },
       1,
       [](InterpretationWindow&, HuxInterpretationCenter& w) { invoke(&w, "closeCurrentSession"); }},
      {"expand, then undone and redone",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectOnMap(w, {"B"});
         t.m_answers = {2};
         invoke(&w, "expandSelectedSurfaces");
       },
       0,
       [](InterpretationWindow&, HuxInterpretationCenter& w) {
         invoke(&w, "undo");
         // Checked between the two steps as well, since a display that undo brought up and redo
         // removed would not be seen afterwards.
         EXPECT_EQ(handedOverShown(), 0);
         invoke(&w, "redo");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The block ends the window before the last two checks, so they cover its destruction as
      // well as the closing of its session.
      auto w = window();
      w->datasetEdit()->setText(QStringLiteral("SURF"));
      sendRows(*w, {"surfaceA", "surfaceB"});
      c.handOver(*this, *w);
      EXPECT_EQ(handedOverShown(), c.shownAfterHandOver);
      c.then(*this, *w);
      EXPECT_EQ(handedOverShown(), 0);
      // Closing takes every display the window made off the view.
      m_answers = {0};
      // In the second case the session is closed already, and closing it again must do no harm.
      // The answer is there for the question that a modified pool raises.
      invoke(w.get(), "closeCurrentSession");
      EXPECT_EQ(handling->PropCollections().size(), before);
    }
    EXPECT_EQ(handedOverShown(), 0);
    EXPECT_EQ(handling->PropCollections().size(), before);
  }
}

// "y" goes to the tool the user started last: a digitizing started after
// the interpretation takes the points, and the interpretation picks again once
// the digitizing ends; the status line names the tool and its keys.
TEST_F(InterpretationWindow, OnlyTheToolStartedLastTakesTheKeysOfThe3DView)
{
  Kv3DView view;
  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  w->startButton()->click();
  EXPECT_EQ(activeKvCursor()->listenerName(), QStringLiteral("Surface Interpretation"));
  EXPECT_TRUE(activeKvCursor()->statusText().contains(QStringLiteral("y or n"))) << activeKvCursor()->statusText().toStdString();
  const HuxSeismicObject cube(m_cube);
  const double x = cube.geometry.worldX(12, 208), y = cube.geometry.worldY(12, 208);
  const double z = 120.0 + 12 + 20.8;
  int digitized = 0;
  // The window serves as context object, so the connection ends with it. The digitizer is reached
  // through a shared instance that outlives this test, and the lambda refers to a local counter.
  QObject::connect(&KvPointDigitizer::instance(), &KvPointDigitizer::pointAdded, w.get(), [&] { ++digitized; });

  // A small ball on the surface, and "y" pressed over it in the view.
  auto ball = vtkSmartPointer<vtkSphereSource>::New();
  // The key press goes through the view's own picking, which needs something visible at that
  // place. The ball is centred on the surface point for that purpose.
  ball->SetCenter(x, y, z);
  ball->SetRadius(3.0);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(ball->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  view.renderer()->AddActor(actor);
  // The camera is reset after the ball was added, so that the ball is in view, and the scene is
  // rendered before its position is converted to pixels.
  view.renderer()->ResetCamera();
  view.renderWindow()->Render();
  const auto pressY = [&] {
    vtkRenderer* renderer = view.renderer();
    // The fourth coordinate 1 makes this a point in homogeneous coordinates. Adding 0.5 before the
    // cut to an integer rounds to the nearest pixel.
    renderer->SetWorldPoint(x, y, z, 1);
    renderer->WorldToDisplay();
    const int px = int(renderer->GetDisplayPoint()[0] + 0.5), py = int(renderer->GetDisplayPoint()[1] + 0.5);
    // Position and key are stored in the interactor first, because the event raised on the next
    // line carries neither of them.
    view.interactor()->SetEventInformation(px, py, 0, 0, 'y', 1, "y");
    view.interactor()->InvokeEvent(vtkCommand::KeyPressEvent);
  };

  // The interpretation is still running at this point; the digitizer, started later, takes the
  // keys over from it.
  KvPointDigitizer::instance().start(QStringLiteral("seeds"), Qt::red);
  EXPECT_TRUE(activeKvCursor()->statusText().startsWith(QStringLiteral("Digitizing of seeds listens")))
      << activeKvCursor()->statusText().toStdString();
  pressY();
  EXPECT_EQ(digitized, 1);
  EXPECT_EQ(w->candidate(), nullptr) << "the interpretation waits while the digitizing listens";

  KvPointDigitizer::instance().finish();
  // Finishing hands the cursor back without the user pressing the start button again.
  EXPECT_EQ(activeKvCursor()->listenerName(), QStringLiteral("Surface Interpretation"));
  pressY();
  ASSERT_NE(w->candidate(), nullptr);
  EXPECT_EQ(w->candidate()->name(), QStringLiteral("1"));
  // Still 1: the second y reached the interpretation alone.
  EXPECT_EQ(digitized, 1);

  w->startButton()->click();
  EXPECT_TRUE(activeKvCursor()->listenerName().isEmpty());
  EXPECT_TRUE(activeKvCursor()->statusText().isEmpty());
}

// Saving with nothing to save says what happened and what to do.
TEST_F(InterpretationWindow, SavingWithoutASessionOrSurfacesSaysSo)
{
  {
    // This window never gets a dataset or a session, so saving has nowhere to write. It still
    // needs the hooks, or its message would wait for a click.
    HuxInterpretationCenter none;
    none.setDialogHooks(hooks());
    invoke(&none, "saveCurrentSession");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith("No interpretation session is open: nothing was saved.")) << m_messages[0].toStdString();
  }
  m_messages.clear();
  auto w = window();
  invoke(w.get(), "saveCurrentSession");
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_EQ(m_messages[0], "Session \"S1\" was saved without surfaces: the selection pool is empty.\n"
                           "Send surfaces into the selection pool to keep them in the session.");
  m_messages.clear();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA"});
  invoke(w.get(), "saveCurrentSession");
  // A successful save raises no message. It reports in the status bar only, with the number of
  // surfaces.
  EXPECT_TRUE(m_messages.isEmpty());
  EXPECT_EQ(w->statusBar()->currentMessage(), "Session \"S1\" saved with 1 surface(s).");
}

// Undo and redo from the keyboard (Ctrl+Z, Ctrl+Y) and from the Edit menu.
TEST_F(InterpretationWindow, UndoAndRedoByKeyboardAndEditMenu)
{
  auto w = window();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // Without a window manager the window is made active by hand.
  QApplication::setActiveWindow(w.get());
  // Qt delivers these shortcuts only to the active window, so the key clicks below would have no
  // effect if this did not hold.
  ASSERT_EQ(QApplication::activeWindow(), w.get());
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA"});
  ASSERT_EQ(poolNames(*w), QStringList{"A"});
  // Text and shortcut are joined into one string, so a single comparison covers the entries, their
  // order and their keys.
  QStringList edit;
  for (QAction* menu : w->menuBar()->actions())
    if (menu->text() == QLatin1String("&Edit"))
      for (QAction* a : menu->menu()->actions())
        edit << a->text() + QLatin1Char('|') + a->shortcut().toString();
  EXPECT_EQ(edit, (QStringList{"Undo|Ctrl+Z", "Redo|Ctrl+Y"}));

  QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(poolNames(*w).isEmpty());
  EXPECT_TRUE(w->mapGrids().isEmpty());
  QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(poolNames(*w), QStringList{"A"});
  EXPECT_EQ(w->mapGrids().size(), 1);
}

TEST_F(InterpretationWindow, ASavedSessionOpensAgainWithItsMapPoolAndPolygons)
{
  QList<QByteArray> saved;
  QStringList pool;
  {
    auto w = window();
    w->datasetEdit()->setText(QStringLiteral("SURF"));
    sendRows(*w, {"surfaceA", "surfaceB"});
    w->map()->view()->setDigitizer(linesPolygon(10, 14));
    // The name comes from the text question, which the fixture answers with poly1.
    invoke(w.get(), "saveCurrentPolygon");
    EXPECT_EQ(w->polygonCombo()->currentText(), QStringLiteral("poly1"));
    selectOnMap(*w, {"A"});
    invoke(w.get(), "cutInsideDigitizedArea");
    selectOnMap(*w, {"A_c", "B"});
    m_answers = {1};
    invoke(w.get(), "mergeSelectedSurfaces");
    // Four steps are recorded. Three undos lead from position 4 to 1, past the cut and the sending
    // of B, and two redos lead to 3, so both kinds are undone and redone before the session is
    // saved.
    invoke(w.get(), "undo");
    invoke(w.get(), "undo");
    invoke(w.get(), "undo");
    invoke(w.get(), "redo");
    invoke(w.get(), "redo");
    // Two sends, the cut and the merge were recorded: back at the cut.
    EXPECT_EQ(poolNames(*w), (QStringList{"A_c", "B"}));
    EXPECT_EQ(w->undoPosition(), 3);
    EXPECT_TRUE(w->action("Redo")->isEnabled());
    // Saving twice keeps one row per grid.
    invoke(w.get(), "saveCurrentSession");
    invoke(w.get(), "saveCurrentSession");
    // The state is taken before closing, because closing empties the map.
    saved = mapBytes(*w);
    pool = poolNames(*w);
    m_messages.clear();
    invoke(w.get(), "closeCurrentSession");
    EXPECT_TRUE(m_messages.isEmpty()) << "an unmodified pool is closed without a question";
    EXPECT_TRUE(w->mapGrids().isEmpty());
  }
  auto w = window();
  EXPECT_EQ(mapBytes(*w), saved);
  EXPECT_EQ(poolNames(*w), pool);
  EXPECT_EQ(w->datasetEdit()->text(), QStringLiteral("SURF"));
  ASSERT_EQ(w->polygonCombo()->count(), 2);
  // Index 0 is the entry without a polygon. Choosing the saved one has to put it back into the
  // digitizer.
  w->polygonCombo()->setCurrentIndex(1);
  EXPECT_EQ(w->map()->view()->digitizer(), linesPolygon(10, 14));

  // The restored grids edit as new ones: merge, expand and back-snap.
  m_messages.clear();
  selectOnMap(*w, {"A_c", "B"});
  // The order in which the restored grids are selected is not fixed, so the expected name of the
  // merge is read from the selection and not written out.
  const QList<Plot2DItemGrid*> pair = w->selectedGrids();
  ASSERT_EQ(pair.size(), 2);
  const QString merged = pair[0]->name() + "_m_" + pair[1]->name();
  // Inlines 18, 20 and 22 on 9 crosslines are shared, 27 nodes. Each is counted in both 44 and 63
  // and dropped from both, which leaves 107 - 54 = 53 points.
  m_answers = {2};
  invoke(w.get(), "mergeSelectedSurfaces");
  ASSERT_NE(grid(*w, merged), nullptr);
  // A_c: inlines 16..22 on 11 crosslines; B: 18..30 on 9; the conflict deleted.
  EXPECT_EQ(grid(*w, merged)->surface().pointCount(), 44 + 63 - 2 * 27);
  selectOnMap(*w, {merged});
  m_answers = {0};
  invoke(w.get(), "expandSelectedSurfaces");
  selectOnMap(*w, {merged + "_expand"});
  invoke(w.get(), "backsnapSelectedSurfaces");
  EXPECT_NE(grid(*w, merged + "_expand_backsnap"), nullptr);
  // Only the two questions; no "has no grid step".
  EXPECT_EQ(m_messages.join('|').toStdString(),
            QStringLiteral("Grid %1 collides with Grid %2, please select proper solution.|"
                           "Select surface expansion method for surfaces:")
                .arg(pair[0]->name(), pair[1]->name())
                .toStdString());
}

// Everything a session keeps of a window: pool tree and bytes, map,
// texts and polygons (names and points).
struct SessionState {
  QStringList tree;
  // The serialised pool is kept in addition to the tree, so that content the tree does not spell
  // out is compared too.
  QByteArray pool;
  QList<QByteArray> map;
  QStringList described; // the map in words, for the failure message
  QStringList texts;
  QList<QPolygonF> polygons;
};

SessionState sessionState(HuxInterpretationCenter& w)
{
  SessionState state;
  state.tree = poolTree(w);
  state.pool = w.poolModel()->pool()->toBytes();
  // Reading the state also clears the pool's modified mark, so this function is not free of side
  // effects and must not come before a check of that mark.
  w.poolModel()->setModified(false);
  state.map = mapBytes(w);
  for (Plot2DItemGrid* g : w.mapGrids())
    state.described << describe(g);
  state.described.sort();
  state.texts = QStringList{w.datasetEdit()->text(), w.storageEdit()->text()};
  for (int i = 1; i < w.polygonCombo()->count(); ++i) {
    state.texts << w.polygonCombo()->itemText(i);
    // A combo box announces a change only when the index really changes. Going to 0 first makes
    // sure that polygon i is loaded even if it was current already.
    w.polygonCombo()->setCurrentIndex(0);
    w.polygonCombo()->setCurrentIndex(i);
    state.polygons << w.map()->view()->digitizer();
  }
  return state;
}

TEST_F(InterpretationWindow, ASessionReopensBitForBitAfterEveryEditKindOnTurnedAndMirroredSurveys)
{
  using Edit = std::function<void(InterpretationWindow&, HuxInterpretationCenter&)>;
  // The pool's selection is cleared too, so that results do not land in a group selected earlier,
  // such as the one C was sent into.
  auto only = [](InterpretationWindow& t, HuxInterpretationCenter& w, const QStringList& names) {
    w.poolView()->clearSelection();
    t.selectOnMap(w, names);
  };
  const struct {
    const char* name;
    Edit edit;
  } edits[] = {
      {"nothing but the sends", [](InterpretationWindow&, HuxInterpretationCenter&) {}},
      {"cut inside",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         w.map()->view()->setDigitizer(t.linesPolygon(10, 14));
         only(t, w, {"A"});
         invoke(&w, "cutInsideDigitizedArea");
       }},
      {"cut outside of a grid in the group",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         // The outline reaches from inline 25 to 29 and so keeps inlines 26 and 28 of C, 4 of its
         // 6 points. The grid sits in a group, which must survive saving together with its new
         // content.
         w.map()->view()->setDigitizer(t.linesPolygon(26, 28));
         only(t, w, {"C"});
         invoke(&w, "cutOutsideDigitizedArea");
       }},
      {"merge, conflict deleted",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         only(t, w, {"A", "B"});
         t.m_answers = {2};
         invoke(&w, "mergeSelectedSurfaces");
       }},
      {"expand",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         only(t, w, {"B"});
         t.m_answers = {2};
         invoke(&w, "expandSelectedSurfaces");
       }},
      {"back-snap",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         only(t, w, {"A"});
         invoke(&w, "backsnapSelectedSurfaces");
       }},
      {"remove",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.removeInPool(w, "B");
       }},
      {"rename in the pool to a repeated name",
       [](InterpretationWindow& t, HuxInterpretationCenter& w) {
         t.selectInPool(w, "C");
         // C inside the group takes the name B, which exists at the top level already. The session
         // must then keep two grids of one name apart.
         t.m_text = QStringLiteral("B");
         invoke(&w, "renameElement");
       }},
      {"hidden and a merge undone",
       [&](InterpretationWindow& t, HuxInterpretationCenter& w) {
         // Visibility is part of the compared bytes, so the hidden state has to be restored. The
         // undone merge leaves a step that could be redone at the time of saving, and none of its
         // result may enter the session.
         t.grid(w, "C")->setVisible(false);
         only(t, w, {"A", "B"});
         t.m_answers = {0};
         invoke(&w, "mergeSelectedSurfaces");
         invoke(&w, "undo");
       }},
  };
  const struct {
    const char* name;
    double degrees;
    bool mirrored;
  } surveys[] = {{"turned 30", 30.0, false}, {"turned 135", 135.0, false}, {"mirrored, turned 60", 60.0, true}};
  int made = 0;
  for (const auto& survey : surveys) {
    // Each survey gets a cube of its own name and with it fresh tables, so the same session names
    // can be used again for the next one.
    makeSurvey(QStringLiteral("survey%1").arg(++made), surveyVolume(survey.degrees, survey.mirrored));
    for (const auto& e : edits) {
      SCOPED_TRACE(std::string(survey.name) + ", " + e.name);
      // Six letters are just enough to keep the sessions apart: "cut in" and "cut ou", "remove"
      // and "rename". The accented letter tests that a session name need not be ASCII.
      const QString session = QStringLiteral("Séance ") + QString::fromLatin1(e.name).left(6);
      SessionState saved;
      {
        auto w = window(session);
        w->datasetEdit()->setText(QStringLiteral("SURF"));
        w->storageEdit()->setText(QStringLiteral("survey : "));
        sendABThenCInAGroup(*w);
        // The polygon is saved before the edit, since some of the edits set another polygon or
        // change m_text, which names it.
        w->map()->view()->setDigitizer(linesPolygon(12, 16));
        m_text = QStringLiteral("west");
        invoke(w.get(), "saveCurrentPolygon");
        // This count hides the table of cases inside the block. The comparison below allows no
        // change, because the first case edits nothing.
        const int edits = w->editCount();
        m_messages.clear();
        e.edit(*this, *w);
        EXPECT_GE(w->editCount(), edits);
        // The first grid of the map renamed in its display options.
        Plot2DItemGrid* first = w->mapGrids().value(0);
        ASSERT_NE(first, nullptr);
        // The grid is looked up by address, as in the rename case its name may belong to two
        // entries.
        selectEntryOf(*w, first);
        invoke(w.get(), "editElements");
        auto* editor = w->findChild<Plot2DGridEditor*>();
        ASSERT_NE(editor, nullptr);
        // Setting the text is all that is needed to rename the grid; there is no button to confirm
        // it. It has to happen before the save for the new name to reach the session.
        editor->nameEdit()->setText(first->name() + QStringLiteral(" Nord"));
        editor->close();
        invoke(w.get(), "saveCurrentSession");
        saved = sessionState(*w);
        EXPECT_TRUE(saved.tree.join('\n').contains(QStringLiteral(" Nord = "))) << qPrintable(saved.tree.join('\n'));
        // An entry without its grid would be saved and restored consistently and so pass the
        // comparison, hence this separate check.
        EXPECT_FALSE(saved.tree.join('\n').contains(QStringLiteral("no grid")));
        m_answers = {0};
        invoke(w.get(), "closeCurrentSession");
      }
      auto w = window(session);
      const SessionState back = sessionState(*w);
      EXPECT_EQ(back.tree, saved.tree) << qPrintable(back.tree.join('\n') + "\n--\n" + saved.tree.join('\n'));
      EXPECT_EQ(back.pool, saved.pool);
      EXPECT_EQ(back.described, saved.described);
      EXPECT_EQ(back.map, saved.map);
      EXPECT_EQ(back.texts, saved.texts);
      EXPECT_EQ(back.polygons, saved.polygons);
      // Compared with a freshly computed polygon as well, because saved and restored state could
      // agree and both be wrong.
      EXPECT_EQ(back.polygons.value(0), linesPolygon(12, 16));
    }
  }
}

TEST_F(InterpretationWindow, ExportsAreReadBackAndStoredRowsAdded)
{
  QTemporaryDir dir;
  m_folder = dir.path();
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA", "surfaceB"});
  invoke(w.get(), "gridExport");
  EXPECT_EQ(m_messages, QStringList{"No selected surface"});

  // A grid name with a path in it stays inside the folder.
  grid(*w, "B")->setName(QStringLiteral("../B"));
  // The changed name is also the key for the selection, so it is given here with its path.
  selectOnMap(*w, {"A", "../B"});
  invoke(w.get(), "gridExport");
  const IrapGrid a = readIrapBinary(QDir(m_folder).filePath("A"));
  ASSERT_TRUE(a.ok) << qPrintable(a.error);
  vtkSmartPointer<vtkStructuredPoints> points = grid(*w, "A")->grid()->getVtkStructuredPoints();
  EXPECT_EQ(a.nx, points->GetDimensions()[0]);
  EXPECT_EQ(a.ny, points->GetDimensions()[1]);
  // The file must carry the 20 degrees by which rotatedVolume turns the cube.
  EXPECT_NEAR(a.rotation, 20.0, 1e-4);
  // The first node is inline 10, crossline 200: 120 + 10 + 20 = 150.
  EXPECT_FLOAT_EQ(a.values[0], float(120.0 + 10 + 20.0));
  // The slash is replaced by an underscore, so the file is called .._B and lies in the chosen
  // folder, not in its parent.
  EXPECT_TRUE(readIrapBinary(QDir(m_folder).filePath(".._B")).ok);
  EXPECT_FALSE(QFileInfo::exists(QDir(m_folder).filePath("../B")));

  // A name longer than the file system allows is named in a message; the others are written.
  const QString longName = QString(300, QChar(0x00e9));
  // In UTF-8 this letter takes two bytes, so the name needs 600, while common file systems allow
  // 255 for one name.
  grid(*w, "../B")->setName(longName);
  // The earlier file is removed, so reading it further down proves that A was written in this
  // export despite the failure of the other grid. It also spares the question about replacing it.
  QFile::remove(QDir(m_folder).filePath("A"));
  m_messages.clear();
  selectOnMap(*w, {"A", longName});
  invoke(w.get(), "gridExport");
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("These grids could not be written:\n") + longName))
      << m_messages[0].toStdString();
  EXPECT_TRUE(readIrapBinary(QDir(m_folder).filePath("A")).ok);
  grid(*w, longName)->setName(QStringLiteral("../B"));

  // ASCII through the export dialog.
  invoke(w.get(), "asciiExport");
  auto* dialog = w->findChild<GridExportDlg*>();
  ASSERT_NE(dialog, nullptr);
  // Only the first four names are fixed here; the remaining ones are taken from the dialog itself.
  // The complete list is checked in the test of the dialog alone.
  EXPECT_EQ(dialog->columnNames(), (QStringList{"INLINE", "CROSSLINE", "X", "Y", "TWT", "AMP"}).mid(0, 4) +
                                       dialog->columnNames().mid(4));
  dialog->findChild<QCheckBox*>("X")->setChecked(false);
  dialog->findChild<QCheckBox*>("Y")->setChecked(false);
  dialog->findChild<QLineEdit*>("directory")->setText(m_folder + "/ascii");
  QDir(m_folder).mkdir("ascii");
  dialog->gridExport();
  // The lambda is called on the spot, which keeps the lines constant and closes the file before
  // they are examined.
  const QStringList lines = [&] {
    QFile f(m_folder + "/ascii/A");
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }();
  // One header line and one line for each of A's 77 points; no line is written for anything else.
  ASSERT_EQ(lines.size(), 1 + 77);
  EXPECT_TRUE(lines[0].startsWith("INLINE         CROSSLINE      "));
  EXPECT_EQ(lines[1].split(' ', Qt::SkipEmptyParts).mid(0, 2), (QStringList{"10", "200"}));

  // PDF: one valid page.
  m_pdf = dir.filePath("map.pdf");
  invoke(w.get(), "pdfExport");
  QFile pdf(m_pdf);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
  // The name of a single page is also the beginning of "/Type /Pages", the page tree. Counting it
  // with the character that follows leaves the tree out.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                bytes.count("/Type /Page "),
            1);

  // Storing the same entry twice adds two rows of its surface record's name.
  selectInPool(*w, "A");
  invoke(w.get(), "storeElementsInDb");
  invoke(w.get(), "storeElementsInDb");
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  EXPECT_EQ(db.select("SURF", {"SURFACE"}, QString()), (QStringList{"surfaceA", "surfaceB", "surfaceC", "surfaceA", "surfaceA"}));
  // The table view has to show the two added rows without the dataset being chosen again.
  EXPECT_EQ(w->attributeTable()->tableView()->model()->rowCount(), 5);
}

// Irap and ASCII exports of a grid carry the grid's name alone: an export
// into a folder that holds the other kind's file asks before replacing it,
// and Skip or Cancel keep the file as it was. The PDF gets its ".pdf".
TEST_F(InterpretationWindow, AnExportNeverReplacesAFileWithoutAsking)
{
  QTemporaryDir dir;
  m_folder = dir.path();
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA", "surfaceB"});
  selectOnMap(*w, {"A", "B"});
  invoke(w.get(), "gridExport");
  EXPECT_TRUE(m_messages.isEmpty()) << "a new file is written without a question";
  // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
  // The checks on the contents therefore also notice a file that has disappeared.
  const auto bytesOf = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QString a = QDir(m_folder).filePath("A"), b = QDir(m_folder).filePath("B");
  const QByteArray irapA = bytesOf(a), irapB = bytesOf(b);
  ASSERT_TRUE(readIrapBinary(a).ok);

  // ASCII into the same folder: A is skipped, B replaced.
  invoke(w.get(), "asciiExport");
  auto* dialog = w->findChild<GridExportDlg*>();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>("directory")->setText(m_folder);
  // The questions come in the order of the grids: 1 skips A and 0 replaces B.
  m_answers = {1, 0};
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == QLatin1String("Export"))
      button->click();
  ASSERT_EQ(m_messages.size(), 2);
  EXPECT_TRUE(m_messages[0].startsWith("The file A exists already in ")) << m_messages[0].toStdString();
  EXPECT_TRUE(m_messages[0].endsWith("Replace it?"));
  EXPECT_EQ(bytesOf(a), irapA) << "skipped: the Irap file stays";
  EXPECT_NE(bytesOf(b), irapB);
  EXPECT_TRUE(bytesOf(b).startsWith("INLINE")) << "replaced: B is the ASCII export now";

  // Irap again: Cancel at the first existing file writes nothing more.
  m_messages.clear();
  const QByteArray asciiB = bytesOf(b);
  // Both files exist, but 2 ends the whole export at the first one. That is why a single message
  // is expected and B keeps its ASCII content.
  m_answers = {2};
  selectOnMap(*w, {"A", "B"});
  invoke(w.get(), "gridExport");
  EXPECT_EQ(m_messages.size(), 1);
  EXPECT_EQ(bytesOf(a), irapA);
  EXPECT_EQ(bytesOf(b), asciiB);

  // A PDF named "map" is written as "map.pdf"; a second one asks first.
  m_messages.clear();
  m_pdf = dir.filePath("map");
  invoke(w.get(), "pdfExport");
  // Nothing may be written under the bare name; the ending is added first.
  EXPECT_FALSE(QFileInfo::exists(m_pdf));
  const QByteArray pdf = bytesOf(m_pdf + ".pdf");
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(m_messages.isEmpty());
  m_pdf = dir.filePath("map.pdf");
  m_answers = {2};
  invoke(w.get(), "pdfExport");
  EXPECT_EQ(m_messages.size(), 1);
  // The name is given without its ending again. The question can only come if ".pdf" is added
  // before the program looks for an existing file.
  m_pdf = dir.filePath("map");
  m_answers = {1};
  invoke(w.get(), "pdfExport");
  EXPECT_EQ(m_messages.size(), 2);
  EXPECT_EQ(bytesOf(dir.filePath("map.pdf")), pdf) << "Skip keeps the PDF as it was";
  // Now the file is replaced. Only its beginning is checked, since two exports of the same map
  // need not be identical.
  m_answers = {0};
  invoke(w.get(), "pdfExport");
  EXPECT_EQ(m_messages.size(), 3);
  EXPECT_TRUE(bytesOf(dir.filePath("map.pdf")).startsWith("%PDF-"));
}

TEST_F(InterpretationWindow, SentEntriesBecomeProjectObjectsGroupsAsFolders)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA"});
  invoke(w.get(), "sendElementsToPM");
  EXPECT_EQ(m_messages, QStringList{"Surface storage location is empty"});

  // A group holding C, selected with C and with A at the top level.
  w->poolView()->clearSelection();
  invoke(w.get(), "addNewGroup");
  selectInPool(*w, "Group");
  sendRows(*w, {"surfaceC"});
  // C really is inside the group; otherwise the check that it does not appear at the root would
  // test nothing.
  ASSERT_TRUE(w->poolModel()->indexOfName("C").parent().isValid());
  w->poolView()->selectAll();
  // The part before the colon names the project, and the empty path after it stands for its root,
  // where the objects are looked for below.
  w->storageEdit()->setText(QStringLiteral("survey : "));
  int asked = 0;
  HuxInterpretationCenter::WindowHooks files;
  // Setting all to true applies the answer to the grids that follow, so two grids lead to one
  // question. The number 2 returned here makes poly data, 1 structured points, and 3 skips the
  // grid.
  files.askDataType = [&](const QString&, bool& all) {
    ++asked;
    all = true;
    return 2;
  };
  w->setWindowHooks(files);
  invoke(w.get(), "sendElementsToPM");
  EXPECT_EQ(asked, 1);
  const DBaseRef<DBaseObject> root = project().root();
  ASSERT_TRUE(root.child_exists("A"));
  ASSERT_TRUE(root.child_exists("Group"));
  const DBaseRef<DBaseObject> a = root.child("A");
  EXPECT_TRUE(a.is_a(dbase_typename<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>>()));
  auto* data = dynamic_cast<DBaseVTKDataSet*>(a.object());
  ASSERT_NE(data, nullptr);
  // The sent data has a point for each node of the grid.
  EXPECT_EQ(data->getVtkData()->GetNumberOfPoints(), grid(*w, "A")->grid()->getVtkStructuredPoints()->GetNumberOfPoints());
  EXPECT_TRUE(root.child("Group").child_exists("C"));
  EXPECT_FALSE(root.child_exists("C")) << "the group's child is sent once, inside its folder";

  // Sent again as structured points: the host makes the name unique.
  files.askDataType = [](const QString&, bool&) { return 1; };
  // The hooks are handed over again after the change, as the window was given the earlier ones.
  w->setWindowHooks(files);
  selectInPool(*w, "A");
  invoke(w.get(), "sendElementsToPM");
  QStringList names;
  // Returning true makes the visit go on to the next child.
  root.for_each_child([&](DBaseRef<DBaseObject> child) {
    names << child->name();
    return true;
  });
  EXPECT_EQ(names.filter(QRegularExpression("^A")).size(), 2) << qPrintable(names.join(','));
  // Cancel skips the grid.
  files.askDataType = [](const QString&, bool&) { return 3; };
  w->setWindowHooks(files);
  invoke(w.get(), "sendElementsToPM");
  int after = 0;
  // The counter is at least 1 after the increment, so the result is true and the visit covers
  // every child while counting.
  root.for_each_child([&](DBaseRef<DBaseObject>) { return bool(++after); });
  EXPECT_EQ(after, names.size());
}

TEST_F(InterpretationWindow, EditNamesChainAndABadExternalCubeIsReported)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA", "surfaceB"});
  selectOnMap(*w, {"A", "B"});
  m_answers = {0};
  invoke(w.get(), "mergeSelectedSurfaces");
  selectOnMap(*w, {"A_m_B"});
  m_answers = {0};
  invoke(w.get(), "expandSelectedSurfaces");
  selectOnMap(*w, {"A_m_B_expand"});
  invoke(w.get(), "backsnapSelectedSurfaces");
  // Each edit takes the place of its input in the pool, so only the last name remains, and it
  // tells the whole chain.
  EXPECT_EQ(poolNames(*w), QStringList{"A_m_B_expand_backsnap"});
  // Expand cancelled, back-snap on a cube that is not there: nothing recorded.
  const int edits = w->editCount();
  selectOnMap(*w, {"A_m_B_expand_backsnap"});
  // Answer 3 cancels the expansion after its question, which is why the messages are cleared
  // before the back-snap is tried.
  m_answers = {3};
  invoke(w.get(), "expandSelectedSurfaces");
  // A cube named here is used in place of the window's own. The path does not exist, so the slot
  // must report it and must not quietly fall back to the window's cube.
  w->externalCubeEdit()->setText(QStringLiteral("survey : /nothing"));
  m_messages.clear();
  invoke(w.get(), "backsnapSelectedSurfaces");
  EXPECT_EQ(w->editCount(), edits);
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].contains("nothing"));
}

TEST_F(InterpretationWindow, MapDisplayTakesTheClickedRowsAttributeAndColourTable)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  QTableView* table = w->attributeTable()->tableView();
  EXPECT_EQ(w->displayTypeCombo()->currentText(), QStringLiteral("Cyclic"));
  // The first click after opening remembers no attribute: back to Cyclic.
  w->displayTypeCombo()->setCurrentIndex(2);
  // The click goes to the centre of a cell in viewport coordinates, so it takes the same path as a
  // user's click and not just a change of the selection.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
  EXPECT_EQ(w->displayTypeCombo()->currentText(), QStringLiteral("Cyclic"));
  QStringList listed;
  for (int i = 0; i < w->mapAttributeCombo()->count(); ++i)
    listed << w->mapAttributeCombo()->itemText(i);
  EXPECT_EQ(listed, (QStringList{"TIME", "AMP", "ABSAMP"}));

  w->mapAttributeCombo()->setCurrentText(QStringLiteral("AMP"));
  w->displayTypeCombo()->setCurrentIndex(2);
  // The second click is on another row. This time an attribute is remembered, so the type Map and
  // the attribute AMP must both stay.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
  EXPECT_EQ(w->displayTypeCombo()->currentText(), QStringLiteral("Map"));
  EXPECT_EQ(w->mapAttributeCombo()->currentText(), QStringLiteral("AMP"));
  sendRows(*w, {"surfaceB"});
  Plot2DItemGrid* b = grid(*w, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->displayType(), int(Plot2DItemGrid::MapDisplay));
  EXPECT_EQ(b->attributeName(), QStringLiteral("AMP"));
  double range[2];
  // The test surfaces are built with the same value 1 at each point, so the range of AMP shrinks
  // to 1..1. A table with the range of TIME would be noticed at once.
  b->lookupTable()->GetTableRange(range);
  EXPECT_DOUBLE_EQ(range[0], 1.0);
  EXPECT_DOUBLE_EQ(range[1], 1.0);
  // Index 0 is the display in one colour. It applies to grids sent from now on, and B keeps its
  // map display.
  w->displayTypeCombo()->setCurrentIndex(0);
  sendRows(*w, {"surfaceC"});
  EXPECT_EQ(grid(*w, "C")->displayType(), int(Plot2DItemGrid::MonochromeDisplay));
}

TEST_F(InterpretationWindow, StorageAndExternalCubeTakeOnlyTheirKindOfObject)
{
  auto w = window();
  HuxDialogHooks h = hooks();
  DBaseRef<DBaseObject> chosen;
  // The choice is built from chosen at each call, so assigning that variable changes what the next
  // browse returns. An empty reference stands for picking the project itself.
  h.browseHost = [&](HuxDialogHooks::BrowseFilter, const QString&) {
    HuxHostChoice choice;
    choice.valid = true;
    choice.project = QStringLiteral("survey");
    choice.ref = chosen;
    return choice;
  };
  w->setDialogHooks(h);
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), QStringLiteral("out"));
  invoke(w.get(), "surfaceStorageBrowserClicked");
  EXPECT_EQ(w->storageEdit()->text(), QStringLiteral("survey : "));
  chosen = folder;
  invoke(w.get(), "surfaceStorageBrowserClicked");
  EXPECT_EQ(w->storageEdit()->text(), QStringLiteral("survey : ") + folder.path_as_string());
  // A cube is no place to store objects in. The text must keep the folder chosen before, and a
  // message must say that the selection was cancelled.
  chosen = m_cube;
  invoke(w.get(), "surfaceStorageBrowserClicked");
  EXPECT_EQ(w->storageEdit()->text(), QStringLiteral("survey : ") + folder.path_as_string());
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].startsWith("You did not select a ")) << qPrintable(m_messages[0]);
  EXPECT_TRUE(m_messages[0].endsWith("\nSelection cancelled"));

  // The very cube that was refused as a storage place is accepted here, since this field takes
  // seismic datasets.
  invoke(w.get(), "externalCubeBrowse");
  EXPECT_EQ(w->externalCubeEdit()->text(), QStringLiteral("survey : ") + m_cube.path_as_string());
  chosen = folder;
  invoke(w.get(), "externalCubeBrowse");
  EXPECT_EQ(m_messages.last(), QStringLiteral("You did not select a seismic dataset!\nSelection cancelled"));
  EXPECT_EQ(w->externalCubeEdit()->text(), QStringLiteral("survey : ") + m_cube.path_as_string());

  // Sent grids land in the chosen folder.
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceC"});
  selectInPool(*w, "C");
  HuxInterpretationCenter::WindowHooks files;
  // The storage path now leads to the folder, so the grid has to appear there and not at the
  // project's root.
  files.askDataType = [](const QString&, bool&) { return 1; };
  w->setWindowHooks(files);
  w->storageEdit()->setText(QStringLiteral("survey : ") + folder.path_as_string());
  invoke(w.get(), "sendElementsToPM");
  EXPECT_TRUE(folder.child_exists("C"));
}

TEST_F(InterpretationWindow, RenameMarksThePoolAndClosingAModifiedPoolAsks)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  sendRows(*w, {"surfaceA", "surfaceB"});
  invoke(w.get(), "saveCurrentSession");
  // Saving clears the mark, so the later check shows that the rename set it.
  EXPECT_FALSE(w->poolModel()->pool()->isModified());
  selectInPool(*w, "A");
  m_text = QStringLiteral("North");
  invoke(w.get(), "renameElement");
  ASSERT_NE(grid(*w, "North"), nullptr);
  // The rename has to reach the surface record as well as the grid, because the record is saved
  // with its own name.
  EXPECT_EQ(QString::fromStdString(grid(*w, "North")->surface().name()), QStringLiteral("North"));
  EXPECT_TRUE(w->poolModel()->pool()->isModified());

  // The key C switches every grid's contours, each by its own state.
  grid(*w, "B")->showContours(true);
  // North goes from hidden to shown and B from shown to hidden. One common state for both grids
  // would fail one of the two checks.
  QTest::keyClick(w.get(), Qt::Key_C);
  EXPECT_TRUE(grid(*w, "North")->contoursAreShown());
  EXPECT_FALSE(grid(*w, "B")->contoursAreShown());

  m_messages.clear();
  w->show();
  // Answer 1 declines to close: the window stays open with its grids. It was shown before so that
  // its visibility means something.
  m_answers = {1};
  invoke(w.get(), "closeCurrentSession");
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].startsWith("Editor is going to be closed"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->mapGrids().size(), 2);

  // Clearing asks once, removes every grid as an edit and keeps groups.
  invoke(w.get(), "addNewGroup");
  m_messages.clear();
  const int edits = w->editCount();
  m_answers = {0};
  invoke(w.get(), "clearSelectionPool");
  EXPECT_EQ(m_messages, QStringList{"Selection pool will be empty. Continue?"});
  EXPECT_TRUE(w->mapGrids().isEmpty());
  // There is one question but one edit per grid, so the undo below brings back a single grid and
  // not both.
  EXPECT_EQ(w->editCount(), edits + 2);
  EXPECT_EQ(poolNames(*w), QStringList{"Group"});
  invoke(w.get(), "undo");
  EXPECT_EQ(w->mapGrids().size(), 1);
}

TEST_F(InterpretationWindow, ANameTypedInDisplayOptionsRenamesTheEntryAndSurvivesReopening)
{
  QStringList tree;
  QList<QByteArray> map;
  {
    auto w = window();
    w->datasetEdit()->setText(QStringLiteral("SURF"));
    sendRows(*w, {"surfaceA", "surfaceB"});
    // Saved first, so that the pool is unmodified and the mark checked below can only come from
    // the typing.
    invoke(w.get(), "saveCurrentSession");
    selectInPool(*w, "A");
    invoke(w.get(), "editElements");
    auto* editor = w->findChild<Plot2DGridEditor*>();
    ASSERT_NE(editor, nullptr);
    // Typed one key at a time, as a user does.
    editor->nameEdit()->clear();
    QTest::keyClicks(editor->nameEdit(), QStringLiteral("N"));
    // The umlaut is inserted as text between the typed keys. The grid is renamed with every change
    // of the field, and the entry must follow through all the partial names.
    editor->nameEdit()->insert(QStringLiteral("ö"));
    QTest::keyClicks(editor->nameEdit(), QStringLiteral("rth"));
    ASSERT_NE(grid(*w, "Nörth"), nullptr);
    EXPECT_EQ(QString::fromStdString(grid(*w, "Nörth")->surface().name()), QStringLiteral("Nörth"));
    EXPECT_EQ(poolNames(*w), (QStringList{"B", "Nörth"}));
    EXPECT_TRUE(w->poolModel()->pool()->isModified());
    invoke(w.get(), "saveCurrentSession");
    // The tree is taken after the second save; the first one still had the old name.
    tree = poolTree(*w);
    map = mapBytes(*w);
  }
  auto w = window();
  EXPECT_EQ(poolTree(*w), tree);
  EXPECT_EQ(mapBytes(*w), map);
  ASSERT_EQ(w->mapGrids().size(), 2);
}

TEST_F(InterpretationWindow, TwoGridsOfOneNameKeepTheirOwnEntriesThroughRemovalUndoAndReopening)
{
  addSecondRowA();
  QStringList tree;
  QList<QByteArray> map;
  {
    auto w = window();
    w->datasetEdit()->setText(QStringLiteral("SURF"));
    // Both rows named surfaceA match, so three grids are sent, two of them called A.
    sendRows(*w, {"surfaceA", "surfaceB"});
    QList<Plot2DItemGrid*> as = gridsNamed(*w, "A");
    ASSERT_EQ(as.size(), 2);
    // Each row gives its own grid: 7 x 11 points and 9 x 6.
    EXPECT_EQ(as[0]->surface().pointCount() + as[1]->surface().pointCount(), 77 + 54);
    EXPECT_NE(gridBytes(as[0]), gridBytes(as[1]));
    Plot2DItemGrid* first = as[0]->surface().pointCount() == 77 ? as[0] : as[1];
    Plot2DItemGrid* second = first == as[0] ? as[1] : as[0];
    const QStringList both = poolTree(*w);

    // Removing the second takes its own entry; the first keeps its entry.
    selectEntryOf(*w, second);
    m_answers = {0};
    invoke(w.get(), "removeElements");
    EXPECT_EQ(gridsNamed(*w, "A"), QList<Plot2DItemGrid*>{first});
    const QStringList one = poolTree(*w);
    EXPECT_TRUE(one.contains("entry A = " +
                             QString::fromLatin1(QCryptographicHash::hash(gridBytes(first), QCryptographicHash::Sha1).toHex()) +
                             " on map"))
        << qPrintable(one.join('\n'));
    EXPECT_EQ(one.size(), 2);
    invoke(w.get(), "undo");
    // Undo may put the entry back at another place, so the lines are compared without their order.
    // Each line holds the digest of its grid, so the right contents are still required.
    QStringList sortedBoth = both, sortedNow = poolTree(*w);
    sortedBoth.sort();
    sortedNow.sort();
    EXPECT_EQ(sortedNow, sortedBoth);
    invoke(w.get(), "redo");
    EXPECT_EQ(poolTree(*w), one);
    // Both grids are needed again for the cut that follows.
    invoke(w.get(), "undo");

    // The first is still editable: its cut replaces it and its entry.
    w->map()->view()->setDigitizer(linesPolygon(10, 14));
    selectOnMap(*w, {});
    // Selecting by name would take whichever A comes first, so the map's selection is cleared and
    // the grid is selected through its pointer.
    first->setSelected(true);
    invoke(w.get(), "cutInsideDigitizedArea");
    EXPECT_EQ(gridsNamed(*w, "A"), QList<Plot2DItemGrid*>{second});
    EXPECT_EQ(poolNames(*w), (QStringList{"A", "A_c", "B"}));
    invoke(w.get(), "saveCurrentSession");
    tree = poolTree(*w);
    map = mapBytes(*w);
  }
  auto w = window();
  EXPECT_EQ(poolTree(*w), tree);
  EXPECT_EQ(mapBytes(*w), map);
}

TEST_F(InterpretationWindow, DeletingDatasetRowsAsksFirst)
{
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  QTableView* table = w->attributeTable()->tableView();
  table->selectRow(0);
  m_answers = {1};
  invoke(w.get(), "deleteSelectedSurfacesFromDB");
  EXPECT_EQ(table->model()->rowCount(), 3);
  // The row is selected anew, so the second attempt does not depend on what the refused one left
  // selected.
  table->selectRow(0);
  m_answers = {0};
  invoke(w.get(), "deleteSelectedSurfacesFromDB");
  EXPECT_EQ(table->model()->rowCount(), 2);
  // The refused deletion and the accepted one each asked their question.
  EXPECT_EQ(m_messages.size(), 2);
}

TEST_F(InterpretationWindow, TheSelectorOpensOneWindowPerOkAndRefusesAnEmptyName)
{
  HuxIntSessionSelector selector;
  selector.setDialogHooks(hooks());
  selector.startInterpretationSession();
  EXPECT_EQ(m_messages, QStringList{"Session name can not be empty"});
  QList<HuxInterpretationCenter*> windows;
  // The selector calls this for each window it makes, which lets the test install its hooks and
  // keep the pointers for later.
  selector.setWindowPrepared([&](HuxInterpretationCenter* w) {
    w->setDialogHooks(hooks());
    windows << w;
  });
  chooseInBrowser(selector.browser(), m_cube);
  selector.sessionEdit()->setText(QStringLiteral("S2"));
  selector.startInterpretationSession();
  // The same session name is used twice and must give two separate windows, the second not merely
  // raising the first.
  selector.startInterpretationSession();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(windows[0]->sessionName(), QStringLiteral("S2"));
  EXPECT_TRUE(windows[1]->isVisible());
  // Opened to fit a 1280 x 800 screen, the map taking most of the width.
  EXPECT_LE(windows[0]->frameGeometry().width(), 1280);
  EXPECT_LE(windows[0]->frameGeometry().height(), 800);
  // The test looks at real widget sizes, so the map's share of the width depends on the layout of
  // the other panes.
  EXPECT_GT(windows[0]->map()->width(), windows[0]->width() / 2);
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  EXPECT_TRUE(db.hasTable("S2"));
  // Each window is closed once and its pointer is not used afterwards.
  for (HuxInterpretationCenter* w : windows)
    w->close(); // deletes itself
}

TEST_F(InterpretationWindow, GridExportDialogAsksForAFolderAndWritesOneFilePerGrid)
{
  auto grids = vtkSmartPointer<vtkCollection>::New();
  HuxSurface a = m_surfaces[0], c = m_surfaces[2];
  // The collection holds its own reference to each grid, so the temporaries need not be kept.
  grids->AddItem(a.toStructuredPoints(HuxSeismicObject(m_cube)));
  grids->AddItem(c.toStructuredPoints(HuxSeismicObject(m_cube)));
  // Names and grids belong together by position: "sub/C" is the name of the second grid.
  GridExportDlg dialog(m_cube, {"A", "sub/C"}, grids);
  dialog.setDialogHooks(hooks());
  QTemporaryDir dir;
  dialog.setDirectoryChooser([&](QWidget*) { return QString(); });
  dialog.show();
  // Both return statements must have the same type for a lambda without a declared one, hence the
  // cast of the null pointer.
  auto button = [&](const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == text)
        return b;
    return static_cast<QPushButton*>(nullptr);
  };
  button("Export")->click();
  // The refused export leaves the dialog open, so that a folder can still be given.
  EXPECT_EQ(m_messages, QStringList{"Output directory cannot be empty"});
  EXPECT_TRUE(dialog.isVisible());
  button("Browse")->click(); // cancelled: nothing changes
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("directory")->text().isEmpty());
  // The chooser is replaced by one that answers, so the next click on Browse fills the directory
  // field.
  dialog.setDirectoryChooser([&](QWidget*) { return dir.path(); });
  button("Browse")->click();
  EXPECT_EQ(dialog.columnNames(), (QStringList{"INLINE", "CROSSLINE", "X", "Y", "TIME", "AMP", "ABSAMP"}));
  // With the other columns switched off, a line of the file holds nothing but the time and can be
  // compared as a whole.
  for (const char* off : {"INLINE", "CROSSLINE", "X", "Y", "AMP", "ABSAMP"})
    dialog.findChild<QCheckBox*>(off)->setChecked(false);
  EXPECT_EQ(dialog.checkedColumns(), QStringList{"TIME"});
  button("Export")->click();
  EXPECT_FALSE(dialog.isVisible());
  QFile fileA(QDir(dir.path()).filePath("A"));
  ASSERT_TRUE(fileA.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromLatin1(fileA.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 77);
  // The first point is inline 10, crossline 200 with 120 + 10 + 20 = 150, written with up to six
  // significant digits.
  EXPECT_EQ(lines[1].trimmed(), QString::number(120.0 + 10 + 20.0, 'g', 6));
  // The slash of the name becomes an underscore, so no subfolder is needed for the file.
  EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("sub_C")));
}
