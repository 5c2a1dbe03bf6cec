// The module's display helpers against the host's actor handling and a
// renderer without a window (no OpenGL needed).
#include "ActiveView.h"
#include "ColorTable.h"
#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "GridData.h"
#include "HuxCubeRotationAngle.h"
#include "ErrorStream.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxDisplay.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "LocalOrigo.h"
#include "StaticWrapper.h"

#include <QColor>
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkBillboardTextActor3D.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyLine.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <QTemporaryDir>
#include <boost/make_shared.hpp>
#include <vtkStructuredPoints.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

using namespace Kalvor;

namespace {

// Drives the module's display functions and checks what reaches the host: the collections in its
// actor handling, the props in the renderer, and the mapper, property and placing of the shown
// actor. The fixture activates a view before each test and deactivates it afterwards, while one
// interpreter serves the whole suite. A test hands small data and a PropHolder to a display
// function and reads the result back through the holder. A later display through the same holder
// replaces the earlier one, so actors and poly data must be fetched again after each call. The
// last test needs no view and checks the angle taken from a cube's geometry.
vtkSmartPointer<vtkPolyData> line(int count, double z = 0.0)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->InsertNextCell(count);
  for (int i = 0; i < count; ++i) {
    points->InsertNextPoint(i, 0.0, z);
    cells->InsertCellPoint(i);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(cells);
  return poly;
}

// Values are narrowed to float. With active set the array becomes the active scalars, which a
// display can fall back on; otherwise it lies beside them and is found only by its name.
void addPointArray(vtkPolyData* poly, const char* name, const std::vector<double>& values, bool active = false)
{
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name);
  for (double value : values)
    array->InsertNextValue(static_cast<float>(value));
  if (active)
    poly->GetPointData()->SetScalars(array);
  else
    poly->GetPointData()->AddArray(array);
}

// The traversal position is stored in the collection itself, so it is reset here and repeated
// calls give the same actor. A prop that is not a vtkActor, such as a billboard text, comes back
// as null, which is why labelText does its own cast.
vtkActor* onlyActor(KvPropCollection* collection)
{
  vtkPropCollection* props = collection->props();
  EXPECT_EQ(props->GetNumberOfItems(), 1);
  props->InitTraversal();
  return vtkActor::SafeDownCast(props->GetNextProp());
}

// Where a point of the shown data lies in the world, through the actor's placing.
std::array<double, 3> worldPoint(vtkActor* actor, vtkPolyData* poly, vtkIdType k)
{
  // GetPoint fills only the first three components. The fourth stays 1 so that the matrix also
  // applies its translation; with 0 only the turning and scaling would act.
  double p[4] = {0.0, 0.0, 0.0, 1.0};
  poly->GetPoint(k, p);
  double w[4];
  actor->GetMatrix()->MultiplyPoint(p, w);
  return {w[0], w[1], w[2]};
}

// gtest builds a new fixture object for each test, so the holder starts empty every time. The
// interpreter is static because it has to outlive the single tests.
class DisplayHelpers : public ::testing::Test, protected ActiveView {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_display_helpers"); }
  // The explicit reset ends the interpreter when the suite is done instead of leaving it to the
  // destruction of static objects at program exit.
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    activateView();
    // The error stream and the command log are shared by all tests. Without clearing them, checks
    // such as "exactly one warning" would also count lines from earlier tests.
    errstream.clearLines();
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    // TearDown runs before the fixture's members are destroyed, so the holder may still refer to
    // its collection while the view is deactivated.
    deactivateView();
  }

  // Counts everything in the renderer, not just what the holder knows, so a replaced display that
  // was left in the scene would show up as a second prop.
  int shownProps() { return renderer->GetViewProps()->GetNumberOfItems(); }

  static std::unique_ptr<HostInterp> s_interp;
  PropHolder holder;
};

std::unique_ptr<HostInterp> DisplayHelpers::s_interp;

