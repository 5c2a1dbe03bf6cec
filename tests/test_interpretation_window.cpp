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
#include "HuxSurfaceModel.h"
#include "HuxSurfacePool.h"
#include "HuxSurfaceView.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "Kv3DView.h"
#include "KvCursor.h"
#include "Plot2D.h"
#include "Plot2DItemGrid.h"
#include "Plot2DView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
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

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

using namespace Kalvor;

namespace {

// Cube lines 10..30 by 2, 200..240 by 4, rotated by 20 degrees.
SeismicVolumeData rotatedVolume()
{
  SeismicVolumeData v = namedSamplesVolume(10, 30, 2, 200, 240, 4, 60);
  const double a = 20.0 * M_PI / 180.0;
  const double ix = 12.5, cy = 6.25; // metres per line number
  v.transX[0] = ix * std::cos(a);
  v.transX[1] = -cy * std::sin(a);
  v.transY[0] = ix * std::sin(a);
  v.transY[1] = cy * std::cos(a);
  v.transX[2] = 1000.0;
  v.transY[2] = 5000.0;
  return v;
}

// Points on inlines il0..il1 and crosslines xl0..xl1 (cube steps), time t(il, xl).
HuxSurface surface(const std::string& name, int il0, int il1, int xl0, int xl1,
                   const std::function<double(int, int)>& t)
{
  HuxSurface s;
  s.setName(name);
  s.deltaInline = 2;
  s.deltaCrossline = 4;
  HuxPointList points;
  for (int il = il0; il <= il1; il += 2)
    for (int xl = xl0; xl <= xl1; xl += 4)
      points.append(HuxPoint(il, xl, t(il, xl), 1.0f));
  s.setPoints(points);
  return s;
}

// Everything of the map's grids that an edit may change, by name (undo
// attaches grids again at the end of the map's list).
QList<QByteArray> mapBytes(const HuxInterpretationCenter& w)
{
  QList<QByteArray> out;
  for (Plot2DItemGrid* grid : w.mapGrids()) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << grid->name();
    vtkSmartPointer<vtkStructuredPoints> points = grid->grid()->getVtkStructuredPoints();
    int dims[3];
    points->GetDimensions(dims);
    double origin[3], spacing[3];
    points->GetOrigin(origin);
    points->GetSpacing(spacing);
    s << dims[0] << dims[1] << origin[0] << origin[1] << spacing[0] << spacing[1];
    vtkPointData* data = points->GetPointData();
    for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
      vtkDataArray* a = data->GetArray(i);
      s << QByteArray(a->GetName() ? a->GetName() : "");
      s.writeRawData(static_cast<const char*>(a->GetVoidPointer(0)),
                     int(a->GetNumberOfValues() * a->GetDataTypeSize()));
    }
    const HuxSurface surface = grid->surface();
    s << QString::fromStdString(surface.name());
    for (const HuxPoint& p : surface.points())
      s << p;
    out << bytes;
  }
  std::sort(out.begin(), out.end());
  return out;
}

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

void invoke(QObject* object, const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(object, slot)); }

class InterpretationWindow : public ProjectFixture {
public:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_interpretation_window"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;

