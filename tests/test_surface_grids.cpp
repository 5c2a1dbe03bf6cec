// Surface grids: shapes, undefined nodes, flipped cubes and the way back to points.

#include "DatabaseFixture.h"
#include "HuxGridRows.h"
#include "DBaseException.h"
#include "HuxSurface.h"
#include "SurveyGeometry.h"
#include "VtkByteArray.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <tuple>

using namespace Kalvor;

namespace {

// A cube with easily checked world positions: x = 1000 + 10 * inline and y = 5000 + 20 *
// crossline. Inline 10, crossline 20 lies at (1100, 5400).
HuxSeismicObject cubeOf(HuxSeismicObject::Kind kind, bool flip)
{
  HuxSeismicObject cube = testObject(kind, "/p/north.db", "c");
  const double tx[3] = {10.0, 0.0, 1000.0}, ty[3] = {0.0, 20.0, 5000.0};
  std::copy(tx, tx + 3, cube.geometry.transX);
  std::copy(ty, ty + 3, cube.geometry.transY);
  cube.geometry.inlineRange[0] = 0;
  cube.geometry.crosslineRange[0] = 0;
  cube.geometry.mustFlipY = flip;
  return cube;
}

// Reads node (i, j), where i counts along inlines and runs fastest: in a grid 3 nodes wide, node
// (2, 1) is tuple 5.
float valueAt(vtkStructuredPoints* grid, const char* array, int i, int j)
{
  int dims[3];
  grid->GetDimensions(dims);
  return float(grid->GetPointData()->GetArray(array)->GetComponent(i + dims[0] * j, 0));
}

// Two opposite corners of a lattice with inlines 10, 12, 14 and crosslines 20, 22. Four of its six
// nodes therefore have no point.
HuxSurface twoPoints()
{
  HuxSurface s;
  s.deltaInline = 2;
  s.deltaCrossline = 2;
  s.appendPoint(HuxPoint(10, 20, 100.0, -3.0f));
  s.appendPoint(HuxPoint(14, 22, 140.0, 4.0f));
  return s;
}

// The value of a node without a point, in each of the three arrays.
const float Inf = std::numeric_limits<float>::infinity();

TEST(HuxSurfaceGrid, EmptySurfaceGivesOneUndefinedNode)
{
  vtkSmartPointer<vtkStructuredPoints> grid = HuxSurface().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, false));
  int dims[3];
  grid->GetDimensions(dims);
  EXPECT_EQ(dims[0] * dims[1] * dims[2], 1);
  for (const char* a : {"TIME", "AMP", "ABSAMP"})
    EXPECT_EQ(valueAt(grid, a, 0, 0), Inf) << a;
  // The single node sits where inline -1 and crossline -1 would lie: 1000 - 10 and 5000 - 20.
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[0], 990.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 4980.0);
}

TEST(HuxSurfaceGrid, ShapeArraysAndGeometry)
{
  vtkSmartPointer<vtkStructuredPoints> grid = twoPoints().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, false));
  int dims[3];
  grid->GetDimensions(dims);
  // (14 - 10) / 2 + 1 = 3 inlines and (22 - 20) / 2 + 1 = 2 crosslines.
  EXPECT_EQ(dims[0], 3);
  EXPECT_EQ(dims[1], 2);
  EXPECT_EQ(grid->GetPointData()->GetNumberOfArrays(), 3);
  EXPECT_STREQ(grid->GetPointData()->GetScalars()->GetName(), "TIME");
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 0, 0), 100.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 2, 1), 140.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "ABSAMP", 0, 0), 3.0f);
  EXPECT_EQ(valueAt(grid, "TIME", 1, 0), Inf);
  EXPECT_EQ(valueAt(grid, "AMP", 0, 1), Inf);
  // Spacing is the surface's step times the cube's bin: 2 * 10 along inlines and 2 * 20 along
  // crosslines.
  EXPECT_DOUBLE_EQ(grid->GetSpacing()[0], 20.0);
  EXPECT_DOUBLE_EQ(grid->GetSpacing()[1], 40.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[0], 1100.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 5400.0);
  // A seismic line yields a grid with no points at all, unlike the empty surface on a cube, which
  // yields one undefined node.
  EXPECT_TRUE(HuxSurface().toStructuredPoints(testObject(HuxSeismicObject::SeismicLine, "/p.db", "l"))->GetNumberOfPoints() == 0);
}