TEST_F(DisplayHelpers, SecondDisplayThroughOneHolderReplacesTheFirst)
{
  auto first = line(3);
  auto second = line(5);
  const QColor red(Qt::red);
  displayDataSet(first, holder, &red, 2);
  ASSERT_TRUE(holder);
  // Kept only to compare addresses; nothing reads through it once the second display has replaced
  // this collection.
  KvPropCollection* firstDisplay = holder;
  displayDataSet(second, holder, &red, 2);

  // The replacement is checked in each place that could keep the old display: the host's list of
  // collections, the holder, the renderer and the mapper's input.
  ASSERT_EQ(handling->PropCollections().size(), 1u);
  EXPECT_NE(holder.GetPointer(), firstDisplay);
  EXPECT_EQ(holder->dataSet(), second.GetPointer());
  EXPECT_EQ(shownProps(), 1);
  EXPECT_EQ(onlyActor(holder)->GetMapper()->GetInput(), second.GetPointer());
}

TEST_F(DisplayHelpers, NullDataChangesNothing)
{
  auto shown = line(3);
  displayDataSet(shown, holder, nullptr, 1);
  KvPropCollection* kept = holder;
  const QColor red(Qt::red);

  // Colours, sizes and names are valid in these calls, so the null data is the one reason for them
  // to do nothing. The holder must keep the earlier display and not be emptied.
  displayDataSet(nullptr, holder, &red, 1);
  displayPoints(nullptr, holder, &red, 3);
  displayPolyData(nullptr, holder, 10.0, &red, 1, 1);
  displayImage(nullptr, holder, 0.0, &red);
  displayDataSetScalars(nullptr, holder, QStringLiteral("a"));

  EXPECT_EQ(holder.GetPointer(), kept);
  EXPECT_EQ(shownProps(), 1);
  EXPECT_EQ(handling->PropCollections().size(), 1u);
}

TEST_F(DisplayHelpers, ColourWidthsOrigoAndRotationReachTheActor)
{
  auto poly = line(2);
  const double origo[3] = {1000.0, 2000.0, 3.0};
  setLocalOrigo(poly, origo);
  const QColor colour(255, 0, 51);
  displayPolyData(poly, holder, 30.0, &colour, 4, 6);

  vtkActor* actor = onlyActor(holder);
  double rgb[3];
  actor->GetProperty()->GetColor(rgb);
  EXPECT_DOUBLE_EQ(rgb[0], 1.0);
  EXPECT_DOUBLE_EQ(rgb[1], 0.0);
  // The blue channel 51 of 255 is 0.2 in VTK's range of 0 to 1.
  EXPECT_DOUBLE_EQ(rgb[2], 0.2);
  EXPECT_FLOAT_EQ(actor->GetProperty()->GetLineWidth(), 4.0f);
  EXPECT_FLOAT_EQ(actor->GetProperty()->GetPointSize(), 6.0f);
  // The origo attached to the data arrives as the actor's position, separate from the turning
  // about z that is checked below.
  EXPECT_DOUBLE_EQ(actor->GetPosition()[0], 1000.0);
  EXPECT_DOUBLE_EQ(actor->GetPosition()[1], 2000.0);
  // VTK works the angles out again from the actor's transform, so they are compared with a
  // tolerance.
  EXPECT_NEAR(actor->GetOrientation()[2], 30.0, 1e-9);
}

TEST_F(DisplayHelpers, InvalidColourAndZeroSizesKeepTheDefaults)
{
  // A default constructed QColor is invalid but still reads as black. The red component of 1.0
  // below therefore shows that it was not applied and VTK's white was kept.
  const QColor invalid;
  displayPolyData(line(2), holder, 0.0, &invalid, 0, 0);
  vtkActor* actor = onlyActor(holder);
  double rgb[3];
  actor->GetProperty()->GetColor(rgb);
  EXPECT_DOUBLE_EQ(rgb[0], 1.0);
  EXPECT_FLOAT_EQ(actor->GetProperty()->GetLineWidth(), 1.0f);
  EXPECT_FLOAT_EQ(actor->GetProperty()->GetPointSize(), 1.0f);
}

TEST_F(DisplayHelpers, ImageIsShownAsItsTriangulatedNodes)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 3, 1);
  image->SetOrigin(10.0, 20.0, 0.0);
  displayImage(image, holder, 0.0, nullptr);
  auto* poly = vtkPolyData::SafeDownCast(onlyActor(holder)->GetMapper()->GetInput());
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->GetNumberOfPoints(), 12);
  // The 4 x 3 nodes span 3 x 2 cells, and each cell is split into two triangles, which makes 12.
  EXPECT_EQ(poly->GetNumberOfPolys(), 2 * 3 * 2);
  // Node 11 is the last one, column 3 of row 2. With the default spacing of 1 its y is 20 + 2 =
  // 22.
  const std::array<double, 3> first = worldPoint(onlyActor(holder), poly, 0), last = worldPoint(onlyActor(holder), poly, 11);
  EXPECT_NEAR(first[0], 10.0, 1e-9);
  EXPECT_NEAR(last[1], 22.0, 1e-9);
}

