// The grid map item: construction and copies, the highlight rule, the overlap
// test, the cut by polygon, host contours, its legend row and its picture on
// the map, with unequal spacings, holes and rotated grids.

#include "ActiveView.h"
#include "GridItems.h"

#include "HostInterp.h"
#include "KvWorkspace.h"
#include "HuxSeismicObject.h"
#include "HuxSurfaceMerge.h"
#include "SurveyGeometry.h"
#include "VtkByteArray.h"
#include "Plot2D.h"
#include "Plot2DGridLegend.h"
#include "Plot2DLegend.h"
#include "Plot2DLegendItem.h"
#include "Plot2DView.h"

#include "KvDisplayFunctions.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

using namespace Kalvor;

namespace {

// Exercises Plot2DItemGrid from construction to destruction: what it stores, when it overlaps
// another grid, what a cut removes, and what its legend row, picture and 3D companions show. Most
// tests make a raster from a GridSpec with makeGrid, and cubeOf and surfaceOf give the cube and
// points on the same lattice, so node and line numbers agree. Tests that contour or use the 3D
// view share one host interpreter through GridItemOnHost. Change signals and 3D companions appear
// only once emission is enabled, so the order of those calls matters. The last two tests repeat
// cut and overlap on the lattices from surveyCases.
vtkSmartPointer<vtkLookupTable> grey(double low, double high)
{
  auto t = vtkSmartPointer<vtkLookupTable>::New();
  // Two entries only, black at the low end and white at the high end, so a node's value can be
  // told from its pixel.
  t->SetNumberOfTableValues(2);
  t->SetTableValue(0, 0, 0, 0, 1);
  t->SetTableValue(1, 1, 1, 1, 1);
  t->SetTableRange(low, high);
  return t;
}

// A cube whose lattice is the grid's: inline i, crossline j at the node.
HuxSeismicObject cubeOf(const GridSpec& s)
{
  HuxSeismicObject cube;
  cube.kind = HuxSeismicObject::SeismicCube;
  HuxCubeGeometry& g = cube.geometry;
  // Line numbers are node indices, starting at 0 and ending at nx - 1 and ny - 1.
  g.inlineRange[0] = 0;
  g.inlineRange[1] = s.nx - 1;
  g.crosslineRange[0] = 0;
  g.crosslineRange[1] = s.ny - 1;
  const double a = s.angle * M_PI / 180.0;
  // The transform turns the node offset about the grid's origin. At 90 degrees with dx = 20,
  // inline 5 and crossline 0 lie at (ox, oy + 100).
  g.transX[0] = s.dx * std::cos(a);
  g.transX[1] = -s.dy * std::sin(a);
  g.transX[2] = s.ox;
  g.transY[0] = s.dx * std::sin(a);
  g.transY[1] = s.dy * std::cos(a);
  g.transY[2] = s.oy;
  g.angle = s.angle;
  return cube;
}

// Holes get no point, so the surface has as many points as the grid has defined nodes. The cut
// test relies on the two counts falling together.
HuxSurface surfaceOf(const GridSpec& s)
{
  HuxSurface surface;
  surface.setName("s");
  for (int i = 0; i < s.nx; ++i)
    for (int j = 0; j < s.ny; ++j)
      if (!s.hole(i, j))
        surface.appendPoint(HuxPoint(i, j, s.time(i, j), 1.0f));
  return surface;
}

// Stands in for the user: every message gets the given button, 0 to go ahead with a cut and 1 to
// decline. The counter is held by pointer, so it must outlive the hooks.
HuxDialogHooks answering(int button, int* asked = nullptr)
{
  HuxDialogHooks hooks;
  hooks.message = [=](const HuxMessage& m) {
    if (asked)
      ++*asked;
    EXPECT_EQ(m.title, "Surface Edit");
    return button;
  };
  return hooks;
}

} // namespace

// The two constructors choose the display: a lookup table gives a map, a colour gives monochrome
// without a table.
TEST(GridItem, NewItemsCarryTheirDefaults)
{
  Plot2DItemGrid map(makeGrid({}), grey(0, 1));
  EXPECT_EQ(map.displayType(), Plot2DItemGrid::MapDisplay);
  EXPECT_TRUE(map.attributeName().isEmpty());
  EXPECT_EQ(map.data(0).toInt(), 999);
  EXPECT_DOUBLE_EQ(map.opacity(), 0.5);
  EXPECT_FALSE(map.highlightEnabled());
  EXPECT_EQ(map.highlightFrequency(), 5);
  EXPECT_EQ(map.contourIncrement(), 25);
  EXPECT_EQ(map.symbol()->style(), Plot2DSymbol::Image);
  EXPECT_TRUE(map.flags() & QGraphicsItem::ItemIsSelectable);

  Plot2DItemGrid mono(makeGrid({}), QColor(10, 20, 30));
  EXPECT_EQ(mono.displayType(), Plot2DItemGrid::MonochromeDisplay);
  EXPECT_FALSE(mono.lookupTable());
  EXPECT_EQ(mono.symbol()->brush().color(), QColor(10, 20, 30));
  EXPECT_EQ(mono.normalPen().widthF(), 10.0);
  EXPECT_EQ(mono.highlightPen().color(), QColor(Qt::red));

  GridSpec s = sizedGrid(5, 3, 25.0, 12.5);
  // The rectangle runs from first to last node, with no half cell around it: 4 * 25 = 100 wide and
  // 2 * 12.5 = 25 high.
  Plot2DItemGrid rect(makeGrid(s), QColor(Qt::red));
  EXPECT_EQ(rect.boundingRect(), QRectF(1000, 2000, 100, 25));
}