TEST(HuxSurfaceGrid, FlippedCubeStartsAtTheLastCrossline)
{
  vtkSmartPointer<vtkStructuredPoints> grid = twoPoints().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, true));
  // Row 0 is now crossline 22, so the point at inline 14 moves from node (2, 1) to (2, 0), and the
  // origin's y becomes 5000 + 20 * 22 = 5440.
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 2, 0), 140.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 0, 1), 100.0f);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 5440.0);
  // A brick cube must give the same node order as a plain one when flipped.
  vtkSmartPointer<vtkStructuredPoints> bricked =
      twoPoints().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicBrickCube, true));
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(grid->GetPointData()->GetScalars()->GetComponent(k, 0),
              bricked->GetPointData()->GetScalars()->GetComponent(k, 0));
}

TEST(HuxSurfaceGrid, RoundTripAddsNoUndefinedPoint)
{
  for (bool flip : {false, true}) {
    const HuxSeismicObject cube = cubeOf(HuxSeismicObject::SeismicCube, flip);
    const HuxSurface source = twoPoints();
    HuxSurface back;
    back.deltaInline = back.deltaCrossline = 2;
    back.fromGrid(source.toStructuredPoints(cube), cube);
    ASSERT_EQ(back.pointCount(), 2) << flip;
    for (const HuxPoint& p : back.points())
      EXPECT_TRUE(std::isfinite(p.time()));
    EXPECT_DOUBLE_EQ(back.points()[back.findPoint(14, 22, true)].time(), 140.0) << flip;
    // Reading the grid again into a surface that already holds its points must not double them.
    back.fromGrid(source.toStructuredPoints(cube), cube);
    EXPECT_EQ(back.pointCount(), 2);
  }
}

TEST(HuxSurfaceGrid, FloatMaximumNodesAndRangesAreSkipped)
{
  const HuxSeismicObject cube = cubeOf(HuxSeismicObject::SeismicCube, false);
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetDimensions(3, 1, 1);
  // The nodes fall on inlines 199, 200 and 201 of crossline 50, since the spacing of 10 is one
  // inline bin.
  grid->SetOrigin(cube.geometry.worldX(199, 50), cube.geometry.worldY(199, 50), 0.0);
  grid->SetSpacing(10.0, 20.0, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  // Only the first node may become a point. 1.0e38 is finite, so a test for infinity alone would
  // let it through, and 7.0 sits on the inline outside the cube.
  for (float v : {5.0f, 1.0e38f, 7.0f})
    time->InsertNextValue(v);
  grid->GetPointData()->SetScalars(time);
  HuxSurface s;
  s.fromGrid(grid, cube); // inline 201 lies outside the cube
  ASSERT_EQ(s.pointCount(), 1);
  EXPECT_EQ(s.points()[0].iline(), 199);
  // In this direction a seismic line is an error, whereas toStructuredPoints answers it with an
  // empty grid.
  EXPECT_THROW(s.fromGrid(grid, testObject(HuxSeismicObject::SeismicLine, "/p.db", "l")), Kalvor::DBaseException);
}

TEST(HuxSurfaceGrid, FlipRowsLeavesTheMiddleRow)
{
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetDimensions(2, 3, 1);
  auto a = vtkSmartPointer<vtkFloatArray>::New();
  // Two components per tuple show that a row moves with whole tuples and not with single values.
  a->SetNumberOfComponents(2);
  for (int k = 0; k < 6; ++k)
    a->InsertNextTuple2(k, -k);
  grid->GetPointData()->AddArray(a);
  vtkSmartPointer<vtkImageData> ref = grid;
  flipGridRows(ref);
  // Rows {0, 1}, {2, 3}, {4, 5} become {4, 5}, {2, 3}, {0, 1}. The values are read from the array
  // added before the call, so the flip has to happen in place.
  const float expected[6] = {4, 5, 2, 3, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(a->GetComponent(k, 0), expected[k]);
    EXPECT_EQ(a->GetComponent(k, 1), -expected[k]);
  }
}

} // namespace