TEST_F(DisplayHelpers, ScalarsUseTheDataRangeWithoutUndefinedValues)
{
  auto poly = line(4);
  // 2e13 counts as undefined and must not widen the range, which leaves -1 to 5 from the other
  // three values.
  addPointArray(poly, "AMP", {2.0, -1.0, 2e13, 5.0});
  ColorTable table;
  displayDataSetScalars(poly, holder, &table, QStringLiteral("AMP"), 0.0);

  vtkMapper* mapper = onlyActor(holder)->GetMapper();
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[0], -1.0);
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[1], 5.0);
  // The mapper uses the caller's own table and not a copy, so the range set for this display can
  // also be read back from the table.
  EXPECT_EQ(mapper->GetLookupTable(), table.getVtkTable());
  EXPECT_DOUBLE_EQ(table.getVtkTable()->GetRange()[1], 5.0);
  // The named array was only added beside the others; displaying it makes it the active scalars of
  // the caller's data.
  EXPECT_STREQ(poly->GetPointData()->GetScalars()->GetName(), "AMP");
}

TEST_F(DisplayHelpers, RangeStyleTwoFollowsTheTableWhateverTheData)
{
  auto poly = line(3);
  addPointArray(poly, "AMP", {100.0, 200.0, 300.0});
  ColorTable table;
  table.setRangeStyle(ColorTable::AbsoluteRangeStyle);
  // None of the data values, 100 to 300, lies within -4 to 4, so a range taken from the data could
  // not pass for the table's range.
  table.setAbsoluteRange(-4.0, 4.0);
  displayDataSetScalars(poly, holder, &table, QStringLiteral("AMP"), 0.0);

  vtkMapper* mapper = onlyActor(holder)->GetMapper();
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[0], -4.0);
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[1], 4.0);
  EXPECT_DOUBLE_EQ(table.getVtkTable()->GetRange()[0], -4.0);
  EXPECT_DOUBLE_EQ(table.getVtkTable()->GetRange()[1], 4.0);
}

TEST_F(DisplayHelpers, AllUndefinedValuesKeepTheStartRange)
{
  auto poly = line(2);
  addPointArray(poly, "AMP", {2e13, 1e30});
  displayDataSetScalars(poly, holder, QStringLiteral("AMP"));

  vtkMapper* mapper = onlyActor(holder)->GetMapper();
  // The search starts with an inverted range, minimum 1e38 and maximum -1e38, and each defined
  // value narrows it. With no defined value it stays inverted. The expected numbers go through
  // float because 1.0e38f is not exactly 1e38 as a double.
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[0], static_cast<double>(1.0e38f));
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[1], -static_cast<double>(1.0e38f));
}

TEST_F(DisplayHelpers, WithoutTableACopyOfTheStandardTableIsUsed)
{
  auto poly = line(2);
  addPointArray(poly, "AMP", {0.0, 1.0});
  displayDataSetScalars(poly, holder, QStringLiteral("AMP"));
  auto* lookup = vtkLookupTable::SafeDownCast(onlyActor(holder)->GetMapper()->GetLookupTable());
  ASSERT_NE(lookup, nullptr);
  // A separate table lets this display have its own range without changing the standard table that
  // others share; the number of colours stays the same.
  EXPECT_NE(lookup, getActiveStandardLookupTable());
  EXPECT_EQ(lookup->GetNumberOfTableValues(), getActiveStandardLookupTable()->GetNumberOfTableValues());
}

TEST_F(DisplayHelpers, MissingArrayWarnsAndFallsBackToActiveScalars)
{
  auto poly = line(3);
  addPointArray(poly, "TIME", {1.0, 2.0, 3.0}, true);
  displayDataSetScalars(poly, holder, QStringLiteral("RMS"));

  ASSERT_EQ(errstream.lines().size(), 1);
  EXPECT_EQ(errstream.lines().first(), QStringLiteral("Array RMS not found, use current active scalar instead."));
  // The maximum of 3.0 comes from TIME, the active array, so the fallback really coloured the data
  // and did not just warn.
  EXPECT_DOUBLE_EQ(onlyActor(holder)->GetMapper()->GetScalarRange()[1], 3.0);
}