// A level is highlighted when its index is a positive multiple of the frequency, so index 0 is
// left out even at frequency 1. A frequency of zero or less highlights nothing, as does the switch
// being off.
TEST(GridItem, HighlightRuleSkipsTheLowestLevelAndNeverDividesByZero)
{
  Plot2DItemGrid item(makeGrid({}), QColor(Qt::blue));
  struct Case {
    bool enabled;
    int frequency;
    QList<int> highlighted; // of levels 0 to 10
  };
  const Case cases[] = {{true, 5, {5, 10}}, {true, 4, {4, 8}}, {true, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                        {false, 5, {}},     {true, 0, {}},     {true, -3, {}}};
  for (const Case& c : cases) {
    item.setHighlightEnabled(c.enabled);
    item.setHighlightFrequency(c.frequency);
    QList<int> got;
    // Eleven levels are enough to show two multiples of 5 and of 4.
    for (int i = 0; i <= 10; ++i)
      if (item.highlightsLevel(i))
        got << i;
    EXPECT_EQ(got, c.highlighted) << c.enabled << " " << c.frequency;
  }
}

// Our grid spans x 1000 to 1080 and y 2000 to 2030. A node of the other grid counts when the cell
// it falls in is past our first row and column and both nodes are defined.
TEST(GridItem, OverlapNeedsDefinedNodesBeyondTheFirstRowAndColumn)
{
  GridSpec mine = sizedGrid(5, 4, 20.0, 10.0);
  Plot2DItemGrid item(makeGrid(mine), QColor(Qt::red));
  struct Case {
    const char* what;
    GridSpec other;
    bool collides;
  };
  auto spec = [](double ox, double oy, int nx, int ny, double dx, double dy) {
    GridSpec s = sizedGrid(nx, ny, dx, dy);
    s.ox = ox;
    s.oy = oy;
    return s;
  };
  // The interior node at (1045, 2015) is 45 / 20 = 2.25 columns and 1.5 rows in, so it falls in
  // cell (2, 1). With spacing 17 by 13 from (990, 1990), the node at (1024, 2016) falls in cell
  // (1, 1).
  std::vector<Case> cases = {
      {"only the first column", spec(1000 - 30, 2000, 2, 4, 30.0, 10.0), false},
      {"only the first row", spec(1000, 2000 - 7, 5, 1, 20.0, 7.0), false},
      {"interior node", spec(1045, 2015, 1, 1, 5.0, 5.0), true},
      {"beyond the far corner", spec(1100, 2040, 3, 3, 20.0, 10.0), false},
      {"unequal spacing inside", spec(990, 1990, 4, 4, 17.0, 13.0), true},
  };
  // The position of the interior case again, with its single node undefined, so only the missing
  // value can turn the result.
  GridSpec holed = spec(1045, 2015, 1, 1, 5.0, 5.0);
  holed.hole = [](int, int) { return true; };
  cases.push_back({"their node undefined", holed, false});
  for (const Case& c : cases) {
    Plot2DItemGrid other(makeGrid(c.other), QColor(Qt::blue));
    EXPECT_EQ(item.collidesWithItem(&other, Qt::IntersectsItemShape), c.collides) << c.what;
  }
  // Our node undefined where theirs lands.
  GridSpec hole = mine;
  // Cell (2, 1) is where the probe lands, and its first node is the one made undefined here.
  hole.hole = [](int i, int j) { return i == 2 && j == 1; };
  Plot2DItemGrid holes(makeGrid(hole), QColor(Qt::red));
  Plot2DItemGrid probe(makeGrid(spec(1045, 2015, 1, 1, 5.0, 5.0)), QColor(Qt::blue));
  EXPECT_FALSE(holes.collidesWithItem(&probe, Qt::IntersectsItemShape));
}

TEST(GridItem, OverlapOfRotatedGridsComparesWorldPositions)
{
  // Two grids of one rotated survey, the second starting two nodes further
  // along the first's rows: they share nodes only in the world frame.
  GridSpec a = sizedGrid(8, 6, 20.0, 10.0, 30.0);
  GridSpec b = a;
  b.nx = 3;
  b.ny = 3;
  // Node (4, 2) of the first grid, computed unrotated and then turned about that grid's origin.
  // The second grid keeps the angle, so its nodes fall on the first one's.
  double x = a.ox + 4 * a.dx, y = a.oy + 2 * a.dy;
  rotatePointZ(x, y, a.ox, a.oy, a.angle);
  b.ox = x;
  b.oy = y;
  Plot2DItemGrid first(makeGrid(a), QColor(Qt::red));
  Plot2DItemGrid second(makeGrid(b), QColor(Qt::blue));
  EXPECT_TRUE(first.collidesWithItem(&second, Qt::IntersectsItemShape));
  // Moved beyond the first grid's far side along its rows.
  x = a.ox + 9 * a.dx, y = a.oy + 2 * a.dy;
  // Column 9 lies past the last column, 7, so the 3 by 3 grid starts outside and runs further
  // away.
  rotatePointZ(x, y, a.ox, a.oy, a.angle);
  b.ox = x;
  b.oy = y;
  Plot2DItemGrid outside(makeGrid(b), QColor(Qt::blue));
  EXPECT_FALSE(first.collidesWithItem(&outside, Qt::IntersectsItemShape));
}

// The name on the map sits at the middle node of the grid as drawn, on
// turned and mirrored-looking surveys far from the origin alike.
TEST(GridItem, TheNameSitsOnItsGridOnTurnedSurveys)
{
  for (const double angle : {0.0, 30.0, 60.0, 90.0, 135.0, -90.0}) {
    SCOPED_TRACE(angle);
    GridSpec s = sizedGrid(9, 5, 25.0, 12.5, angle);
    // Large map coordinates show a label that was turned about the world origin instead of the
    // grid's own: it would be far off, not slightly.
    s.ox = 419680.46;
    s.oy = 6722924.21;
    Plot2DItemGrid item(makeGrid(s), QColor(Qt::red));
    // The middle node (4, 2), turned by hand about the origin.
    const double a = angle * M_PI / 180.0, u = 4 * 25.0, v = 2 * 12.5;
    const double x = s.ox + std::cos(a) * u - std::sin(a) * v, y = s.oy + std::sin(a) * u + std::cos(a) * v;
    // The expected point is worked out with plain trigonometry here, not with rotatePointZ, so the
    // two calculations are independent.
    EXPECT_NEAR(item.labelPosition().x(), x, 1e-6);
    EXPECT_NEAR(item.labelPosition().y(), y, 1e-6);
  }
}

// Cuts the same six nodes out, or keeps only them, and checks the raster, the surface points and
// the names together.
TEST(GridItem, CutRemovesNodesAndPointsOnTheChosenSideOfThePolygon)
{
  struct Case {
    const char* what;
    double angle;
    bool inside;
  };
  for (const Case& c : {Case{"inside", 0.0, true}, Case{"outside", 0.0, false}, Case{"rotated inside", 40.0, true}}) {
    GridSpec s = sizedGrid(6, 5, 20.0, 10.0, c.angle);
    // One hole at the corner makes 30 - 1 = 29 defined nodes. It lies outside the box, so the six
    // nodes inside are all defined.
    s.hole = [](int i, int j) { return i == 0 && j == 0; };
    Plot2DItemGrid item(makeGrid(s), QColor(Qt::red));
    item.setName("top");
    item.setSurface(surfaceOf(s));
    // The nodes with 1 <= i <= 2 and 1 <= j <= 3, in world coordinates.
    QPolygonF box;
    // The corners are in node steps and fall halfway between nodes, so no node sits on the
    // polygon's edge, where inside and outside would be open to rounding.
    for (QPointF node : {QPointF(0.5, 0.5), QPointF(2.5, 0.5), QPointF(2.5, 3.5), QPointF(0.5, 3.5)}) {
      double x = s.ox + node.x() * s.dx, y = s.oy + node.y() * s.dy;
      rotatePointZ(x, y, s.ox, s.oy, s.angle);
      box << QPointF(x, y);
    }
    const int before = countDefined(*item.grid());
    ASSERT_EQ(before, 29);
    int asked = 0;
    item.setDialogHooks(answering(0, &asked));
    // The last argument names the side to remove: true takes away what is inside the polygon,
    // false what is outside it.
    ASSERT_TRUE(item.cutByPolygon(box, cubeOf(s), c.inside)) << c.what;
    EXPECT_EQ(asked, 1);
    // Two columns by three rows are 6 nodes inside, which leaves 29 - 6 = 23 to remove for the
    // outside cut.
    const int removed = c.inside ? 6 : 29 - 6;
    EXPECT_EQ(countDefined(*item.grid()), before - removed) << c.what;
    EXPECT_EQ(item.surface().pointCount(), before - removed) << c.what;
    bool defined = true;
    // Node (2, 3) is in the box, so it survives only the outside cut.
    item.grid()->getValue(2, 3, &defined, QString());
    EXPECT_EQ(defined, !c.inside) << c.what;
    // The item and its surface are renamed together; a cut that renamed one alone would part them.
    EXPECT_EQ(item.name(), "top_c");
    EXPECT_EQ(item.surface().name(), "top_c");
  }
}

TEST(GridItem, DeclinedCutChangesNothingAndEachCutAppendsOnce)
{
  GridSpec s;
  Plot2DItemGrid item(makeGrid(s), QColor(Qt::red));
  item.setName("g");
  // Emission is off for the first accepted cut and on for the second, while the spy listens
  // throughout. One signal must therefore be recorded for two cuts.
  item.enableEmitDataChange(false);
  QSignalSpy changes(&item, &Plot2DItem::dataChanged);
  // Covers the whole grid, so a cut that ignored the answer would leave no defined node.
  const QPolygonF all({{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}});
  item.setDialogHooks(answering(1));
  EXPECT_FALSE(item.cutByPolygon(all, cubeOf(s), true));
  EXPECT_EQ(item.name(), "g");
  EXPECT_EQ(countDefined(*item.grid()), s.nx * s.ny);

  item.setDialogHooks(answering(0));
  // Lies far from the grid and removes nothing, yet an accepted cut still appends its suffix: "g"
  // becomes "g_c", then "g_c_c".
  const QPolygonF none({{0, 0}, {1, 0}, {1, 1}});
  item.cutByPolygon(none, cubeOf(s), true);
  item.enableEmitDataChange(true);
  item.cutByPolygon(none, cubeOf(s), true);
  EXPECT_EQ(item.name(), "g_c_c");
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(item.dataChangeType(), Plot2DItemGrid::CutChange);
}

// Settings are carried over by value, while the symbol and the raster are duplicated, so that
// either item can change or go without the other.
TEST(GridItem, CopiesOwnTheirGridAndSymbolAndStartWithoutContours)
{
  auto source = std::make_unique<Plot2DItemGrid>(makeGrid({}), QColor(Qt::green));
  source->setName("src");
  source->setOpacity(0.8);
  source->setAttributeName("AMP");
  source->setHighlightEnabled(true);
  source->setContourIncrement(7);
  Plot2DItemGrid copy(*source);
  EXPECT_EQ(copy.name(), "src");
  EXPECT_DOUBLE_EQ(copy.opacity(), 0.8);
  EXPECT_EQ(copy.attributeName(), "AMP");
  EXPECT_TRUE(copy.highlightEnabled());
  EXPECT_EQ(copy.contourIncrement(), 7);
  EXPECT_EQ(copy.data(0).toInt(), 999);
  EXPECT_NE(copy.symbol(), source->symbol());
  EXPECT_EQ(copy.symbol()->brush().color(), QColor(Qt::green));
  EXPECT_TRUE(copy.contours().isEmpty());
  EXPECT_NE(copy.grid()->getVtkImageData(), source->grid()->getVtkImageData());
  // Changes the source after the copy was made. A shared raster would show the hole in the copy as
  // well.
  source->grid()->setUndefined(1, 1);
  bool defined = false;
  copy.grid()->getValue(1, 1, &defined, QString());
  EXPECT_TRUE(defined);
  // With the source gone, the copy's symbol must still be usable, which fails if the copy had
  // borrowed it.
  source.reset();
  copy.symbol()->setStyle(Plot2DSymbol::Rect);
}

// Setters always change the item but signal only when emission is on, and a new item starts with
// it off.
TEST(GridItem, ColourAndMapChangesReportWhenEmissionIsOn)
{
  Plot2DItemGrid item(makeGrid({}), QColor(Qt::red));
  QSignalSpy changes(&item, &Plot2DItem::dataChanged);
  item.setColor(Qt::blue);
  EXPECT_EQ(changes.size(), 0);
  item.enableEmitDataChange(true);
  item.setColor(Qt::green);
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(item.dataChangeType(), Plot2DItemGrid::ColorChange);
  // The first argument is the colour before this change. It is blue, not red, because the silent
  // change above had taken effect.
  EXPECT_EQ(changes[0][0].value<QColor>(), QColor(Qt::blue));
  EXPECT_EQ(changes[0][1].value<QColor>(), QColor(Qt::green));
  item.setMapDisplay(grey(100, 200), "TIME");
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(item.dataChangeType(), Plot2DItemGrid::MapChange);
  EXPECT_EQ(item.displayType(), Plot2DItemGrid::MapDisplay);
  EXPECT_TRUE(item.lookupTable());
  // A map display without an attribute name has nothing to report, so the count stays at 2.
  item.setMapDisplay(grey(100, 200), QString());
  EXPECT_EQ(changes.size(), 2) << "no report for an empty attribute";
}

// One interpreter serves all tests of the suite and of the fixture derived from it below.
// Contouring goes through the host, so tests that call showContours with true on their own need
// this fixture.
class GridItemOnHost : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_grid_item"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;
};
std::unique_ptr<HostInterp> GridItemOnHost::s_interp;