namespace {

// Points on every node of the case's surface lattice but one (a hole).
HuxSurface latticeSurface(const SurveyCase& c)
{
  HuxSurface s;
  s.setName("top");
  s.deltaInline = c.deltaIl();
  s.deltaCrossline = c.deltaXl();
  // The hole is at the second inline and second crossline. Time changes by 3 per inline number and
  // 0.5 per crossline number, so a value that slips to a neighbouring node, or swapped axes, shows
  // up.
  for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
    for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl())
      if (!(il == c.firstIl + c.deltaIl() && xl == c.firstXl + c.deltaXl()))
        s.appendPoint(HuxPoint(il, xl, 1000.0 + 3.0 * il + 0.5 * xl, float(il - xl)));
  return s;
}

HuxSeismicObject surveyCube(const SurveyCase& c)
{
  HuxSeismicObject cube = testObject(HuxSeismicObject::SeismicCube, "/p/north.db", "c");
  cube.geometry = c.geometry();
  return cube;
}

// Makes the comparison independent of point order. Times must match exactly; amplitudes are not
// part of it.
std::set<std::tuple<int, int, double>> pointSet(const HuxSurface& s)
{
  std::set<std::tuple<int, int, double>> out;
  for (const HuxPoint& p : s.points())
    out.insert({p.iline(), p.crossline(), p.time()});
  return out;
}

// Each point's value at the node that lies on the point's world position:
// the grid's axes turned by the survey's angle about its origin.
void expectPointsOnTheirNodes(const SurveyCase& c, const HuxSurface& s, vtkStructuredPoints* grid)
{
  double o[3], d[3];
  int n[3];
  grid->GetOrigin(o);
  grid->GetSpacing(d);
  grid->GetDimensions(n);
  const double a = c.angle * M_PI / 180.0;
  vtkDataArray* time = grid->GetPointData()->GetArray("TIME");
  int defined = 0;
  // As many defined nodes as points, together with each point being found at its own node below,
  // means that no node holds a value without a point.
  for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k)
    defined += std::isfinite(time->GetComponent(k, 0));
  EXPECT_EQ(defined, s.pointCount());
  for (const HuxPoint& p : s.points()) {
    // The offset from the origin is turned back by the survey's angle and divided by the spacing,
    // which gives node indices. At 90 degrees, an offset of (0, d[0]) gives u = 1 and v = 0.
    const double dx = c.worldX(p.iline(), p.crossline()) - o[0], dy = c.worldY(p.iline(), p.crossline()) - o[1];
    const double u = (dx * std::cos(a) + dy * std::sin(a)) / d[0];
    const double v = (-dx * std::sin(a) + dy * std::cos(a)) / d[1];
    const long i = std::lround(u), j = std::lround(v);
    // u and v must already be whole numbers to within 1e-6 of a node; otherwise the rounding would
    // hide a grid that is slightly shifted or turned.
    ASSERT_NEAR(u, double(i), 1e-6) << p.iline() << "/" << p.crossline();
    ASSERT_NEAR(v, double(j), 1e-6) << p.iline() << "/" << p.crossline();
    // Must stop the test before the next line uses i and j as an index.
    ASSERT_TRUE(i >= 0 && i < n[0] && j >= 0 && j < n[1]) << p.iline() << "/" << p.crossline();
    // The point's double is narrowed to float first, to match the precision of the grid's values.
    EXPECT_EQ(time->GetComponent(i + n[0] * j, 0), float(p.time())) << p.iline() << "/" << p.crossline();
  }
}

} // namespace