TEST_F(DisplayHelpers, WithoutAnyScalarsTheDataIsShownPlain)
{
  auto poly = line(3);
  displayDataSetScalars(poly, holder, QStringLiteral("RMS"));
  ASSERT_TRUE(holder);
  // Neither the named array nor active scalars exist here, so the mapper must not look for scalars
  // and the actor shows its plain property colour.
  EXPECT_FALSE(onlyActor(holder)->GetMapper()->GetScalarVisibility());
}

QString labelText(KvPropCollection* collection)
{
  collection->props()->InitTraversal();
  // If the first prop is not a text actor the result is a null string. Qt treats that as equal to
  // an empty string, so the empty label in TextArrivesLiterally also needs the holder check before
  // it.
  auto* actor = vtkBillboardTextActor3D::SafeDownCast(collection->props()->GetNextProp());
  return actor ? QString::fromUtf8(actor->GetInput()) : QString();
}

TEST_F(DisplayHelpers, TextFillsTheHolderAndASecondTextReplacesIt)
{
  displayText(1.5, 2.0, -300.25, QStringLiteral("first"), holder);
  ASSERT_TRUE(holder);
  EXPECT_EQ(labelText(holder), QStringLiteral("first"));
  EXPECT_EQ(HostCommandLog::instance().commands().last(),
            QStringLiteral("tx2 0.7 col fol bla coor 1.5 2 -300.25 txt first"));

  displayText(0.0, 0.0, 1234567.0, QStringLiteral("second"), holder);
  ASSERT_EQ(handling->PropCollections().size(), 1u);
  EXPECT_EQ(labelText(holder), QStringLiteral("second"));
  EXPECT_EQ(shownProps(), 1);
  // Coordinates are written with six significant digits, so 1234567 becomes 1.23457e+06 in the
  // command.
  EXPECT_EQ(HostCommandLog::instance().commands().last(),
            QStringLiteral("tx2 0.7 col fol bla coor 0 0 1.23457e+06 txt second"));
}

TEST_F(DisplayHelpers, TextArrivesLiterally)
{
  // These texts hold characters that a Tcl-like command line would act on: command and variable
  // substitution, quotes, an unbalanced brace, a semicolon and a closing backslash. The empty
  // string must still arrive as an argument of its own.
  const QStringList texts = {QStringLiteral("[exit 3]"),       QStringLiteral("$env(HOME)"),
                             QStringLiteral("say \"hi\""),     QStringLiteral("back\\slash\\"),
                             QStringLiteral("{open brace"),    QStringLiteral("two words; mhi x"),
                             QStringLiteral("ends with \\"),   QString()};
  for (const QString& text : texts) {
    displayText(0.0, 0.0, 0.0, text, holder);
    ASSERT_TRUE(holder) << qPrintable(text);
    EXPECT_EQ(labelText(holder), text);
    EXPECT_EQ(HostCommandLog::instance().entries().last().last(), text);
  }
  // One entry for each text shows that the semicolon did not start a second command.
  EXPECT_EQ(HostCommandLog::instance().entries().size(), texts.size());
}

TEST_F(DisplayHelpers, TextTheHostDidNotShowLeavesTheHolderEmpty)
{
  displayDataSet(line(2), holder, nullptr, 1);
  // The last collection the host knows now belongs to the earlier display. When the text command
  // fails, that one must not be taken for the new label.
  handling->SetLastPropCollection(holder);
  StaticWrapper<vtkRenderer>::activeKvObject = nullptr; // the host has no view: tx2 fails
  PropHolder labelHolder;
  displayText(0.0, 0.0, 0.0, QStringLiteral("lost"), labelHolder);
  EXPECT_FALSE(labelHolder);
}

