// The attribute generation job: grid sizes from the slice's ranges (partial
// last columns, exact multiples of the cell height, trace steps other than
// 1, a one-column grid), the outline placed along a line, and the whole way
// from the real Volve twt line's tracked slice to a stored dataset.

#include "DatabaseFixture.h"
#include "GridData.h"
#include "HuxAttributeGridJob.h"
#include "HuxSlice.h"
#include "VolveTwtTracking.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <stdexcept>

using namespace Kalvor;

namespace {

HuxAttributeGridRequest request(int first, int last, int step, int nw, double t0, double t1, double si, int nh)
{
  HuxAttributeGridRequest r;
  r.firstTrace = first;
  r.lastTrace = last;
  r.traceStep = step;
  r.cellWidth = nw;
  r.firstTime = t0;
  r.lastTime = t1;
  r.sampleInterval = si;
  r.cellHeight = nh;
  return r;
}

class AttributeGridJob : public DatabaseTest {};

} // namespace

TEST(AttributeGridParameters, SizesFromTheSliceRanges)
{
  const struct {
    HuxAttributeGridRequest in;
    int cellWidth, columns, traces, lastCovered, rows;
    double cellHeight, lastCoveredTime;
  } cases[] = {
      {request(0, 224, 1, 1, 0, 3396, 4, 1), 1, 225, 225, 224, 850, 4, 3396},
      {request(0, 224, 1, 5, 0, 3396, 4, 10), 5, 45, 225, 220, 85, 40, 3360},
      // Crosslines 10 to 90 by 2 in cells of 3 traces: a partial last column.
      {request(10, 90, 2, 3, 0, 4000, 4, 3), 6, 14, 41, 88, 334, 12, 3996},
      // Exactly 1000 cell heights: 1001 rows.
      {request(10, 90, 2, 1, 0, 4000, 4, 1), 2, 41, 41, 90, 1001, 4, 4000},
      {request(1, 300, 1, 2, 1000.5, 1100.5, 2.5, 2), 2, 150, 300, 299, 21, 5, 1100.5},
  };
  for (const auto& c : cases) {
    const HuxAttributeGridParameters p = HuxAttributeGridJob::parameters(c.in);
    SCOPED_TRACE(testing::Message() << c.in.firstTrace << ".." << c.in.lastTrace << " by " << c.in.traceStep
                                    << ", nw " << c.in.cellWidth << ", nh " << c.in.cellHeight);
    EXPECT_EQ(p.cellWidth, c.cellWidth);
    EXPECT_EQ(p.columnCount, c.columns);
    EXPECT_EQ(p.traceCount, c.traces);
    EXPECT_EQ(p.lastCoveredTrace, c.lastCovered);
    EXPECT_EQ(p.rowCount, c.rows);
    EXPECT_DOUBLE_EQ(p.cellHeight, c.cellHeight);
    EXPECT_DOUBLE_EQ(p.lastCoveredTime, c.lastCoveredTime);
    const std::unique_ptr<GridData> grid = HuxAttributeGridJob::makeGrid(p);
    EXPECT_EQ(grid->nx(), c.rows);
    EXPECT_EQ(grid->ny(), c.columns);
  }
  // One column: the outline would divide by nx - 1 = 0.
  EXPECT_THROW(HuxAttributeGridJob::parameters(request(0, 4, 1, 5, 0, 100, 4, 1)), std::runtime_error);
  EXPECT_THROW(HuxAttributeGridJob::parameters(request(0, 40, 1, 0, 0, 100, 4, 1)), std::runtime_error);
  EXPECT_THROW(HuxAttributeGridJob::parameters(request(0, 40, 1, 1, 0, 100, 0, 1)), std::runtime_error);
}

TEST(AttributeGridOutline, ColumnsPlacedAlongTheLinesCells)
{
  // Two cells of 5 points: tops at z = -100, bottoms at z = -500, x by 10.
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int row = 0; row < 2; ++row) {
    cells->InsertNextCell(5);
    for (int i = 0; i < 5; ++i)
      cells->InsertCellPoint(points->InsertNextPoint(10.0 * i, 2.0 * i * i, row ? -500 : -100));
  }
  auto line = vtkSmartPointer<vtkPolyData>::New();
  line->SetPoints(points);
  line->SetLines(cells);

  const vtkSmartPointer<vtkPolyData> outline = HuxAttributeGridJob::lineGridOutline(line, 4);
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->GetNumberOfPoints(), 8);
  ASSERT_EQ(outline->GetNumberOfCells(), 2);
  // Column i at s = 4 / 3 * i along the cell, between points trunc(s) and trunc(s) + 1.
  const double xs[] = {0, 40.0 / 3, 80.0 / 3, 40};
  const double ys[] = {0, 2 + (8 - 2) / 3.0, 8 + (18 - 8) * 2 / 3.0, 32};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      double at[3];
      outline->GetPoint(row * 4 + i, at);
      EXPECT_NEAR(at[0], xs[i], 1e-5) << row << " " << i;
      EXPECT_NEAR(at[1], ys[i], 1e-5) << row << " " << i;
      EXPECT_EQ(at[2], row ? -500 : -100);
      EXPECT_EQ(outline->GetPointData()->GetScalars()->GetComponent(row * 4 + i, 0), i);
    }
  EXPECT_FALSE(HuxAttributeGridJob::lineGridOutline(line, 1));
}