TEST_F(GridItemOnHost, ContoursComeFromTheHostAtTheirLevelsOnTheRaster)
{
  GridSpec s = sizedGrid(11, 9, 20.0, 10.0);
  s.time = [](int i, int) { return 100.0 + 10.0 * i; }; // 100 to 200 along the rows
  Plot2DItemGrid item(makeGrid(s), QColor(Qt::red));
  // Multiples of 25 strictly between 100 and 200 give 125, 150 and 175; the two ends of the range
  // get no line.
  item.setContourIncrement(25);
  item.showContours(true);
  ASSERT_TRUE(item.contoursAreShown());
  EXPECT_EQ(item.contours().uniqueKeys(), (QList<double>{125.0, 150.0, 175.0}));
  // Level 150 runs along the node column i = 5.
  for (const QPolygonF& line : item.contours().values(150.0))
    for (const QPointF& p : line)
      EXPECT_NEAR(p.x(), s.ox + 5 * s.dx, 1e-6);

  // Off and on again asks the host again, now by number of levels.
  item.showContours(false);
  EXPECT_FALSE(item.contours().isEmpty()) << "hiding keeps them";
  item.setContourMode(Plot2DItemGrid::ByLevels);
  // Four levels divide the range of 100 into five parts of 20, hence 120, 140, 160 and 180.
  item.setContourLevels(4);
  item.showContours(true);
  EXPECT_EQ(item.contours().uniqueKeys(), (QList<double>{120.0, 140.0, 160.0, 180.0}));

  // In a rotated survey the lines turn with the raster.
  s.angle = 90.0;
  // At 90 degrees the rows run along y, so the line at column 5 now lies at y = oy + 5 * 20 = oy +
  // 100 instead of at a fixed x.
  Plot2DItemGrid turned(makeGrid(s), QColor(Qt::red));
  turned.setContourIncrement(25);
  turned.showContours(true);
  for (const QPolygonF& line : turned.contours().values(150.0))
    for (const QPointF& p : line)
      EXPECT_NEAR(p.y(), s.oy + 5 * s.dx, 1e-6);
}