// A 4 x 3 grid with one undefined node (index 5, inner) and one of its
// values per node in "RMS".
vtkSmartPointer<vtkStructuredPoints> gridWithHole()
{
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(4, 3, 1);
  grid->SetOrigin(100.0, 200.0, 0.0);
  grid->SetSpacing(12.5, 25.0, 1.0);
  auto rms = vtkSmartPointer<vtkFloatArray>::New();
  rms->SetName("RMS");
  // Each defined value equals its node index, so a test can tell from a value alone which node it
  // belongs to. Index 5 is column 1 of row 1.
  for (int i = 0; i < 12; ++i)
    rms->InsertNextValue(i == 5 ? 1e38f : float(i));
  // RMS is added but not made active, so a display finds it by name only, unless a test activates
  // it.
  grid->GetPointData()->AddArray(rms);
  return grid;
}

// The poly data belongs to the mapper, so the pointer is good only until the holder is filled
// again.
vtkPolyData* shownPoly(KvPropCollection* collection)
{
  return vtkPolyData::SafeDownCast(onlyActor(collection)->GetMapper()->GetInput());
}

TEST_F(DisplayHelpers, ImageAttributeDrawsOnlyCellsOfDefinedNodes)
{
  ColorTable table;
  // The grid is a temporary that may be gone after this statement, so the display has to keep what
  // it shows by itself.
  displayImageAttribute(gridWithHole(), holder, QStringLiteral("RMS"), 25.0, &table);
  vtkPolyData* poly = shownPoly(holder);
  ASSERT_NE(poly, nullptr);
  // 12 triangles in all; node 5 is a corner of 6 of them.
  EXPECT_EQ(poly->GetNumberOfPolys(), 6);
  // Every value still sits on its own node.
  EXPECT_EQ(poly->GetPointData()->GetScalars()->GetNumberOfTuples(), 12);
  EXPECT_FLOAT_EQ(poly->GetPointData()->GetScalars()->GetComponent(11, 0), 11.0f);
  vtkMapper* mapper = onlyActor(holder)->GetMapper();
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[0], 0.0);
  EXPECT_DOUBLE_EQ(mapper->GetScalarRange()[1], 11.0);
  EXPECT_EQ(mapper->GetLookupTable(), table.getVtkTable());
  EXPECT_NEAR(onlyActor(holder)->GetOrientation()[2], 25.0, 1e-9);
}

TEST_F(DisplayHelpers, ImageAttributeMissingArrayWarnsOnce)
{
  auto grid = gridWithHole();
  // Makes RMS the array to fall back on. Its hole at node 5 then gives the six triangles expected
  // at the end.
  grid->GetPointData()->SetActiveScalars("RMS");
  displayImageAttribute(grid, holder, QStringLiteral("FACIES"), 0.0, nullptr);
  ASSERT_EQ(errstream.lines().size(), 1);
  EXPECT_EQ(errstream.lines().first(), QStringLiteral("Array FACIES not found, use current active scalar instead."));
  EXPECT_EQ(shownPoly(holder)->GetNumberOfPolys(), 6);
}

// Attributes named outside ASCII are shown by their name, as the module
// database stores them (UTF-8), not the grid's active scalars.
TEST_F(DisplayHelpers, ImageAttributeNamedOutsideAsciiIsShown)
{
  for (const char* name : {"北海", "Åmp", "😀 rms"}) {
    SCOPED_TRACE(name);
    errstream.clearLines();
    auto grid = gridWithHole();
    auto time = vtkSmartPointer<vtkFloatArray>::New();
    time->SetName("TIME");
    for (int i = 0; i < 12; ++i)
      time->InsertNextValue(100.0f + float(i));
    // TIME is active and holds 100 to 111. Falling back to it would give 111 at node 11, while the
    // named array gives 22.
    grid->GetPointData()->SetScalars(time);
    auto named = vtkSmartPointer<vtkFloatArray>::New();
    named->SetName(name);
    for (int i = 0; i < 12; ++i)
      named->InsertNextValue(2.0f * float(i));
    grid->GetPointData()->AddArray(named);
    displayImageAttribute(grid, holder, QString::fromUtf8(name), 0.0, nullptr);
    EXPECT_TRUE(errstream.lines().isEmpty()) << qPrintable(errstream.lines().value(0));
    vtkPolyData* poly = shownPoly(holder);
    ASSERT_NE(poly, nullptr);
    EXPECT_FLOAT_EQ(poly->GetPointData()->GetScalars()->GetComponent(11, 0), 22.0f);
  }
}

