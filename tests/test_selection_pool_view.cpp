// The selection pool in its tree model and view, with real grid items: check
// boxes through groups, rows and parents, adding and removing, and clicks on
// the empty area. Also the options editor of the map's grids and the session
// grids stored and read back.

#include "DatabaseFixture.h"
#include "GridItems.h"

#include "HuxSessionGrids.h"
#include "HuxSurfaceModel.h"
#include "HuxSurfacePoolRow.h"
#include "HuxSurfaceView.h"
#include "Plot2D.h"
#include "Plot2DGridEditor.h"

#include "ColorPaletteWidget.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QPainter>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace Kalvor;

namespace {

using Entry = boost::shared_ptr<HuxSurfaceElement>;
using Group = boost::shared_ptr<HuxSurfaceElementGroup>;

// Builds a small tree from four real grid items, adding each entry through the model as the
// program would. The tests reach entries by position, with G at row 2, N at row 0 of G and C at
// row 1, so another order of adding changes what their indexes mean. The map owns the items and
// the entries only refer to them; tests hide or delete an item through the map and then ask the
// model what its row shows.
struct PoolFixture : ::testing::Test {
  PoolFixture()
  {
    for (const char* name : {"A", "AB", "B", "C"}) {
      auto* item = new Plot2DItemGrid(makeGrid({}), QColor(Qt::red));
      item->setName(name);
      grids[name] = std::unique_ptr<Plot2DItemGrid>(item);
    }
    pool.reset(new HuxSurfacePool);
    // The pool has to be set before the first entry is added: without one, addElement throws
    // std::logic_error.
    model.setPool(pool);
    // AB, A, G[N[B], C]
    model.addElement(QModelIndex(), Entry(new HuxSurfaceElement(grids["AB"].get())));
    model.addElement(QModelIndex(), Entry(new HuxSurfaceElement(grids["A"].get())));
    model.addElement(QModelIndex(), Group(new HuxSurfaceElementGroup("G")));
    const QModelIndex g = model.index(2, 0);
    model.addElement(g, Group(new HuxSurfaceElementGroup("N")));
    model.addElement(model.index(0, 0, g), Entry(new HuxSurfaceElement(grids["B"].get())));
    model.addElement(g, Entry(new HuxSurfaceElement(grids["C"].get())));
  }
  // Members are destroyed from last to first: the model and the pool with its entries go before
  // the grids the entries point to.
  std::map<std::string, std::unique_ptr<Plot2DItemGrid>> grids;
  boost::shared_ptr<HuxSurfacePool> pool;
  HuxSurfaceModel model;
};

vtkSmartPointer<vtkLookupTable> grey(double low, double high)
{
  auto t = vtkSmartPointer<vtkLookupTable>::New();
  t->SetNumberOfTableValues(2);
  t->SetTableRange(low, high);
  t->Build();
  return t;
}

// Qt keeps a check state as an int, 0 for Unchecked and 2 for Checked. An invalid index yields an
// empty variant, which also reads as 0, so the caller needs an index known to exist.
Qt::CheckState checkOf(const QModelIndex& index)
{
  return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
}

} // namespace

// A model without a pool counts as empty when read, but a change to it throws rather than being
// dropped in silence.
TEST(SurfaceModel, NothingBeforeAPool)
{
  HuxSurfaceModel model;
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
  EXPECT_FALSE(model.index(0, 0).isValid());
  EXPECT_THROW(model.addElement(QModelIndex(), Entry(new HuxSurfaceElement("x"))), std::logic_error);
  EXPECT_THROW(model.removeElement(QModelIndex(), Entry(new HuxSurfaceElement("x"))), std::logic_error);
}