// Works the row's widgets and checks the item, then changes the item and checks the row, so both
// directions of the link are covered.
TEST(GridItemLegend, RowListsTheGridsAttributesAndDrivesTheItem)
{
  Plot2D plot;
  // Held by a raw pointer because the test deletes it itself at the end, while the plot still
  // exists.
  auto* item = new Plot2DItemGrid(makeGrid({}), QColor(Qt::red));
  item->setName("g1");
  item->attach(&plot);
  // Attaching the item is what makes its legend row; find returns a general row, hence the cast.
  auto* row = dynamic_cast<Plot2DGridLegend*>(plot.legend()->find(item));
  ASSERT_NE(row, nullptr);
  QComboBox* combo = row->displayCombo();
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i)
    entries << combo->itemText(i);
  // The fixed entry comes first, so index 0 is the plain colour and attribute k of the grid is at
  // index k + 1.
  EXPECT_EQ(entries, (QStringList{"Monochrome", "TIME", "AMP"}));
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(row->legendItem()->text().text(), "g1");
  EXPECT_TRUE(row->visibilityButton()->isChecked());

  combo->setCurrentIndex(2);
  EXPECT_EQ(item->displayType(), Plot2DItemGrid::MapDisplay);
  EXPECT_EQ(item->attributeName(), "AMP");
  const double* range = item->lookupTable()->GetTableRange();
  // AMP is the negated time, so its lowest value belongs to the largest time: times from 100 to
  // 165 give a range of -165 to -100.
  EXPECT_DOUBLE_EQ(range[0], -(100.0 + 50.0 + 15.0));
  EXPECT_DOUBLE_EQ(range[1], -100.0);
  EXPECT_EQ(combo->currentIndex(), 2) << "the refreshed row shows the attribute";

  combo->setCurrentIndex(0);
  EXPECT_EQ(item->displayType(), Plot2DItemGrid::MonochromeDisplay);
  // The plain colour survives the time spent as a map and is shown again.
  EXPECT_EQ(item->color(), QColor(Qt::red));

  item->showContours(true);
  EXPECT_TRUE(row->contourButton()->isChecked()) << "the row follows contours switched elsewhere";
  row->contourButton()->setChecked(false);
  EXPECT_FALSE(item->contoursAreShown());

  row->visibilityButton()->setChecked(false);
  EXPECT_FALSE(item->isVisible());
  // The row is fetched anew from the legend, so the check is made on the row now in place after
  // the item was hidden.
  row = dynamic_cast<Plot2DGridLegend*>(plot.legend()->find(item));
  EXPECT_FALSE(row->visibilityButton()->isChecked());

  // A map item whose attribute the grid lacks shows no current entry.
  item->setAttributeName("MISSING");
  item->setMapDisplay(item->lookupTable(), "MISSING");
  // Index -1 is Qt's value for no current entry. Falling back to 0 would wrongly claim the
  // monochrome display.
  EXPECT_EQ(dynamic_cast<Plot2DGridLegend*>(plot.legend()->find(item))->displayCombo()->currentIndex(), -1);

  // Deleting the item must take its row out of the legend too; a row left behind would point at a
  // destroyed item.
  delete item;
  EXPECT_EQ(plot.legend()->rowCount(), 0);
}