// A node (i, j) of a grid at origin with spacing, turned by degrees about the origin.
std::array<double, 2> turnedNode(double ox, double oy, double dx, double dy, int i, int j, double degrees)
{
  const double a = degrees * M_PI / 180.0;
  // The offset is scaled by the spacing first and then turned counter-clockwise. At 90 degrees the
  // node (3, 0) with dx 12.5 moves from 37.5 along x to 37.5 along y.
  return {ox + std::cos(a) * i * dx - std::sin(a) * j * dy, oy + std::sin(a) * i * dx + std::cos(a) * j * dy};
}

// A rotated grid turns about its first node, so that its nodes lie where
// the map draws them, whatever the angle and however far from the world's
// origin the grid lies.
TEST_F(DisplayHelpers, RotatedGridsTurnAboutTheirOrigin)
{
  const double angles[] = {0.0, 30.0, -37.5, 90.0};
  for (double angle : angles) {
    SCOPED_TRACE(angle);
    auto grid = gridWithHole();
    // So far from the world's origin, turning about the wrong point would shift the nodes by
    // thousands of units, far beyond the tolerance.
    grid->SetOrigin(-5600.0, 2400.0, 0.0);
    auto raster = boost::make_shared<GridData>(grid);
    raster->setRotationAngleDegrees(angle);
    const QColor green(Qt::green);
    displayRaster(raster, holder, &green);
    vtkPolyData* poly = shownPoly(holder);
    for (const auto& [i, j] : {std::pair<int, int>{0, 0}, {3, 0}, {0, 2}, {3, 2}, {1, 1}}) {
      const std::array<double, 2> expected = turnedNode(-5600.0, 2400.0, 12.5, 25.0, i, j, angle);
      // Nodes are numbered row by row with four columns, so (3, 2) is point 11. This holds only
      // because the triangulation keeps every node, used or not.
      const std::array<double, 3> shown = worldPoint(onlyActor(holder), poly, i + 4 * j);
      EXPECT_NEAR(shown[0], expected[0], 1e-6) << i << "," << j;
      EXPECT_NEAR(shown[1], expected[1], 1e-6) << i << "," << j;
    }
    displayImageAttribute(grid, holder, QStringLiteral("RMS"), angle, nullptr);
    const std::array<double, 3> corner = worldPoint(onlyActor(holder), shownPoly(holder), 11);
    EXPECT_NEAR(corner[0], turnedNode(-5600.0, 2400.0, 12.5, 25.0, 3, 2, angle)[0], 1e-6);
    EXPECT_NEAR(corner[1], turnedNode(-5600.0, 2400.0, 12.5, 25.0, 3, 2, angle)[1], 1e-6);
  }
}

// A surface grid's nodes stand at their TIME; cells at a node without a
// time are left out, plain or coloured by an attribute.
TEST_F(DisplayHelpers, SurfaceGridsStandAtTheirTimes)
{
  auto grid = gridWithHole();
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  for (int i = 0; i < 12; ++i)
    time->InsertNextValue(i == 6 ? 1e38f : 400.0f + 4.0f * i);
  grid->GetPointData()->AddArray(time);
  const QColor green(Qt::green);
  displayImage(grid, holder, 30.0, &green);
  vtkPolyData* poly = shownPoly(holder);
  EXPECT_EQ(poly->GetNumberOfPolys(), 6);
  EXPECT_DOUBLE_EQ(poly->GetPoint(0)[2], 400.0);
  EXPECT_DOUBLE_EQ(poly->GetPoint(11)[2], 444.0);
  // Bounds come as pairs for x, y and z, so b[4] and b[5] are the lowest and highest z.
  const double* b = onlyActor(holder)->GetBounds();
  // No drawn cell reaches up to the fill value.
  EXPECT_DOUBLE_EQ(b[4], 400.0);
  // Node 11 shares its cell with the hole at node 6. Depending on which diagonal splits that cell,
  // node 11 may be in no drawn triangle, hence a limit and not an exact value.
  EXPECT_LE(b[5], 444.0);
  // Holes of both arrays (node 5 of RMS, node 6 of TIME) are left out.
  displayImageAttribute(grid, holder, QStringLiteral("RMS"), 30.0, nullptr);
  // Nodes 5 and 6 are each a corner of 6 triangles and share the 2 along their common edge. That
  // removes 6 + 6 - 2 = 10 of 12.
  EXPECT_EQ(shownPoly(holder)->GetNumberOfPolys(), 2);
}