TEST_F(PoolFixture, RowsParentsAndTheInvalidIndexes)
{
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 1);
  const QModelIndex g = model.index(2, 0);
  const QModelIndex n = model.index(0, 0, g);
  const QModelIndex b = model.index(0, 0, n);
  EXPECT_EQ(g.data().toString(), "G");
  EXPECT_EQ(n.data().toString(), "N");
  EXPECT_EQ(b.data().toString(), "B");
  EXPECT_EQ(model.rowCount(g), 2);
  EXPECT_EQ(model.parent(b), n);
  EXPECT_EQ(model.parent(n), g);
  EXPECT_FALSE(model.parent(g).isValid());
  EXPECT_FALSE(model.index(2, 0, g).isValid()) << "row equal to the child count";
  EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid()) << "under a plain entry";
  EXPECT_FALSE(model.index(-1, 0).isValid());
  // 61 is 1 + 4 + 8 + 16 + 32: selectable, drag enabled, drop enabled, user checkable and enabled.
  // The 2 for editable is absent, so the view offers no renaming.
  EXPECT_EQ(model.flags(b), Qt::ItemFlags(61));
  EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_FALSE(model.data(b, Qt::DecorationRole).value<QPixmap>().isNull());
  EXPECT_TRUE(pool->isModified());
}

