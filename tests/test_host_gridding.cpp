// The host's gridding, contouring and ortho lines, reached through the
// module's host command helpers on small grids with known answers.
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "KvWorkspace.h"
#include "StaticWrapper.h"
#include "UndefinedValue.h"
#include "HuxHostCommands.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

using namespace Kalvor;

namespace {

// Checks gridding, contouring and ortho lines on small grids whose right answers can be worked out
// by hand. grid builds an input from a value function and a hole function, marking missing nodes
// with infinity. The host helpers turn each request into a host command, so the tests compare both
// the logged words and the returned data set. Most inputs are planes, which makes interpolated
// nodes and contour positions exact up to rounding.
const float Undefined = std::numeric_limits<float>::infinity();

// nx by ny nodes at spacing 10 from (1000, 2000); value(i, j), or undefined where hole(i, j).
vtkSmartPointer<vtkStructuredPoints> grid(int nx, int ny, const std::function<double(int, int)>& value,
                                          const std::function<bool(int, int)>& hole)
{
  auto g = vtkSmartPointer<vtkStructuredPoints>::New();
  g->SetDimensions(nx, ny, 1);
  g->SetOrigin(1000.0, 2000.0, 0.0);
  g->SetSpacing(10.0, 10.0, 0.0);
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetName("TIME");
  // x runs fastest, the order in which VTK stores image points. at() relies on it: node (i, j) is
  // value j * nx + i.
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      values->InsertNextValue(hole(i, j) ? Undefined : float(value(i, j)));
  g->GetPointData()->SetScalars(values);
  return g;
}

// On the 11 by 9 grid the values run from 100 at (0, 0) to 100 + 20 + 24 = 144 at (10, 8).
double plane(int i, int j) { return 100.0 + 2.0 * i + 3.0 * j; }
bool centreHole(int i, int j) { return i >= 3 && i <= 6 && j >= 3 && j <= 5; }
// The outer frame of an 11 by 9 grid only: the limits 10 and 8 are fixed. It does not overlap
// centreHole, so a node belongs to at most one of the two.
bool ring(int i, int j) { return i == 0 || j == 0 || i == 10 || j == 8; }

// Does not check i and j, which must lie inside the grid.
double at(vtkImageData* g, int i, int j)
{
  int dims[3];
  g->GetDimensions(dims);
  return g->GetPointData()->GetScalars()->GetComponent(vtkIdType(j) * dims[0] + i, 0);
}

class HostGridding : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_host_gridding"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  void SetUp() override
  {
    HostCommandLog::instance().clear();
    KvWorkspace::instance().clear();
  }
  static std::unique_ptr<HostInterp> s_interp;
};

std::unique_ptr<HostInterp> HostGridding::s_interp;