// Attributes named outside ASCII are listed and shown under their names.
TEST(GridItemLegend, AttributesNamedOutsideAsciiAreListedAndShown)
{
  const boost::shared_ptr<GridData> grid = makeGrid({});
  vtkImageData* image = grid->getVtkImageData();
  const QStringList names = {QString::fromUtf8("北海"), QString::fromUtf8("Åmp"), QString::fromUtf8("😀 rms")};
  for (int a = 0; a < names.size(); ++a) {
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    // VTK keeps array names as bytes, so the name goes in as UTF-8 and must be decoded the same
    // way to match again.
    values->SetName(names[a].toUtf8().constData());
    for (vtkIdType k = 0; k < image->GetNumberOfPoints(); ++k)
      values->InsertNextValue(float(10 * a + k));
    image->GetPointData()->AddArray(values);
  }
  Plot2D plot;
  auto* item = new Plot2DItemGrid(grid, QColor(Qt::red));
  item->attach(&plot);
  auto* row = dynamic_cast<Plot2DGridLegend*>(plot.legend()->find(item));
  ASSERT_NE(row, nullptr);
  QComboBox* combo = row->displayCombo();
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i)
    entries << combo->itemText(i);
  EXPECT_EQ(entries.join('|').toStdString(), (QStringList{"Monochrome", "TIME", "AMP"} + names).join('|').toStdString());
  for (int a = 0; a < names.size(); ++a) {
    // Three entries come before the added ones: Monochrome, TIME and AMP.
    combo->setCurrentIndex(3 + a);
    EXPECT_EQ(item->attributeName(), names[a]);
    const double* range = item->lookupTable()->GetTableRange();
    // With n nodes, array 1 runs from 10 to 10 + n - 1. Getting that range shows that the values
    // were found under the decoded name.
    EXPECT_DOUBLE_EQ(range[0], 10.0 * a);
    EXPECT_DOUBLE_EQ(range[1], 10.0 * a + image->GetNumberOfPoints() - 1);
  }
  delete item;
}