// A group reads its state from its first child, down to a grid, and hands a new state to the grids
// below it. With B hidden, N and therefore G read Unchecked although C is still visible.
TEST_F(PoolFixture, CheckingAGroupShowsEveryGridBelowIt)
{
  const QModelIndex g = model.index(2, 0);
  const QModelIndex n = model.index(0, 0, g);
  grids["B"]->setVisible(false);
  EXPECT_EQ(checkOf(g), Qt::Unchecked) << "its first child (N, through B) is hidden";
  EXPECT_EQ(checkOf(model.index(1, 0, g)), Qt::Checked);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(model.setData(g, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(grids["B"]->isVisible());
  EXPECT_EQ(checkOf(g), Qt::Checked);
  EXPECT_EQ(checkOf(n), Qt::Checked);
  ASSERT_EQ(changed.size(), 1);
  // The first argument of dataChanged is the top left index. One signal comes, for G, although N
  // and B change too.
  EXPECT_EQ(changed[0][0].toModelIndex(), g);
  model.setData(g, Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_FALSE(grids["C"]->isVisible());
  EXPECT_FALSE(grids["B"]->isVisible());
}

// Removal by name searches the whole tree and answers with a bool. Taking A out moves G from row 2
// to row 1, which is why the later index of N starts from row 1.
TEST_F(PoolFixture, RemovalsByWholeNameAndThroughGroups)
{
  // "A" listed after "AB": its own entry goes, "AB" stays.
  ASSERT_TRUE(model.removeElementNamed("A"));
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0, 0).data().toString(), "AB");
  EXPECT_FALSE(model.removeElementNamed("A"));
  EXPECT_FALSE(model.removeElementNamed("N "));
  // A nested entry is found and removed under its own parent.
  pool->setModified(false);
  ASSERT_TRUE(model.removeElementNamed("B"));
  const QModelIndex n = model.index(0, 0, model.index(1, 0));
  EXPECT_EQ(model.rowCount(n), 0);
  EXPECT_TRUE(pool->isModified());
  // Errors leave the model as it was.
  EXPECT_THROW(model.addElement(model.index(0, 0), Entry(new HuxSurfaceElement("x"))), std::logic_error);
  // Unlike removal by name, which answers false when nothing matches, removing an entry that is
  // not under the given parent throws.
  EXPECT_THROW(model.removeElement(QModelIndex(), Entry(new HuxSurfaceElement("x"))), std::logic_error);
  EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(PoolFixture, EntriesFoundByTheirGridAndInsertedAtARow)
{
  // A second grid named like the first: each entry is found by its own grid.
  auto twin = std::make_unique<Plot2DItemGrid>(makeGrid({}), QColor(Qt::blue));
  twin->setName("A");
  // The rows are now the twin, AB, A, G. The twin is local to this test and dies before the
  // fixture's pool, so its entry has to survive a short time without a grid.
  model.insertElement(QModelIndex(), 0, Entry(new HuxSurfaceElement(twin.get())));
  EXPECT_EQ(pool->findByItem(twin.get())->item(), twin.get());
  EXPECT_EQ(pool->findByItem(grids["A"].get())->item(), grids["A"].get());
  EXPECT_EQ(pool->findByItem(nullptr), nullptr);
  ASSERT_TRUE(model.removeElementOf(grids["A"].get()));
  EXPECT_EQ(pool->findByItem(grids["A"].get()), nullptr);
  EXPECT_EQ(pool->findByItem(twin.get())->item(), twin.get());
  EXPECT_FALSE(model.removeElementOf(grids["A"].get()));

  // Rows past the end, and -1, append; inside a group too, where the grid
  // found by its entry is nested.
  const struct {
    int row;
    int at;
  } cases[] = {{0, 0}, {2, 2}, {99, 5}, {-1, 6}};
  // After the removal the rows are the twin, AB, G. Row 0 puts the new entry in front, row 2 puts
  // it between the twin and AB, 99 lands at row 5 behind G, and -1 at row 6 behind that.
  for (const auto& c : cases) {
    model.insertElement(QModelIndex(), c.row, Entry(new HuxSurfaceElement(QString::number(c.row))));
    EXPECT_EQ(model.index(c.at, 0).data().toString(), QString::number(c.row));
  }
  // There are seven rows, with G followed by the entries 99 and -1, so G is at 7 - 3 = 4.
  const QModelIndex g = model.index(model.rowCount() - 3, 0);
  ASSERT_EQ(g.data().toString(), "G");
  model.insertElement(g, 1, Entry(new HuxSurfaceElement("inside")));
  EXPECT_EQ(model.index(1, 0, g).data().toString(), "inside");
  EXPECT_EQ(model.rowCount(g), 3);
  EXPECT_EQ(model.parent(model.index(1, 0, g)), g);
  ASSERT_TRUE(model.removeElementOf(grids["C"].get()));
  EXPECT_EQ(model.rowCount(g), 2);
  EXPECT_THROW(model.insertElement(model.index(0, 0), 0, Entry(new HuxSurfaceElement("x"))), std::logic_error);
}

// An entry keeps its name when its item is deleted, but its check box and symbol fall back to
// Unchecked and an empty pixmap.
TEST_F(PoolFixture, AGridThatGoesLeavesAnUncheckedEntryWithoutSymbol)
{
  grids["C"].reset();
  const QModelIndex c = model.index(1, 0, model.index(2, 0));
  EXPECT_EQ(c.data().toString(), "C");
  EXPECT_EQ(checkOf(c), Qt::Unchecked);
  EXPECT_TRUE(model.data(c, Qt::DecorationRole).value<QPixmap>().isNull());
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Checking the row still counts as handled and sends its signal, but with no item to show the
  // state stays Unchecked.
  EXPECT_TRUE(model.setData(c, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(checkOf(c), Qt::Unchecked);
}

TEST_F(PoolFixture, ALeftClickBelowTheRowsClearsTheSelection)
{
  HuxSurfaceView view;
  view.setModel(&model);
  view.resize(300, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
  // Even fully expanded the tree has only six rows in a view 400 pixels high, so this point hits
  // none of them.
  const QPoint empty(20, view.viewport()->height() - 5);
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, empty);
  EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, empty);
  EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(view.selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_THROW(view.setModel(nullptr), std::logic_error);
}

// With two items the editor locks the controls for what belongs to one item alone and writes the
// others to each item in its list.
TEST(GridEditor, SeveralItemsShareOpacityAndContoursButNotNameOrColour)
{
  Plot2DItemGrid a(makeGrid({}), QColor(Qt::red)), b(makeGrid({}), QColor(Qt::blue));
  a.setName("a");
  b.setName("b");
  Plot2DGridEditor editor;
  editor.setItems({&a, &b});
  EXPECT_FALSE(editor.nameEdit()->isEnabled());
  EXPECT_FALSE(editor.displayTypeCombo()->isEnabled());
  EXPECT_FALSE(editor.colourChooser()->isEnabled());
  editor.opacitySlider()->setValue(80);
  EXPECT_DOUBLE_EQ(a.opacity(), 0.8);
  EXPECT_DOUBLE_EQ(b.opacity(), 0.8);

  // A new increment shows the contours of every item, hidden ones too.
  EXPECT_FALSE(a.contoursAreShown());
  editor.incrementValues()->setCurrentIndex(editor.incrementValues()->findText("50"));
  EXPECT_TRUE(a.contoursAreShown());
  EXPECT_TRUE(b.contoursAreShown());
  EXPECT_EQ(b.contourIncrement(), 50);
  editor.levelsButton()->setChecked(true);
  EXPECT_EQ(a.contourMode(), Plot2DItemGrid::ByLevels);
  EXPECT_TRUE(editor.levelCounts()->isEnabled());
  EXPECT_FALSE(editor.incrementValues()->isEnabled());

  // Pens: "NoShift" switches the highlight off and keeps frequency 5.
  editor.shiftFrequency()->setCurrentText("4");
  EXPECT_TRUE(a.highlightEnabled());
  EXPECT_EQ(b.highlightFrequency(), 4);
  editor.normalWidth()->setValue(3);
  EXPECT_EQ(a.normalPen().width(), 3);
  editor.shiftFrequency()->setCurrentIndex(0);
  EXPECT_FALSE(b.highlightEnabled());
  EXPECT_EQ(b.highlightFrequency(), 5);
  editor.shiftFrequency()->setCurrentText("not a number");
  EXPECT_FALSE(a.highlightsLevel(5));

  // Renames are for a single item.
  editor.nameEdit()->setText("renamed");
  // setText works on a disabled field too, so locking it isn't enough: with two items the editor
  // must ignore the new name itself.
  EXPECT_EQ(a.name(), "a");
}

TEST(GridEditor, LoadingShowsTheItemAndChangesNothing)
{
  Plot2DItemGrid map(makeGrid({}), attributeLookupTable(*makeGrid({}), "AMP"));
  map.setAttributeName("AMP");
  map.setMapDisplay(map.lookupTable(), "AMP");
  map.setOpacity(0.3);
  map.setContourMode(Plot2DItemGrid::ByLevels);
  map.setContourLevels(7);
  Plot2DGridEditor editor;
  editor.setItems({&map});
  EXPECT_EQ(map.attributeName(), "AMP") << "loading must not switch the item's attribute";
  EXPECT_EQ(editor.displayTypeCombo()->currentIndex(), 1);
  // The combo doesn't follow the item here: it stands on TIME while the item keeps AMP. Writing
  // the controls back on loading would therefore switch the item.
  EXPECT_EQ(editor.attributeCombo()->currentText(), "TIME") << "the combo's first attribute";
  EXPECT_EQ(editor.opacitySlider()->value(), 30);
  EXPECT_TRUE(editor.levelsButton()->isChecked());
  EXPECT_EQ(editor.levelCounts()->currentText(), "7");
  EXPECT_FALSE(map.contoursAreShown());

  // As the user does: another attribute, then the monochrome colour.
  editor.attributeCombo()->setCurrentText("AMP");
  // The combo already stood on TIME after loading, so choosing it at once would have emitted no
  // change. Going by way of AMP makes the return to index 0 a real one.
  editor.attributeCombo()->setCurrentIndex(0);
  EXPECT_EQ(map.attributeName(), "TIME");
  editor.displayTypeCombo()->setCurrentIndex(0);
  editor.colourChooser()->set_color(QColor(1, 2, 3));
  EXPECT_EQ(map.displayType(), Plot2DItemGrid::MonochromeDisplay);
  EXPECT_EQ(map.color(), QColor(1, 2, 3));
  editor.nameEdit()->setText("new name");
  EXPECT_EQ(map.name(), "new name");
}

TEST(GridEditor, ItemsThatGoLeaveTheEditor)
{
  auto item = std::make_unique<Plot2DItemGrid>(makeGrid({}), QColor(Qt::red));
  Plot2DGridEditor editor;
  editor.setItems({item.get()});
  // The item dies while the editor still lists it. The editor has to drop it by itself, or the
  // control changes below would write to freed memory; they only have to return.
  item.reset();
  EXPECT_TRUE(editor.items().isEmpty());
  editor.opacitySlider()->setValue(10);
  editor.nameEdit()->setText("x");
}

// Adds nothing to DatabaseTest, whose db the tests use; it only gives them their own suite name.
class SessionGrids : public DatabaseTest {};

TEST_F(SessionGrids, GridItemsComeBackAsTheyWereStored)
{
  const QString session = "s";
  db.createInterpretationSession(session);
  GridSpec spec;
  spec.hole = [](int i, int j) { return i == 2 && j == 1; };
  Plot2DItemGrid map(makeGrid(spec), attributeLookupTable(*makeGrid(spec), "AMP"));
  map.setName("map");
  map.setAttributeName("AMP");
  map.setMapDisplay(map.lookupTable(), "AMP");
  // Has a colour table but no attribute name, and so comes back as a monochrome item, not a map.
  Plot2DItemGrid noAttribute(makeGrid(spec), grey(0, 1));
  noAttribute.setName("plain map");
  Plot2DItemGrid hidden(makeGrid(spec), QColor(Qt::green));
  hidden.setName("hidden");
  hidden.setVisible(false);
  Plot2DItemGrid invalid(makeGrid(spec), QColor());
  invalid.setName("no colour");
  HuxSurface record;
  record.appendPoint(HuxPoint(3, 4, 120.0, 2.0f));
  hidden.setSurface(record);
  saveSurfacePool(db, session, {&map, &noAttribute, &hidden, &invalid});

  const QList<Plot2DItemGrid*> loaded = loadSurfacePool(db, session);
  ASSERT_EQ(loaded.size(), 4);
  // The caller owns the loaded items, so they are wrapped before the checks.
  std::vector<std::unique_ptr<Plot2DItemGrid>> owned(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded[0]->name(), "map");
  EXPECT_EQ(loaded[0]->displayType(), Plot2DItemGrid::MapDisplay);
  EXPECT_EQ(loaded[0]->attributeName(), "AMP");
  EXPECT_EQ(loaded[0]->image(), map.image());
  EXPECT_EQ(loaded[1]->displayType(), Plot2DItemGrid::MonochromeDisplay) << "a map without attribute";
  EXPECT_FALSE(loaded[2]->isVisible());
  EXPECT_EQ(loaded[2]->color(), QColor(Qt::green));
  EXPECT_EQ(loaded[2]->surface().pointCount(), 1);
  EXPECT_EQ(loaded[3]->color(), QColor(Qt::black));
  EXPECT_EQ(countDefined(*loaded[0]->grid()), spec.nx * spec.ny - 1);
}

TEST_F(SessionGrids, ThePoolTravelsWithItsSessionRow)
{
  db.createInterpretationSession("s");
  boost::shared_ptr<HuxSurfacePool> pool(new HuxSurfacePool);
  Group g(new HuxSurfaceElementGroup("G"));
  g->addChild(Entry(new HuxSurfaceElement("x")));
  pool->append(g);
  saveSessionInfo(db, "s", "storage", "dataset", pool);
  EXPECT_FALSE(pool->isModified());
  // Loading fills a pool that the caller made. Comparing the byte forms covers the group and its
  // child together.
  boost::shared_ptr<HuxSurfacePool> back(new HuxSurfacePool);
  QString storage, dataset;
  loadSessionInfo(db, "s", storage, dataset, back);
  EXPECT_EQ(storage, "storage");
  EXPECT_EQ(back->toBytes(), pool->toBytes());
}

TEST_F(SessionGrids, RestoredRecordsTakeTheirStepsFromTheirSpacingOrElseTheSurfaceDataset)
{
  // A cube at a world origin, turned by 30 degrees; one inline step is 12.5 m, one crossline step 25 m.
  db.close();
  HuxSeismicObject turned = object();
  const double a = 30.0 * M_PI / 180.0;
  // One inline step is spread over x and y: 12.5 cos 30 = 10.83 and 12.5 sin 30 = 6.25. Only the
  // length of both gives 12.5, so a spacing can't be compared with transX alone.
  turned.geometry.transX[0] = 12.5 * std::cos(a);
  turned.geometry.transY[0] = 12.5 * std::sin(a);
  turned.geometry.transX[1] = -25.0 * std::sin(a);
  turned.geometry.transY[1] = 25.0 * std::cos(a);
  turned.geometry.transX[2] = 419680.46;
  turned.geometry.transY[2] = 6722924.21;
  turned.geometry.angle = 30.0;
  db.setObject(turned);
  ASSERT_TRUE(db.open(false));
  db.createSurfaceTable("stepped");
  db.setParameters("stepped", "DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=5;");
  db.createSurfaceTable("unstepped");
  db.setParameters("unstepped", "DATASET_TYPE=SURFACE;");

  // Spacing divided by the length of one line step gives the steps: 25 / 12.5 = 2 and 75 / 25 = 3.
  // With 12.5 * 1.5 the inline quotient is 1.5, so both steps come from the dataset, even though
  // 25 / 25 = 1 would fit the crosslines. Where neither source has steps, they stay 0.
  const struct {
    const char* name;
    double spacing[2];
    const char* dataset;
    int steps[2];
  } cases[] = {
      {"spacing of 2 and 3 lines", {25.0, 75.0}, "stepped", {2, 3}},
      {"spacing of one line, no dataset", {12.5, 25.0}, "", {1, 1}},
      {"no spacing: the dataset's", {0.0, 0.0}, "stepped", {4, 5}},
      {"a spacing between lines: the dataset's", {12.5 * 1.5, 25.0}, "stepped", {4, 5}},
      {"no spacing, no dataset", {0.0, 0.0}, "", {0, 0}},
      {"no spacing, a dataset without steps", {0.0, 0.0}, "unstepped", {0, 0}},
      {"no spacing, a dataset that is not there", {0.0, 0.0}, "gone", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.createInterpretationSession("s");
    HuxSurfacePoolRow row;
    row.surface = "north";
    row.grid = vtkSmartPointer<vtkStructuredPoints>::New();
    row.grid->SetDimensions(3, 2, 1);
    row.grid->SetSpacing(c.spacing[0], c.spacing[1], 0.0);
    row.grid->AllocateScalars(VTK_FLOAT, 1);
    row.record.setName("north");
    // A single point has no neighbour to measure a distance to, so the steps can't come from the
    // record's points.
    row.record.appendPoint(HuxPoint(104, 15, 250.0, 1.0f));
    db.saveSurfacePool("s", {row});
    const QList<Plot2DItemGrid*> loaded = loadSurfacePool(db, "s", c.dataset);
    // The rounds share the session name s, so a new round must not add to the row of the one
    // before.
    ASSERT_EQ(loaded.size(), 1);
    std::unique_ptr<Plot2DItemGrid> item(loaded[0]);
    EXPECT_EQ(item->surface().deltaInline, c.steps[0]);
    EXPECT_EQ(item->surface().deltaCrossline, c.steps[1]);
    EXPECT_EQ(item->surface().pointCount(), 1);
  }
}

// A row with no grid must still give an item with a name, and each call on it has to cope with the
// missing grid. The suite has another name because GoogleTest allows no mix of TEST and TEST_F in
// one suite.
TEST(SessionGridRows, ARowWithoutGridGivesAnItemThatShowsNothing)
{
  HuxSurfacePoolRow row;
  row.surface = "empty";
  row.displayType = 0;
  row.mapAttribute = "TIME";
  std::unique_ptr<Plot2DItemGrid> item(gridItemOf(row));
  EXPECT_EQ(item->name(), "empty");
  EXPECT_TRUE(item->image().isNull());
  EXPECT_TRUE(item->boundingRect().isEmpty());
  Plot2DItemGrid other(makeGrid({}), QColor(Qt::red));
  EXPECT_FALSE(item->collidesWithItem(&other, Qt::IntersectsItemShape));
  EXPECT_FALSE(other.collidesWithItem(item.get(), Qt::IntersectsItemShape));
  HuxDialogHooks yes;
  yes.message = [](const HuxMessage&) { return 0; };
  item->setDialogHooks(yes);
  EXPECT_FALSE(item->cutByPolygon(QPolygonF({{0, 0}, {1, 0}, {0, 1}}), HuxSeismicObject(), true));
  item->showContours(true);
  EXPECT_TRUE(item->contours().isEmpty());
  Plot2D plot;
  // release() gives up ownership; if the pointer were kept, the item would be deleted twice.
  item.release()->attach(&plot); // the plot's now
  QImage canvas(50, 50, QImage::Format_ARGB32);
  QPainter painter(&canvas);
  // No result is checked: painting just has to get through an item that has no image.
  plot.scene()->render(&painter);
}