TEST_F(HostGridding, APlaneIsInterpolatedExactlyAndEachModeFillsOnlyItsNodes)
{
  // Both kinds of gap are present at once: a hole enclosed by data, which only interpolation
  // fills, and a frame outside the data, which only extrapolation fills. That is how the modes are
  // told apart.
  auto input = grid(11, 9, plane, [](int i, int j) { return centreHole(i, j) || ring(i, j); });
  struct Case {
    int mode;
    QStringList words;
    bool fillsHole, fillsRing;
  };
  const Case cases[] = {{0, {"grp", "int", "surf"}, true, false},
                        {1, {"grp", "ext", "surf"}, false, true},
                        {2, {"grp", "int", "ext", "surf"}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Clearing inside the loop makes entry 0 the command of this case. value(0) yields an empty
    // list if nothing was logged, so the check then fails without reading past the end.
    HostCommandLog::instance().clear();
    vtkSmartPointer<vtkStructuredPoints> out = hostGridDataSet(c.mode, input);
    ASSERT_TRUE(out);
    EXPECT_EQ(HostCommandLog::instance().entries().value(0), c.words);
    EXPECT_STREQ(out->GetPointData()->GetScalars()->GetName(), "TIME");
    for (int j = 0; j < 9; ++j)
      for (int i = 0; i < 11; ++i) {
        const double v = at(out, i, j);
        if (ring(i, j))
          EXPECT_EQ(!isUndefined(v), c.fillsRing) << i << "," << j;
        else if (centreHole(i, j) && !c.fillsHole)
          EXPECT_TRUE(isUndefined(v)) << i << "," << j;
        else
          EXPECT_NEAR(v, plane(i, j), 1e-3) << i << "," << j;
      }
  }
}

TEST_F(HostGridding, ExtrapolationReachesTheCornersWithinTheDataRange)
{
  // Data only in the middle of the grid.
  auto input = grid(11, 9, plane, [](int i, int j) { return i < 4 || i > 6 || j < 3 || j > 5; });
  vtkSmartPointer<vtkStructuredPoints> out = hostGridDataSet(1, input);
  ASSERT_TRUE(out);
  for (auto corner : {std::make_pair(0, 0), std::make_pair(10, 0), std::make_pair(0, 8), std::make_pair(10, 8)}) {
    const double v = at(out, corner.first, corner.second);
    EXPECT_FALSE(isUndefined(v));
    // The known nodes run from plane(4, 3) = 117 to plane(6, 5) = 127. Continuing the plane would
    // give 100 at (0, 0) and 144 at (10, 8), so the bounds require extrapolation to stay within
    // the data.
    EXPECT_GE(v, plane(4, 3) - 1e-3);
    EXPECT_LE(v, plane(6, 5) + 1e-3);
  }
}

TEST_F(HostGridding, ANonGridOrAFailedCommandGivesNullAndLeavesNoActiveDataSet)
{
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(vtkSmartPointer<vtkPoints>::New());
  EXPECT_FALSE(hostGridDataSet(0, poly));
  // The input was handed over through this global pointer, so a failure must not leave it there
  // for the next command.
  EXPECT_FALSE(StaticWrapper<vtkDataSet>::activeKvObject);
  EXPECT_FALSE(hostContourDataSet(poly, QStringLiteral("n"), 3));
  // Here the grid is valid and the increment of 0 is the reason for the null result.
  EXPECT_FALSE(hostContourDataSet(grid(3, 3, plane, [](int, int) { return false; }), QStringLiteral("i"), 0));
}

// The level of every contour point of the plane value = x offset: its x.
void expectStraightContours(vtkPolyData* lines, const std::set<double>& levels)
{
  ASSERT_TRUE(lines);
  ASSERT_GT(lines->GetNumberOfLines(), 0);
  std::set<double> found;
  vtkDataArray* values = lines->GetPointData()->GetScalars();
  ASSERT_TRUE(values);
  for (vtkIdType k = 0; k < lines->GetNumberOfPoints(); ++k) {
    const double v = values->GetComponent(k, 0);
    // A value v lies at i = (v - 100) / 2, and nodes are 10 apart, so the x offset is 5 * (v -
    // 100). Level 105 gives 25.
    EXPECT_NEAR(lines->GetPoint(k)[0] - 1000.0, (v - 100.0) * 5.0, 1e-3);
    // Rounding to three decimals lets points of one contour fall on one set entry despite float
    // noise.
    found.insert(std::round(v * 1000.0) / 1000.0);
  }
  EXPECT_EQ(found, levels);
}

TEST_F(HostGridding, ContoursOfAPlaneAreStraightLinesAtTheAskedLevels)
{
  // value = 100 + 2 i: contours run along y at x = 1000 + 5 (value - 100).
  auto input = grid(11, 9, [](int i, int) { return 100.0 + 2.0 * i; }, [](int, int) { return false; });
  vtkSmartPointer<vtkPolyData> byIncrement = hostContourDataSet(input, QStringLiteral("i"), 5);
  EXPECT_EQ(HostCommandLog::instance().entries().value(0),
            QStringList({"ssc", "nog", "i", "5", "sav", "nodraw"}));
  expectStraightContours(byIncrement, {105.0, 110.0, 115.0});
  // The values span 100 to 120. An increment of 5 gives 105, 110 and 115 without the two end
  // values, and three levels spaced evenly inside the range, 20 / 4 = 5 apart, are the same.
  expectStraightContours(hostContourDataSet(input, QStringLiteral("n"), 3), {105.0, 110.0, 115.0});
}

TEST_F(HostGridding, ContoursLeaveOutCellsWithUndefinedNodes)
{
  auto input = grid(11, 9, [](int i, int) { return 100.0 + 2.0 * i; }, [](int i, int) { return i >= 5; });
  vtkSmartPointer<vtkPolyData> lines = hostContourDataSet(input, QStringLiteral("i"), 2);
  ASSERT_TRUE(lines);
  double bounds[6];
  lines->GetBounds(bounds);
  // The last defined column is i = 4, at x = 1040. The cells between columns 4 and 5 have
  // undefined corners, so no line may go beyond it.
  EXPECT_LE(bounds[1], 1040.0 + 1e-6);
}

TEST_F(HostGridding, OrthoLinesFollowRowsAndColumnsAndBreakAtUndefinedNodes)
{
  auto input = grid(5, 5, plane, [](int i, int j) { return i == 2 && j == 2; });
  vtkSmartPointer<vtkPolyData> lines = hostOrthoLines(input, 2);
  // The lines come back in two steps: ssc builds them, and mlo makes the object named "ortholines"
  // active. That fixed name is why lines of an earlier call could be picked up by mistake.
  EXPECT_EQ(HostCommandLog::instance().commands(),
            QStringList({"ssc nog frq 2 nodraw", "mlo ortholines"}));
  ASSERT_TRUE(lines);
  // Rows and columns 0, 2 and 4; the middle row and column are split in two.
  EXPECT_EQ(lines->GetNumberOfLines(), 8);
  // A failing call must not give back the lines of the earlier one.
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  EXPECT_FALSE(hostOrthoLines(poly, 2));
}

TEST_F(HostGridding, AWorkerThreadsGriddingRunsInTheGuiThread)
{
  auto input = grid(11, 9, plane, centreHole);
  vtkSmartPointer<vtkStructuredPoints> out;
  std::unique_ptr<QThread> worker(QThread::create([&] { out = hostGridDataSet(0, input); }));
  worker->start();
  // The gridding is passed on to this thread, so it has to keep handling events. A plain wait()
  // would block both threads for good. Once wait returns true the worker has finished and out can
  // be read.
  while (!worker->wait(10))
    QCoreApplication::processEvents();
  ASSERT_TRUE(out);
  EXPECT_NEAR(at(out, 4, 4), plane(4, 4), 1e-3);
}

} // namespace