// Draws the item into an image and looks at the pixel under each defined node, straight and turned
// by 30 degrees. Unequal spacing makes swapped axes visible.
TEST(GridItemPicture, NodeColoursLieOnTheNodesWithUnequalSpacingAndRotation)
{
  for (double angle : {0.0, 30.0}) {
    GridSpec s = sizedGrid(4, 3, 40.0, 20.0, angle);
    // Alternating black and white nodes.
    s.time = [](int i, int j) { return double((i + j) % 2); };
    s.hole = [](int i, int j) { return i == 3 && j == 2; };
    Plot2DItemGrid item(makeGrid(s), grey(0, 1));
    // The name would be painted over the middle of the grid and the default opacity of 0.5 would
    // blend in the background, so both are changed before drawing.
    item.setNameShown(false);
    item.setOpacity(1.0);
    QGraphicsScene scene;
    scene.addItem(&item);
    // One pixel per world unit, y upwards as the map view shows it.
    QImage picture(400, 300, QImage::Format_ARGB32);
    // Red differs from black and white by more than the tolerance, so a node that was not painted
    // fails the check.
    picture.fill(QColor(255, 0, 0));
    {
      // The inner scope ends the painter before the image is read.
      QPainter painter(&picture);
      const QRectF world(s.ox - 100, s.oy - 100, 400, 300);
      scene.render(&painter, QRectF(0, 0, 400, 300), world);
    }
    // A scene deletes the items it still holds when it is destroyed, and this one is a local
    // variable, so it must be taken out first.
    scene.removeItem(&item);
    // Border nodes lie on the raster's edge: look a little inside.
    auto pixel = [&](int i, int j) {
      const double in = 3.0;
      // The first node moves 3 units to the right and the last 3 to the left. This is done before
      // the rotation, so the shift runs along the grid's own axes.
      double x = s.ox + i * s.dx + (i == 0 ? in : i == s.nx - 1 ? -in : 0.0);
      double y = s.oy + j * s.dy + (j == 0 ? in : j == s.ny - 1 ? -in : 0.0);
      rotatePointZ(x, y, s.ox, s.oy, s.angle);
      // scene.render maps y downwards: row = y - top.
      return picture.pixelColor(int(x - (s.ox - 100)), int(y - (s.oy - 100)));
    };
    for (int j = 0; j < s.ny; ++j)
      for (int i = 0; i < s.nx; ++i) {
        if (s.hole(i, j))
          continue;
        // Even i + j holds 0 and is black, odd holds 1 and is white.
        const QColor expected = (i + j) % 2 ? QColor(Qt::white) : QColor(Qt::black);
        // The tolerance of 60 allows for blending between neighbouring nodes near the sampled
        // pixel.
        EXPECT_TRUE(near(pixel(i, j), expected, 60)) << angle << " node " << i << "," << j << " "
                                                      << pixel(i, j).name().toStdString();
      }
  }
}

namespace {

// Adds an active 3D view to the shared interpreter, switched on before each test and off after it.
class GridItem3D : public GridItemOnHost, public ActiveView {
protected:
  void SetUp() override { activateView(); }
  void TearDown() override { deactivateView(); }
  // Counts the collections that are attached to a renderer, so one that exists but was taken out
  // of the view does not count.
  int shown() const
  {
    int n = 0;
    for (const auto& c : handling->PropCollections())
      n += c->renderer() != nullptr;
    return n;
  }
};

} // namespace

