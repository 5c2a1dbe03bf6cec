// Surface grids: shapes, undefined nodes, flipped cubes and the way back to points.

#include "DatabaseFixture.h"
#include "HuxGridRows.h"
#include "DBaseException.h"
#include "HuxSurface.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <cmath>
#include <limits>

using namespace Kalvor;

namespace {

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

float valueAt(vtkStructuredPoints* grid, const char* array, int i, int j)
{
  int dims[3];
  grid->GetDimensions(dims);
  return float(grid->GetPointData()->GetArray(array)->GetComponent(i + dims[0] * j, 0));
}

HuxSurface twoPoints()
{
  HuxSurface s;
  s.deltaInline = 2;
  s.deltaCrossline = 2;
  s.appendPoint(HuxPoint(10, 20, 100.0, -3.0f));
  s.appendPoint(HuxPoint(14, 22, 140.0, 4.0f));
  return s;
}

const float Inf = std::numeric_limits<float>::infinity();

TEST(HuxSurfaceGrid, EmptySurfaceGivesOneUndefinedNode)
{
  vtkSmartPointer<vtkStructuredPoints> grid = HuxSurface().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, false));
  int dims[3];
  grid->GetDimensions(dims);
  EXPECT_EQ(dims[0] * dims[1] * dims[2], 1);
  for (const char* a : {"TIME", "AMP", "ABSAMP"})
    EXPECT_EQ(valueAt(grid, a, 0, 0), Inf) << a;
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[0], 990.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 4980.0);
}

TEST(HuxSurfaceGrid, ShapeArraysAndGeometry)
{
  vtkSmartPointer<vtkStructuredPoints> grid = twoPoints().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, false));
  int dims[3];
  grid->GetDimensions(dims);
  EXPECT_EQ(dims[0], 3);
  EXPECT_EQ(dims[1], 2);
  EXPECT_EQ(grid->GetPointData()->GetNumberOfArrays(), 3);
  EXPECT_STREQ(grid->GetPointData()->GetScalars()->GetName(), "TIME");
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 0, 0), 100.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 2, 1), 140.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "ABSAMP", 0, 0), 3.0f);
  EXPECT_EQ(valueAt(grid, "TIME", 1, 0), Inf);
  EXPECT_EQ(valueAt(grid, "AMP", 0, 1), Inf);
  EXPECT_DOUBLE_EQ(grid->GetSpacing()[0], 20.0);
  EXPECT_DOUBLE_EQ(grid->GetSpacing()[1], 40.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[0], 1100.0);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 5400.0);
  EXPECT_TRUE(HuxSurface().toStructuredPoints(testObject(HuxSeismicObject::SeismicLine, "/p.db", "l"))->GetNumberOfPoints() == 0);
}

TEST(HuxSurfaceGrid, FlippedCubeStartsAtTheLastCrossline)
{
  vtkSmartPointer<vtkStructuredPoints> grid = twoPoints().toStructuredPoints(cubeOf(HuxSeismicObject::SeismicCube, true));
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 2, 0), 140.0f);
  EXPECT_FLOAT_EQ(valueAt(grid, "TIME", 0, 1), 100.0f);
  EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], 5440.0);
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
    back.fromGrid(source.toStructuredPoints(cube), cube);
    EXPECT_EQ(back.pointCount(), 2);
  }
}

TEST(HuxSurfaceGrid, FloatMaximumNodesAndRangesAreSkipped)
{
  const HuxSeismicObject cube = cubeOf(HuxSeismicObject::SeismicCube, false);
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetDimensions(3, 1, 1);
  grid->SetOrigin(cube.geometry.worldX(199, 50), cube.geometry.worldY(199, 50), 0.0);
  grid->SetSpacing(10.0, 20.0, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  for (float v : {5.0f, 1.0e38f, 7.0f})
    time->InsertNextValue(v);
  grid->GetPointData()->SetScalars(time);
  HuxSurface s;
  s.fromGrid(grid, cube); // inline 201 lies outside the cube
  ASSERT_EQ(s.pointCount(), 1);
  EXPECT_EQ(s.points()[0].iline(), 199);
  EXPECT_THROW(s.fromGrid(grid, testObject(HuxSeismicObject::SeismicLine, "/p.db", "l")), Kalvor::DBaseException);
}

TEST(HuxSurfaceGrid, FlipRowsLeavesTheMiddleRow)
{
  auto grid = vtkSmartPointer<vtkImageData>::New();
  grid->SetDimensions(2, 3, 1);
  auto a = vtkSmartPointer<vtkFloatArray>::New();
  a->SetNumberOfComponents(2);
  for (int k = 0; k < 6; ++k)
    a->InsertNextTuple2(k, -k);
  grid->GetPointData()->AddArray(a);
  vtkSmartPointer<vtkImageData> ref = grid;
  flipGridRows(ref);
  const float expected[6] = {4, 5, 2, 3, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(a->GetComponent(k, 0), expected[k]);
    EXPECT_EQ(a->GetComponent(k, 1), -expected[k]);
  }
}

} // namespace