  void SetUp() override
  {
    ProjectFixture::SetUp();
    m_cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"), rotatedVolume());
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("SURF"));
    db.setParameters(QStringLiteral("SURF"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=4;"));
    // A and B overlap on inlines 18..22; C stands apart; a second row named A.
    m_surfaces = {surface("surfaceA", 10, 22, 200, 240, [](int il, int xl) { return 120.0 + il + 0.1 * xl; }),
                  surface("surfaceB", 18, 30, 200, 232, [](int il, int) { return 160.0 + 2.0 * il; }),
                  surface("surfaceC", 26, 30, 236, 240, [](int, int) { return 300.0; })};
    for (HuxSurface& s : m_surfaces)
      db.saveSurface(QStringLiteral("SURF"), s, s.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
  }

  HuxDialogHooks hooks()
  {
    HuxDialogHooks h;
    h.message = answeringMessages(m_messages, nullptr, m_answers, 0);
    h.askText = [this](const QString&, const QString&, QString& answer) {
      answer = m_text;
      return true;
    };
    return h;
  }

  std::unique_ptr<HuxInterpretationCenter> window(const QString& session = QStringLiteral("S1"))
  {
    auto w = std::make_unique<HuxInterpretationCenter>();
    w->setDialogHooks(hooks());
    HuxInterpretationCenter::WindowHooks files;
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
    table->clearSelection();
    QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (names.contains(model->index(r, 1).data().toString()))
        table->selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    invoke(&w, "sendSelectedGridsIntoSelectionPool");
  }

  Plot2DItemGrid* grid(HuxInterpretationCenter& w, const QString& name)
  {
    for (Plot2DItemGrid* g : w.mapGrids())
      if (g->name() == name)
        return g;
    return nullptr;
  }

  void selectOnMap(HuxInterpretationCenter& w, const QStringList& names)
  {
    w.map()->scene()->clearSelection();
    for (const QString& name : names)
      if (Plot2DItemGrid* g = grid(w, name))
        g->setSelected(true);
  }

  void selectInPool(HuxInterpretationCenter& w, const QString& name)
  {
    const QModelIndex index = w.poolModel()->indexOfName(name);
    w.poolView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // World polygon around inlines il0..il1 across all crosslines of the cube.
  QPolygonF linesPolygon(int il0, int il1)
  {
    const HuxCubeGeometry& g = HuxSeismicObject(m_cube).geometry;
    auto at = [&](double il, double xl) { return QPointF(g.worldX(il, xl), g.worldY(il, xl)); };
    return QPolygonF({at(il0 - 1, 190), at(il1 + 1, 190), at(il1 + 1, 250), at(il0 - 1, 250)});
  }

  DBaseRef<DBaseSeismicCube> m_cube;
  std::vector<HuxSurface> m_surfaces;
  QStringList m_messages;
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
  EXPECT_TRUE(db.hasTable("S1"));
  EXPECT_TRUE(db.hasTable("S1_polygon"));
  EXPECT_EQ(w->polygonCombo()->count(), 1);

  w->datasetEdit()->setText(QStringLiteral("SURF"));
  ASSERT_EQ(w->attributeTable()->tableView()->model()->rowCount(), 3);
  sendRows(*w, {"surfaceA", "surfaceC"});
  // The row named surfaceA gives the grid A.
  EXPECT_EQ(poolNames(*w), (QStringList{"A", "C"}));
  ASSERT_NE(grid(*w, "A"), nullptr);
  EXPECT_EQ(grid(*w, "A")->surface().pointCount(), m_surfaces[0].pointCount());
  EXPECT_EQ(w->editCount(), 2);
  EXPECT_TRUE(w->action("Undo")->isEnabled());
  EXPECT_FALSE(w->action("Redo")->isEnabled());
}

TEST_F(InterpretationWindow, UndoOfEveryEditKindRestoresTheGridsByteForByte)
{
  struct Case {
    const char* name;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> edit;
    std::function<void(InterpretationWindow&, HuxInterpretationCenter&)> check;
  };
  // A merge of A and B answered with answer: the point count and the time
  // at inline 20, crossline 200 (negative: no point there).
  auto merge = [](const char* name, int answer, int points, double time) {
    return Case{name,
                [answer](InterpretationWindow& t, HuxInterpretationCenter& w) {
                  t.selectOnMap(w, {"A", "B"});
                  t.m_answers = {answer};
                  invoke(&w, "mergeSelectedSurfaces");
                },
                [points, time](InterpretationWindow& t, HuxInterpretationCenter& w) {
                  Plot2DItemGrid* m = t.grid(w, "A_m_B");
                  ASSERT_NE(m, nullptr);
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
    auto w = window();
    w->datasetEdit()->setText(QStringLiteral("SURF"));
    sendRows(*w, {"surfaceA", "surfaceB"});
    m_messages.clear();
    const QList<QByteArray> before = mapBytes(*w);
    const QStringList poolBefore = poolNames(*w);
    ASSERT_EQ(before.size(), 2);
    const int edits = w->editCount();

    c.edit(*this, *w);
    EXPECT_EQ(w->editCount(), edits + 1);
    c.check(*this, *w);
    const QList<QByteArray> after = mapBytes(*w);
    const QStringList poolAfter = poolNames(*w);
    ASSERT_NE(after, before);

    invoke(w.get(), "undo");
    EXPECT_EQ(mapBytes(*w), before);
    EXPECT_EQ(poolNames(*w), poolBefore);
    EXPECT_TRUE(w->action("Redo")->isEnabled());
    invoke(w.get(), "redo");
    EXPECT_EQ(mapBytes(*w), after);
    EXPECT_EQ(poolNames(*w), poolAfter);
    EXPECT_FALSE(w->action("Redo")->isEnabled());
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
  w->map()->view()->setDigitizer(linesPolygon(10, 12));
  w->map()->scene()->clearSelection();
  invoke(w.get(), "cutOutsideDigitizedArea");
  selectOnMap(*w, {"A", "B", "C"});
  invoke(w.get(), "mergeSelectedSurfaces");
  // Overlapping merge solved manually.
  selectOnMap(*w, {"A", "B"});
  m_answers = {3};
  invoke(w.get(), "mergeSelectedSurfaces");
  // Grids that do not overlap merge without a question.
  selectOnMap(*w, {"A", "C"});
  invoke(w.get(), "mergeSelectedSurfaces");
  EXPECT_EQ(m_messages, (QStringList{"No digitization available", "No selected surface",
                                     "Two and only two surfaces should be selected",
                                     "Grid A collides with Grid B, please select proper solution."}));
  EXPECT_EQ(w->editCount(), edits + 1);
  ASSERT_NE(grid(*w, "A_m_C"), nullptr);
  EXPECT_EQ(grid(*w, "A_m_C")->surface().pointCount(), 77 + 6);

  // Removing three grids: Cancel records nothing and the next one is asked;
  // Yes to All asks once for the rest.
  m_messages.clear();
  w->poolView()->selectAll();
  m_answers = {2, 1};
  invoke(w.get(), "removeElements");
  EXPECT_EQ(m_messages.size(), 2);
  EXPECT_EQ(w->editCount(), edits + 1 + 1);
  EXPECT_EQ(w->mapGrids().size(), 1);

  // After an undo a new edit discards the undone record.
  invoke(w.get(), "undo");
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
  auto w = window();
  w->datasetEdit()->setText(QStringLiteral("SURF"));
  w->startButton()->click();
  EXPECT_EQ(w->startButton()->text(), QStringLiteral("Stop Interpretation"));
  const HuxSeismicObject cube(m_cube);
  const double x = cube.geometry.worldX(12, 208), y = cube.geometry.worldY(12, 208);

  // Only the host's keys y and n pick.
  view.interactor()->SetKeyCode('x');
  activeKvCursor()->point(x, y, 120.0 + 12 + 20.8);
  EXPECT_EQ(w->candidate(), nullptr);
  view.interactor()->SetKeyCode('y');
  activeKvCursor()->point(x, y, 120.0 + 12 + 20.8);
  ASSERT_NE(w->candidate(), nullptr);
  EXPECT_EQ(w->candidate()->name(), QStringLiteral("1"));
  EXPECT_EQ(w->attributeTable()->tableView()->selectionModel()->selectedRows().size(), 1);

  invoke(w.get(), "sendCandidateIntoSelectionPool");
  invoke(w.get(), "sendCandidateIntoSelectionPool");
  EXPECT_EQ(m_messages, QStringList{"Surface candidate has already existed in selection pool"});
  EXPECT_EQ(poolNames(*w), QStringList{"1"});
  EXPECT_EQ(w->mapGrids().size(), 1);

  // A pick far from any surface changes nothing.
  activeKvCursor()->point(x, y, 900.0);
  EXPECT_EQ(w->candidate()->name(), QStringLiteral("1"));
  w->startButton()->click();
  EXPECT_EQ(w->startButton()->text(), QStringLiteral("Start Interpretation"));
  EXPECT_EQ(w->candidate()->scene(), nullptr);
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
    invoke(w.get(), "saveCurrentPolygon");
    EXPECT_EQ(w->polygonCombo()->currentText(), QStringLiteral("poly1"));
    selectOnMap(*w, {"A"});
    invoke(w.get(), "cutInsideDigitizedArea");
    selectOnMap(*w, {"A_c", "B"});
    m_answers = {1};
    invoke(w.get(), "mergeSelectedSurfaces");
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
  w->polygonCombo()->setCurrentIndex(1);
  EXPECT_EQ(w->map()->view()->digitizer(), linesPolygon(10, 14));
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
  selectOnMap(*w, {"A", "../B"});
  invoke(w.get(), "gridExport");
  const IrapGrid a = readIrapBinary(QDir(m_folder).filePath("A"));
  ASSERT_TRUE(a.ok) << qPrintable(a.error);
  vtkSmartPointer<vtkStructuredPoints> points = grid(*w, "A")->grid()->getVtkStructuredPoints();
  EXPECT_EQ(a.nx, points->GetDimensions()[0]);
  EXPECT_EQ(a.ny, points->GetDimensions()[1]);
  EXPECT_NEAR(a.rotation, 20.0, 1e-4);
  EXPECT_FLOAT_EQ(a.values[0], float(120.0 + 10 + 20.0));
  EXPECT_TRUE(readIrapBinary(QDir(m_folder).filePath(".._B")).ok);
  EXPECT_FALSE(QFileInfo::exists(QDir(m_folder).filePath("../B")));

  // A name longer than the file system allows is named in a message; the others are written.
  const QString longName = QString(300, QChar(0x00e9));
  grid(*w, "../B")->setName(longName);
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
  EXPECT_EQ(dialog->columnNames(), (QStringList{"INLINE", "CROSSLINE", "X", "Y", "TWT", "AMP"}).mid(0, 4) +
                                       dialog->columnNames().mid(4));
  dialog->findChild<QCheckBox*>("X")->setChecked(false);
  dialog->findChild<QCheckBox*>("Y")->setChecked(false);
  dialog->findChild<QLineEdit*>("directory")->setText(m_folder + "/ascii");
  QDir(m_folder).mkdir("ascii");
  dialog->gridExport();
  const QStringList lines = [&] {
    QFile f(m_folder + "/ascii/A");
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }();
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
  EXPECT_EQ(w->attributeTable()->tableView()->model()->rowCount(), 5);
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
  ASSERT_TRUE(w->poolModel()->indexOfName("C").parent().isValid());
  w->poolView()->selectAll();
  w->storageEdit()->setText(QStringLiteral("survey : "));
  int asked = 0;
  HuxInterpretationCenter::WindowHooks files;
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
  EXPECT_EQ(data->getVtkData()->GetNumberOfPoints(), grid(*w, "A")->grid()->getVtkStructuredPoints()->GetNumberOfPoints());
  EXPECT_TRUE(root.child("Group").child_exists("C"));
  EXPECT_FALSE(root.child_exists("C")) << "the group's child is sent once, inside its folder";

  // Sent again as structured points: the host makes the name unique.
  files.askDataType = [](const QString&, bool&) { return 1; };
  w->setWindowHooks(files);
  selectInPool(*w, "A");
  invoke(w.get(), "sendElementsToPM");
  QStringList names;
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
  EXPECT_EQ(poolNames(*w), QStringList{"A_m_B_expand_backsnap"});
  // Expand cancelled, back-snap on a cube that is not there: nothing recorded.
  const int edits = w->editCount();
  selectOnMap(*w, {"A_m_B_expand_backsnap"});
  m_answers = {3};
  invoke(w.get(), "expandSelectedSurfaces");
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
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
  EXPECT_EQ(w->displayTypeCombo()->currentText(), QStringLiteral("Cyclic"));
  QStringList listed;
  for (int i = 0; i < w->mapAttributeCombo()->count(); ++i)
    listed << w->mapAttributeCombo()->itemText(i);
  EXPECT_EQ(listed, (QStringList{"TIME", "AMP", "ABSAMP"}));

  w->mapAttributeCombo()->setCurrentText(QStringLiteral("AMP"));
  w->displayTypeCombo()->setCurrentIndex(2);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
  EXPECT_EQ(w->displayTypeCombo()->currentText(), QStringLiteral("Map"));
  EXPECT_EQ(w->mapAttributeCombo()->currentText(), QStringLiteral("AMP"));
  sendRows(*w, {"surfaceB"});
  Plot2DItemGrid* b = grid(*w, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->displayType(), int(Plot2DItemGrid::MapDisplay));
  EXPECT_EQ(b->attributeName(), QStringLiteral("AMP"));
  double range[2];
  b->lookupTable()->GetTableRange(range);
  EXPECT_DOUBLE_EQ(range[0], 1.0);
  EXPECT_DOUBLE_EQ(range[1], 1.0);
  w->displayTypeCombo()->setCurrentIndex(0);
  sendRows(*w, {"surfaceC"});
  EXPECT_EQ(grid(*w, "C")->displayType(), int(Plot2DItemGrid::MonochromeDisplay));
}

TEST_F(InterpretationWindow, StorageAndExternalCubeTakeOnlyTheirKindOfObject)
{
  auto w = window();
  HuxDialogHooks h = hooks();
  DBaseRef<DBaseObject> chosen;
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
  chosen = m_cube;
  invoke(w.get(), "surfaceStorageBrowserClicked");
  EXPECT_EQ(w->storageEdit()->text(), QStringLiteral("survey : ") + folder.path_as_string());
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].startsWith("You did not select a ")) << qPrintable(m_messages[0]);
  EXPECT_TRUE(m_messages[0].endsWith("\nSelection cancelled"));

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
  EXPECT_FALSE(w->poolModel()->pool()->isModified());
  selectInPool(*w, "A");
  m_text = QStringLiteral("North");
  invoke(w.get(), "renameElement");
  ASSERT_NE(grid(*w, "North"), nullptr);
  EXPECT_EQ(QString::fromStdString(grid(*w, "North")->surface().name()), QStringLiteral("North"));
  EXPECT_TRUE(w->poolModel()->pool()->isModified());

  // The key C switches every grid's contours, each by its own state.
  grid(*w, "B")->showContours(true);
  QTest::keyClick(w.get(), Qt::Key_C);
  EXPECT_TRUE(grid(*w, "North")->contoursAreShown());
  EXPECT_FALSE(grid(*w, "B")->contoursAreShown());

  m_messages.clear();
  w->show();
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
  EXPECT_EQ(w->editCount(), edits + 2);
  EXPECT_EQ(poolNames(*w), QStringList{"Group"});
  invoke(w.get(), "undo");
  EXPECT_EQ(w->mapGrids().size(), 1);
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
  table->selectRow(0);
  m_answers = {0};
  invoke(w.get(), "deleteSelectedSurfacesFromDB");
  EXPECT_EQ(table->model()->rowCount(), 2);
  EXPECT_EQ(m_messages.size(), 2);
}

TEST_F(InterpretationWindow, TheSelectorOpensOneWindowPerOkAndRefusesAnEmptyName)
{
  HuxIntSessionSelector selector;
  selector.setDialogHooks(hooks());
  selector.startInterpretationSession();
  EXPECT_EQ(m_messages, QStringList{"Session name can not be empty"});
  QList<HuxInterpretationCenter*> windows;
  selector.setWindowPrepared([&](HuxInterpretationCenter* w) {
    w->setDialogHooks(hooks());
    windows << w;
  });
  chooseInBrowser(selector.browser(), m_cube);
  selector.sessionEdit()->setText(QStringLiteral("S2"));
  selector.startInterpretationSession();
  selector.startInterpretationSession();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(windows[0]->sessionName(), QStringLiteral("S2"));
  EXPECT_TRUE(windows[1]->isVisible());
  EXPECT_EQ(windows[0]->size(), QSize(800, 1000));
  HuxDatabase db{HuxSeismicObject(m_cube)};
  db.open();
  EXPECT_TRUE(db.hasTable("S2"));
  for (HuxInterpretationCenter* w : windows)
    w->close(); // deletes itself
}

TEST_F(InterpretationWindow, GridExportDialogAsksForAFolderAndWritesOneFilePerGrid)
{
  auto grids = vtkSmartPointer<vtkCollection>::New();
  HuxSurface a = m_surfaces[0], c = m_surfaces[2];
  grids->AddItem(a.toStructuredPoints(HuxSeismicObject(m_cube)));
  grids->AddItem(c.toStructuredPoints(HuxSeismicObject(m_cube)));
  GridExportDlg dialog(m_cube, {"A", "sub/C"}, grids);
  dialog.setDialogHooks(hooks());
  QTemporaryDir dir;
  dialog.setDirectoryChooser([&](QWidget*) { return QString(); });
  dialog.show();
  auto button = [&](const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == text)
        return b;
    return static_cast<QPushButton*>(nullptr);
  };
  button("Export")->click();
  EXPECT_EQ(m_messages, QStringList{"Output directory cannot be empty"});
  EXPECT_TRUE(dialog.isVisible());
  button("Browse")->click(); // cancelled: nothing changes
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("directory")->text().isEmpty());
  dialog.setDirectoryChooser([&](QWidget*) { return dir.path(); });
  button("Browse")->click();
  EXPECT_EQ(dialog.columnNames(), (QStringList{"INLINE", "CROSSLINE", "X", "Y", "TIME", "AMP", "ABSAMP"}));
  for (const char* off : {"INLINE", "CROSSLINE", "X", "Y", "AMP", "ABSAMP"})
    dialog.findChild<QCheckBox*>(off)->setChecked(false);
  EXPECT_EQ(dialog.checkedColumns(), QStringList{"TIME"});
  button("Export")->click();
  EXPECT_FALSE(dialog.isVisible());
  QFile fileA(QDir(dir.path()).filePath("A"));
  ASSERT_TRUE(fileA.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromLatin1(fileA.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 77);
  EXPECT_EQ(lines[1].trimmed(), QString::number(120.0 + 10 + 20.0, 'g', 6));
  EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("sub_C")));
}