TEST(HuxSurfaceGrid, NodesKeepTheirWorldPositionThroughTheStoredBytes)
{
  for (const SurveyCase& c : surveyCases()) {
    SCOPED_TRACE(c.label());
    const HuxSeismicObject cube = surveyCube(c);
    const HuxSurface source = latticeSurface(c);
    vtkSmartPointer<vtkStructuredPoints> grid = source.toStructuredPoints(cube);
    // The first node: the first inline, and the last crossline of a mirrored survey.
    const int lastXl = c.firstXl + (c.lastXl() - c.firstXl) / c.deltaXl() * c.deltaXl();
    const int firstNodeXl = c.mirrored ? lastXl : c.firstXl;
    EXPECT_NEAR(grid->GetOrigin()[0], c.worldX(c.firstIl, firstNodeXl), 1e-6);
    EXPECT_NEAR(grid->GetOrigin()[1], c.worldY(c.firstIl, firstNodeXl), 1e-6);
    EXPECT_NEAR(grid->GetSpacing()[0], c.ilBin * c.deltaFactor, 1e-9);
    EXPECT_NEAR(grid->GetSpacing()[1], c.xlBin * c.deltaFactor, 1e-9);
    expectPointsOnTheirNodes(c, source, grid);

    const QByteArray bytes = vtkDataSetToQByteArray(grid);
    vtkSmartPointer<vtkStructuredPoints> back = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(bytes));
    ASSERT_TRUE(back);
    for (int k = 0; k < 3; ++k) {
      // Exact equality on purpose: origin and spacing have to survive the bytes without any loss
      // of digits.
      EXPECT_EQ(back->GetOrigin()[k], grid->GetOrigin()[k]) << k;
      EXPECT_EQ(back->GetSpacing()[k], grid->GetSpacing()[k]) << k;
    }
    expectPointsOnTheirNodes(c, source, back);
    HuxSurface again;
    again.deltaInline = c.deltaIl();
    again.deltaCrossline = c.deltaXl();
    // Closes the circle: the points rebuilt from the stored bytes must equal those of the source,
    // with the hole still missing.
    again.fromGrid(back, cube);
    EXPECT_EQ(pointSet(again), pointSet(source));
  }
}

TEST(HuxSurfaceGrid, BytesOfEarlierRowsReadAsTheyWereWritten)
{
  // A grid row of the six-digit form reads back as those digits say; the
  // form written now holds the exact numbers, in the same layout.
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(2, 1, 1);
  // Origin and spacing need more than six significant digits, so a shortened form would change
  // them.
  grid->SetOrigin(419680.46, 6722924.21, 0.0);
  grid->SetSpacing(21.650635094610966, 12.5, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  time->InsertNextValue(1.0f);
  time->InsertNextValue(2.0f);
  grid->GetPointData()->SetScalars(time);
  const QByteArray written = vtkDataSetToQByteArray(grid);
  EXPECT_TRUE(written.contains("\nSPACING 21.650635094610966 12.5 0\nORIGIN 419680.46 6722924.21 0\n"))
      << written.left(160).constData();
  QByteArray earlier = written;
  // Rewrites the header with six significant digits, where 6722924.21 becomes 6.72292e+06 and so
  // reads back as 6722920.
  earlier.replace("SPACING 21.650635094610966 12.5 0\nORIGIN 419680.46 6722924.21 0\n",
                  "SPACING 21.6506 12.5 0\nORIGIN 419680 6.72292e+06 0\n");
  // Makes sure the replacement took place; without it the checks below would run on the bytes as
  // written.
  ASSERT_NE(earlier, written);
  vtkSmartPointer<vtkStructuredPoints> old = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(earlier));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->GetOrigin()[0], 419680.0);
  EXPECT_EQ(old->GetOrigin()[1], 6722920.0);
  EXPECT_EQ(old->GetSpacing()[0], 21.6506);
  // The values after the header must still be read correctly although the header is now shorter.
  EXPECT_EQ(old->GetPointData()->GetScalars()->GetComponent(1, 0), 2.0);
}