// Follows the item's 3D companions through colour, map, contour and visibility changes up to its
// destruction, by counting what remains in the view.
TEST_F(GridItem3D, CompanionsReplaceEachOtherAndGoWithTheItem)
{
  GridSpec s = sizedGrid(11, 9, 25.0, 12.5);
  s.time = [](int i, int) { return 100.0 + 10.0 * i; };
  auto item = std::make_unique<Plot2DItemGrid>(makeGrid(s), QColor(Qt::red));
  item->setName("g");
  // Emission off: no companions.
  item->setColor(Qt::blue);
  EXPECT_FALSE(item->surfaceProps());
  // Enabling emission alone is not relied on to build a companion; the next colour change does it.
  item->enableEmitDataChange(true);
  item->setColor(Qt::green);
  ASSERT_TRUE(item->surfaceProps());
  const auto first = item->surfaceProps();
  item->setColor(Qt::yellow);
  // A colour change builds a new surface display instead of recolouring the old one, so the old
  // one has to leave the view or two would be counted.
  EXPECT_NE(item->surfaceProps(), first);
  EXPECT_EQ(shown(), 1) << "the earlier surface display was taken off";

  // A map item without attribute shows nothing new; with one, its surface.
  item->setMapDisplay(item->lookupTable(), QString());
  // Without an attribute the surface already shown stays as it is, and the count remains 1.
  EXPECT_EQ(shown(), 1);
  item->setMapDisplay(attributeLookupTable(*item->grid(), "AMP"), "AMP");
  EXPECT_EQ(shown(), 1);

  item->display3DLabel();
  item->showContours(true);
  const int levels = item->contours().uniqueKeys().size();
  ASSERT_GT(levels, 0);
  // There is one 3D collection for each contour level, not for each line.
  EXPECT_EQ(item->contour3DProps().size(), levels);
  const int all = shown();
  // Only a lower bound, since the label and the host's own display may add to the surface and the
  // levels.
  EXPECT_GE(all, 1 + levels);
  item->showContours(false);
  // Switching contours off removes exactly the level collections and leaves the surface and label.
  EXPECT_EQ(shown(), all - levels);

  item->showContours(true);
  // Hiding the item must reach the surface and every contour level, which are separate objects in
  // the view.
  item->visibleStateChanged(false);
  EXPECT_FALSE(item->isVisible());
  EXPECT_FALSE(item->surfaceProps()->isVisible());
  for (const auto& holder : item->contour3DProps())
    EXPECT_FALSE(holder->isVisible());
  item.reset();
  // The host shows the grid it was handed for contouring; that display is the host's.
  KvWorkspace::instance().clear();
  EXPECT_EQ(shown(), 0) << "a destroyed item leaves nothing in the view";
}

TEST(GridItem, CutOfAStoredGridRemovesThePointsTheSessionGridRemoves)
{
  // On map-coordinate surveys: the nodes and points inside a polygon drawn
  // around inlines 2..3 and crosslines 1..3 of the surface lattice (counted
  // from its first node) go, whether the grid was made in the session or read
  // from its stored bytes; a merge then brings none of them back.
  for (SurveyCase c : surveyCases()) {
    if (c.x0 == 0.0)
      continue;
    // The case is a copy, so it can be shrunk here without touching the shared list.
    c.nIl = c.nXl = 13; // five nodes a side at the coarsest delta
    SCOPED_TRACE(c.label());
    HuxSeismicObject cube;
    cube.kind = HuxSeismicObject::SeismicCube;
    cube.geometry = c.geometry();
    HuxSurface surface;
    surface.setName("top");
    surface.deltaInline = c.deltaIl();
    surface.deltaCrossline = c.deltaXl();
    // Collects the line pairs that must remain after the cut, taken from node indices and not from
    // the polygon test.
    std::set<std::pair<int, int>> kept, second;
    for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
      for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl()) {
        // Turns line numbers into lattice indices counted from the first line, which is how the
        // polygon below is given as well.
        const int i = (il - c.firstIl) / c.deltaIl(), j = (xl - c.firstXl) / c.deltaXl();
        if (i == 0 && j == 0)
          continue; // a hole
        surface.appendPoint(HuxPoint(il, xl, 1000.0 + il + 0.25 * xl, 1.0f));
        if (!(i >= 2 && i <= 3 && j >= 1 && j <= 3))
          kept.insert({il, xl});
        second.insert({il, xl});
      }
    // Accepts fractions of a lattice step, which allows corners between nodes.
    auto corner = [&](double i, double j) {
      const double il = c.firstIl + i * c.deltaIl(), xl = c.firstXl + j * c.deltaXl();
      return QPointF(c.worldX(il, xl), c.worldY(il, xl));
    };
    // From 1.5 to 3.5 and from 0.5 to 3.5 encloses indices 2 and 3 by 1 to 3, six nodes. The half
    // steps keep the edges clear of nodes.
    const QPolygonF polygon({corner(1.5, 0.5), corner(3.5, 0.5), corner(3.5, 3.5), corner(1.5, 3.5)});

    vtkSmartPointer<vtkStructuredPoints> session = surface.toStructuredPoints(cube);
    vtkSmartPointer<vtkStructuredPoints> stored =
        vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(vtkDataSetToQByteArray(session)));
    ASSERT_TRUE(stored);
    const std::pair<const char*, vtkSmartPointer<vtkStructuredPoints>> grids[] = {{"session", session},
                                                                                  {"stored", stored}};
    for (const auto& [what, g] : grids) {
      boost::shared_ptr<GridData> grid(new GridData(g));
      // The angle is set for both grids, so any difference in the result comes from the raster
      // itself and not from a missing rotation.
      grid->setRotationAngleDegrees(c.angle);
      Plot2DItemGrid item(grid, QColor(Qt::red));
      item.setName("top");
      // Both runs start from the same uncut surface, so they must end with the same set of points.
      item.setSurface(surface);
      item.setDialogHooks(answering(0));
      const int before = countDefined(*item.grid());
      ASSERT_TRUE(item.cutByPolygon(polygon, cube, true)) << what;
      // Checks the raster only; the surface's points are compared separately below, since the cut
      // has to treat both alike.
      EXPECT_EQ(countDefined(*item.grid()), before - 6) << what;
      std::set<std::pair<int, int>> left;
      const HuxSurface cut = item.surface();
      for (const HuxPoint& p : cut.points())
        left.insert({p.iline(), p.crossline()});
      // Comparing line numbers and not just counts catches a cut that removed six points in the
      // wrong place, as a mirrored axis would.
      EXPECT_EQ(left, kept) << what;

      // Merged with a surface holding other lines only, keeping the first's points.
      HuxSurface other;
      other.deltaInline = c.deltaIl();
      other.deltaCrossline = c.deltaXl();
      // One step past the last inline, so the other surface shares no line pair with the cut one.
      const int far = c.lastIl() + c.deltaIl();
      other.appendPoint(HuxPoint(far, c.firstXl, 5.0, 1.0f));
      std::set<std::pair<int, int>> merged;
      const HuxSurface merge = mergeSurfaces(cut, other, 0);
      for (const HuxPoint& p : merge.points())
        merged.insert({p.iline(), p.crossline()});
      std::set<std::pair<int, int>> expected = kept;
      // The merge may add that single point and nothing else. A cut point that was merely hidden
      // could return here.
      expected.insert({far, c.firstXl});
      EXPECT_EQ(merged, expected) << what;
    }
  }
}