TEST_F(DisplayHelpers, RasterCarriesItsRotationPlainOrByAttribute)
{
  auto raster = boost::make_shared<GridData>(gridWithHole());
  raster->setRotationAngleDegrees(-37.5);
  const QColor green(Qt::green);
  displayRaster(raster, holder, &green);
  EXPECT_NEAR(onlyActor(holder)->GetOrientation()[2], -37.5, 1e-9);
  // Shown plain, the hole in RMS does not matter and all 12 triangles are drawn; by attribute,
  // below, only 6 remain.
  EXPECT_EQ(shownPoly(holder)->GetNumberOfPolys(), 12);

  displayRasterAttribute(raster, holder, QStringLiteral("RMS"), nullptr);
  ASSERT_EQ(handling->PropCollections().size(), 1u);
  EXPECT_NEAR(onlyActor(holder)->GetOrientation()[2], -37.5, 1e-9);
  EXPECT_EQ(shownPoly(holder)->GetNumberOfPolys(), 6);

  KvPropCollection* kept = holder;
  displayRaster(nullptr, holder, &green);
  displayRasterAttribute(nullptr, holder, QStringLiteral("RMS"), nullptr);
  EXPECT_EQ(holder.GetPointer(), kept);
}

TEST_F(DisplayHelpers, GridBoundaryIsTheWhiteOutlineOfTheNodes)
{
  displayGridBoundary(gridWithHole(), holder, 12.0);
  vtkActor* actor = onlyActor(holder);
  vtkPolyData* poly = shownPoly(holder);
  ASSERT_EQ(poly->GetNumberOfLines(), 1);
  ASSERT_EQ(poly->GetNumberOfPoints(), 4);
  // Corners of the unequal spacing, x 100..137.5 and y 200..250, turned by
  // 12 degrees about the grid's origin.
  const double offsets[4][2] = {{0.0, 0.0}, {37.5, 0.0}, {37.5, 50.0}, {0.0, 50.0}};
  const double a = 12.0 * M_PI / 180.0;
  for (int i = 0; i < 4; ++i) {
    const std::array<double, 3> w = worldPoint(actor, poly, i);
    EXPECT_NEAR(w[0], 100.0 + offsets[i][0] * std::cos(a) - offsets[i][1] * std::sin(a), 1e-9) << i;
    EXPECT_NEAR(w[1], 200.0 + offsets[i][0] * std::sin(a) + offsets[i][1] * std::cos(a), 1e-9) << i;
  }
  double rgb[3];
  actor->GetProperty()->GetColor(rgb);
  // No component can exceed 1, so a sum of 3 means that all three are 1, which is white.
  EXPECT_DOUBLE_EQ(rgb[0] + rgb[1] + rgb[2], 3.0);
  EXPECT_FLOAT_EQ(actor->GetProperty()->GetLineWidth(), 3.0f);
  EXPECT_NEAR(actor->GetOrientation()[2], 12.0, 1e-9);
}