TEST_F(AttributeGridJob, VolveLineToStoredDataset)
{
  const std::string file = std::string(HUX_TEST_DATA_DIR) + "/volve10r12-full-twt-arb.sgy";
  if (!QFileInfo::exists(QString::fromStdString(file)))
    GTEST_SKIP() << "no Volve twt line in " << HUX_TEST_DATA_DIR;
  HuxLineInput in;
  HuxSlice tracked = VolveTwtTracking::track(in);
  ASSERT_FALSE(HasFailure());

  // Stored and read back as the dialog reads it: the line's 2D tracking dataset.
  openAs(HuxSeismicObject::SeismicLine, QStringLiteral("volve twt"));
  db.createTrackingTable(QStringLiteral("twt tracking"));
  db.addSlice(QStringLiteral("twt tracking"), tracked);
  const HuxSlice slice = db.loadSlice(QStringLiteral("twt tracking"), QStringLiteral("volve twt"));
  ASSERT_EQ(slice.size(), tracked.size());

  int dims[3];
  in.seismic->GetDimensions(dims);
  HuxAttributeGridRequest r = request(0, dims[1] - 1, 1, 5, in.firstSampleTime, in.zMax, in.sampleInterval / 1000.0, 5);
  r.attribute = QStringLiteral(" Dip ");
  r.value = QStringLiteral("Avg[Abs[x]]");
  r.windowHeight = 21;
  r.differentiationWidth = 3;
  r.minimumLineSize = 10;
  const HuxAttributeGridParameters p = HuxAttributeGridJob::parameters(r);
  // The registry is keyed by the exact name; the dialog hands the chooser's text.
  r.attribute = r.attribute.trimmed();
  const std::unique_ptr<GridData> grid = HuxAttributeGridJob::calculate(slice.horizons(), r, p);
  double lo = 0, hi = 0;
  ASSERT_TRUE(grid->getRange(lo, hi));
  EXPECT_GE(lo, 0.0) << "a mean of absolute values";
  EXPECT_GT(hi, 0.0);

  // A line outline as the host keeps it: tops then bottoms, one per trace.
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int row = 0; row < 2; ++row) {
    cells->InsertNextCell(dims[1]);
    for (int t = 0; t < dims[1]; ++t)
      cells->InsertCellPoint(points->InsertNextPoint(in.x[t], in.y[t], row ? -in.zMax : -in.firstSampleTime));
  }
  auto lineOutline = vtkSmartPointer<vtkPolyData>::New();
  lineOutline->SetPoints(points);
  lineOutline->SetLines(cells);
  const HuxAttributeGridSlice stored =
      HuxAttributeGridJob::gridSlice(*grid, HuxAttributeGridJob::lineGridOutline(lineOutline, p.columnCount));
  HuxAttributeGridJob::store(db, QStringLiteral(" Dip "), stored);

  const std::unique_ptr<HuxAttributeGridSlice> read = db.loadAttributeGridSlice(QStringLiteral("Dip"), 1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->nx, p.columnCount);
  EXPECT_EQ(read->ny, p.rowCount);
  ASSERT_EQ(read->values.size(), std::size_t(p.columnCount) * p.rowCount);
  for (int c : {0, p.columnCount / 2, p.columnCount - 1})
    for (int row : {0, p.rowCount / 3, p.rowCount - 1})
      EXPECT_EQ(read->value(row, c), grid->getValue(row, c, nullptr, QString())) << row << " " << c;
  EXPECT_EQ(read->outline->GetNumberOfPoints(), 2 * p.columnCount);
  double last[3], end[3];
  read->outline->GetPoint(p.columnCount - 1, last);
  lineOutline->GetPoint(dims[1] - 1, end);
  EXPECT_NEAR(last[0], end[0], 1e-6);
  EXPECT_NEAR(last[1], end[1], 1e-6);
}