TEST(GridItem, OverlapOnEverySurveyGeometryFindsEachSharedNode)
{
  // Our grid: a surface's lattice with a hole. Theirs: one node, at each of
  // our nodes and (on coarse lattices) one cube step past it. They overlap
  // where their node falls in a cell of ours past our first row and column
  // (counted from the grid's origin: the last crossline of a mirrored survey)
  // whose first node is defined, as the lines say.
  for (const SurveyCase& c : surveyCases()) {
    SCOPED_TRACE(c.label());
    HuxSeismicObject cube;
    cube.kind = HuxSeismicObject::SeismicCube;
    cube.geometry = c.geometry();
    HuxSurface ours;
    ours.deltaInline = c.deltaIl();
    ours.deltaCrossline = c.deltaXl();
    // The third inline and second crossline: past the first lines in both directions when counted
    // from the first crossline.
    const int holeIl = c.firstIl + 2 * c.deltaIl(), holeXl = c.firstXl + c.deltaXl();
    // The last lines actually reached by the delta. A mirrored grid counts from lastXl, which may
    // be below c.lastXl().
    int lastIl = c.firstIl, lastXl = c.firstXl;
    for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
      for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl()) {
        lastIl = il;
        lastXl = xl;
        if (!(il == holeIl && xl == holeXl))
          ours.appendPoint(HuxPoint(il, xl, 100.0, 1.0f));
      }
    boost::shared_ptr<GridData> grid(new GridData(ours.toStructuredPoints(cube)));
    grid->setRotationAngleDegrees(c.angle);
    const Plot2DItemGrid item(grid, QColor(Qt::red));
    // With a delta factor of 1 one cube step leads to the next node, which the loops visit anyway,
    // so the extra position is skipped.
    const int off = c.deltaFactor > 1 ? 1 : 0;
    for (int il = c.firstIl; il <= lastIl; il += c.deltaIl())
      for (int xl = c.firstXl; xl <= lastXl; xl += c.deltaXl())
        for (int step = 0; step <= off; ++step) {
          const int theirIl = il + step * c.ilStep, theirXl = xl + step * c.xlStep;
          HuxSurface theirs;
          theirs.deltaInline = c.deltaIl();
          theirs.deltaCrossline = c.deltaXl();
          // A surface of one point makes a grid of a single node, so the result depends on that
          // node alone.
          theirs.appendPoint(HuxPoint(theirIl, theirXl, 100.0, 1.0f));
          boost::shared_ptr<GridData> one(new GridData(theirs.toStructuredPoints(cube)));
          one->setRotationAngleDegrees(c.angle);
          const Plot2DItemGrid other(one, QColor(Qt::blue));
          // The position in lattice steps from our origin. If a cube step is a third of a lattice
          // step, one step past node 2 gives 2.33 and falls in cell 2.
          const double fu = double(theirIl - c.firstIl) / c.deltaIl();
          // A mirrored grid counts crosslines downwards, so the same step past node 2 gives 1.67
          // and falls in cell 1 instead.
          const double fv = c.mirrored ? double(lastXl - theirXl) / c.deltaXl() : double(theirXl - c.firstXl) / c.deltaXl();
          const int u = int(std::floor(fu)), v = int(std::floor(fv));
          const int nodeIl = c.firstIl + u * c.deltaIl();
          // Goes back from the cell to the crossline of its first node, to compare it with the
          // hole. Mirrored grids subtract from the last crossline.
          const int nodeXl = c.mirrored ? lastXl - v * c.deltaXl() : c.firstXl + v * c.deltaXl();
          // Row and column 0 never count, even where nodes coincide. A node slightly beyond our
          // last one still falls in that node's cell and does count.
          const bool expected = u > 0 && v > 0 && !(nodeIl == holeIl && nodeXl == holeXl);
          EXPECT_EQ(item.collidesWithItem(&other, Qt::IntersectsItemShape), expected) << theirIl << "/" << theirXl;
        }
  }
}