// A surface grid of a rotated survey: the surface, its outline and its lines
// all turn about the grid's origin, where the grid's first node lies, and
// the surface and its lines lie at the grid's times.
TEST_F(DisplayHelpers, SurfaceGridOutlineAndLinesLieWhereTheGridsNodesAre)
{
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(4, 3, 1);
  grid->SetOrigin(5000.0, 7000.0, 0.0);
  grid->SetSpacing(12.5, 25.0, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  for (int k = 0; k < 12; ++k)
    time->InsertNextValue(k == 5 ? 1e38f : float(400 + 10 * (k % 4) + 3 * (k / 4)));
  grid->GetPointData()->SetScalars(time);
  const double angle = -30.0, a = angle * M_PI / 180.0;
  // The expected place of a node is worked out here independently of the display code: the offset
  // from the first node, turned by the angle about that node.
  auto node = [&](int i, int j) {
    const double dx = i * 12.5, dy = j * 25.0;
    return std::array<double, 2>{5000.0 + dx * std::cos(a) - dy * std::sin(a), 7000.0 + dx * std::sin(a) + dy * std::cos(a)};
  };
  auto raster = boost::make_shared<GridData>(grid);
  raster->setRotationAngleDegrees(angle);
  for (bool byAttribute : {false, true}) {
    SCOPED_TRACE(byAttribute);
    if (byAttribute)
      displayRasterAttribute(raster, holder, QStringLiteral("TIME"), nullptr);
    else
      displayRaster(raster, holder, nullptr);
    vtkPolyData* poly = shownPoly(holder);
    ASSERT_EQ(poly->GetNumberOfPoints(), 12);
    // The cells around the node without a time are left out.
    EXPECT_EQ(poly->GetNumberOfPolys(), 6);
    // Sample nodes on the rim, away from the hole at node 5. Node 11 has the time 400 + 30 + 6 =
    // 436.
    for (int k : {0, 3, 11}) {
      const std::array<double, 3> w = worldPoint(onlyActor(holder), poly, k);
      EXPECT_NEAR(w[0], node(k % 4, k / 4)[0], 1e-6) << k;
      EXPECT_NEAR(w[1], node(k % 4, k / 4)[1], 1e-6) << k;
      EXPECT_NEAR(w[2], time->GetValue(k), 1e-6) << k;
    }
  }
  PropHolder outline;
  displayGridBoundary(grid, outline, angle);
  // Point 2 of the outline is the corner opposite the grid's origin, which is node (3, 2).
  const std::array<double, 3> corner = worldPoint(onlyActor(outline), shownPoly(outline), 2);
  EXPECT_NEAR(corner[0], node(3, 2)[0], 1e-6);
  EXPECT_NEAR(corner[1], node(3, 2)[1], 1e-6);
  EXPECT_NEAR(corner[2], 400.0, 1e-6); // the shallowest time

  // A line through the grid's first row at its times.
  auto line = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  for (int i = 0; i < 4; ++i) {
    // The points are given in the grid's unturned coordinates at z 0; their times travel only in
    // the scalars.
    points->InsertNextPoint(5000.0 + i * 12.5, 7000.0, 0.0);
    values->InsertNextValue(time->GetValue(i));
  }
  line->SetPoints(points);
  line->GetPointData()->SetScalars(values);
  PropHolder lines;
  const QColor black(Qt::black);
  // The display must both turn the line about the grid's origin and lift it to its scalars. Point
  // 3 goes from (5037.5, 7000, 0) to about (5032.5, 6981.25, 430).
  displayGridLines(line, grid, lines, angle, &black, 2);
  for (int i : {0, 3}) {
    const std::array<double, 3> w = worldPoint(onlyActor(lines), shownPoly(lines), i);
    EXPECT_NEAR(w[0], node(i, 0)[0], 1e-6) << i;
    EXPECT_NEAR(w[1], node(i, 0)[1], 1e-6) << i;
    EXPECT_NEAR(w[2], time->GetValue(i), 1e-6) << i;
  }
  // The caller's lines are left as they were.
  EXPECT_DOUBLE_EQ(line->GetPoint(3)[0], 5037.5);
  EXPECT_DOUBLE_EQ(line->GetPoint(3)[2], 0.0);
}

TEST(CubeRotationAngle, CubesGiveTheirAngleOtherObjectsZero)
{
  // Declared before the project and so destroyed after it, which keeps the folder in place until
  // the database has been let go.
  QTemporaryDir dir;
  auto project = DBase::open(dir.filePath(QStringLiteral("p.db")), true);
  SeismicCubeGeometry geometry;
  geometry.inlineRange[1] = 10;
  geometry.crosslineRange[1] = 10;
  // Inlines run 30 degrees counter-clockwise of +x.
  const double a = 30.0 * M_PI / 180.0;
  // The first coefficients of transX and transY form the vector (0.866, 0.5), whose angle against
  // +x is 30 degrees.
  geometry.transX[0] = std::cos(a);
  geometry.transX[1] = -std::sin(a);
  geometry.transY[0] = std::sin(a);
  geometry.transY[1] = std::cos(a);
  DBaseRef<DBaseSeismicBrickCube> brick =
      DBaseSeismicBrickCube::create(project->root(), QStringLiteral("bricks"), geometry, QStringLiteral("b"));
  EXPECT_NEAR(cubeRotationAngle(brick), 30.0, 1e-9);
  // An object that is not a cube and an empty reference both give exactly 0, so callers can ask
  // without checking the type first.
  EXPECT_DOUBLE_EQ(cubeRotationAngle(project->root()), 0.0);
  EXPECT_DOUBLE_EQ(cubeRotationAngle(DBaseRef<DBaseObject>()), 0.0);
}

} // namespace
