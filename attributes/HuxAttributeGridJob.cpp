/*
 * Turns a slice's trace and time ranges into grid dimensions, has a calculator fill a grid of that
 * shape and packs the result for the database. The steps depend on each other: parameters()
 * validates the request, and its result shapes the grid in makeGrid() and steers calculate(). The
 * outline from lineGridOutline() needs the same column count as the grid, because gridSlice()
 * attaches it unchecked. store() then writes the slice in one transaction. The class keeps no
 * state, so callers carry the results from step to step.
 */
#include "HuxAttributeGridJob.h"

#include "HuxDatasetType.h"
#include "HuxJobOutput.h"

#include "GridData.h"
#include "HuxAttributeCalculatorRegistry.h"
#include "HuxDatabase.h"
#include "HuxHorizon.h"
#include "IHuxAttributeCalculator.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

// Traces 100 to 206 with step 2 and cell width 5 give cells of 10 trace numbers, 106 / 10 + 1 = 11
// columns, 106 / 2 + 1 = 54 traces and a last covered trace of 206 - 6 = 200.
HuxAttributeGridParameters HuxAttributeGridJob::parameters(const HuxAttributeGridRequest& r)
{
  if (r.traceStep < 1 || r.cellWidth < 1 || r.cellHeight < 1)
    throw std::runtime_error("The trace step and the cell sizes must be at least 1.");
  if (r.lastTrace < r.firstTrace)
    throw std::runtime_error("The slice has no traces.");
  // Written as negated comparisons so that NaN is refused too.
  if (!(r.sampleInterval > 0.0) || !(r.lastTime >= r.firstTime))
    throw std::runtime_error("The slice has no time axis.");
  HuxAttributeGridParameters p;
  p.mode = r.mode;
  p.firstTrace = r.firstTrace;
  p.traceStep = r.traceStep;
  p.cellWidth = r.cellWidth * r.traceStep;
  p.columnCount = (r.lastTrace - r.firstTrace) / p.cellWidth + 1;
  p.traceCount = (r.lastTrace - r.firstTrace) / r.traceStep + 1;
  p.lastCoveredTrace = r.lastTrace - (r.lastTrace - r.firstTrace) % p.cellWidth;
  p.cellHeight = r.cellHeight * r.sampleInterval;
  // Times 0 to 1010 with cells of 40 give 25.25 + 1, cut to 26 rows, and a last covered time of 25
  // x 40 = 1000.
  p.rowCount = int(std::trunc((r.lastTime - r.firstTime) / p.cellHeight + 1.0));
  p.firstTime = r.firstTime;
  p.lastCoveredTime = (p.rowCount - 1) * p.cellHeight + r.firstTime;
  p.windowWidth = r.windowWidth;
  p.windowHeight = r.windowHeight;
  p.differentiationWidth = r.differentiationWidth;
  p.minimumLineSize = r.minimumLineSize;
  // The outline places the columns between the line's ends: one column has
  // no second point to place.
  if (p.columnCount < 2)
    throw std::runtime_error(
        QStringLiteral("The grid would have %1 column: choose a cell width below %2 traces.")
            .arg(p.columnCount)
            .arg((r.lastTrace - r.firstTrace) / r.traceStep + 1)
            .toStdString());
  return p;
}

// The row is the image's x index and so runs fastest in the value array, the order gridSlice()
// keeps.
std::unique_ptr<GridData> HuxAttributeGridJob::makeGrid(const HuxAttributeGridParameters& p)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetOrigin(0, 0, 0);
  image->SetSpacing(p.cellHeight, p.cellWidth, 1);
  image->SetDimensions(p.rowCount, p.columnCount, 1);
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetName("values");
  values->SetNumberOfTuples(vtkIdType(p.rowCount) * p.columnCount);
  // SetNumberOfTuples() leaves the memory unset, and cells that a calculator skips must read 0.0.
  values->Fill(0.0);
  image->GetPointData()->SetScalars(values);
  return std::make_unique<GridData>(image);
}

// The attribute and value come from the request but the geometry from p, so p must stem from the
// same request.
std::unique_ptr<GridData> HuxAttributeGridJob::calculate(const QList<HuxHorizon>& lines,
                                                         const HuxAttributeGridRequest& request,
                                                         const HuxAttributeGridParameters& p)
{
  std::unique_ptr<GridData> grid = makeGrid(p);
  if (IHuxAttributeCalculator* calculator = attributeCalculator(request.attribute))
    calculator->calculate(lines, p, *grid, attributeValueIndex(request.value));
  return grid;
}

vtkSmartPointer<vtkPolyData> HuxAttributeGridJob::lineGridOutline(vtkPolyData* lineOutline, int nx)
{
  if (!lineOutline || !lineOutline->GetLines() || lineOutline->GetNumberOfCells() < 2 || nx < 2)
    return nullptr;
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto columns = vtkSmartPointer<vtkDoubleArray>::New();
  columns->SetName("column");
  // Both cells get the same nx columns, so column i of one faces column i of the other.
  for (vtkIdType cell = 0; cell < 2; ++cell) {
    vtkIdType m = 0;
    const vtkIdType* ids = nullptr;
    lineOutline->GetCellPoints(cell, m, ids);
    if (m < 1)
      return nullptr;
    cells->InsertNextCell(nx);
    for (int i = 0; i < nx; ++i) {
      double at[3];
      // A cell with a single point repeats it for each column, as there is no segment to
      // interpolate on.
      if (i == 0 || m == 1) {
        lineOutline->GetPoint(ids[0], at);
      } else if (i == nx - 1) {
        lineOutline->GetPoint(ids[m - 1], at);
      } else {
        // Columns are spread evenly over point numbers, not over distance: with m = 4 and nx = 3,
        // column 1 gets s = 1.5 and lands halfway between points 1 and 2.
        const double s = double(m - 1) / (nx - 1) * i;
        // The bound keeps k + 1 a valid point even if s is rounded up to m - 1.
        const vtkIdType k = std::min<vtkIdType>(vtkIdType(s), m - 2);
        const double f = s - double(k);
        double a[3], b[3];
        lineOutline->GetPoint(ids[k], a);
        lineOutline->GetPoint(ids[k + 1], b);
        for (int d = 0; d < 3; ++d)
          at[d] = a[d] + f * (b[d] - a[d]);
      }
      cells->InsertCellPoint(points->InsertNextPoint(at));
      columns->InsertNextValue(i);
    }
  }
  auto outline = vtkSmartPointer<vtkPolyData>::New();
  outline->SetPoints(points);
  outline->SetLines(cells);
  outline->GetPointData()->SetScalars(columns);
  return outline;
}

HuxAttributeGridSlice HuxAttributeGridJob::gridSlice(const GridData& grid, vtkSmartPointer<vtkPolyData> outline)
{
  HuxAttributeGridSlice slice;
  // The grid's first index is the row.
  slice.ny = grid.nx();
  slice.nx = grid.ny();
  slice.values.resize(std::size_t(slice.nx) * slice.ny);
  // With 26 rows, row 3 of column 2 goes to 3 + 26 * 2 = 55.
  for (int c = 0; c < slice.nx; ++c)
    for (int r = 0; r < slice.ny; ++r)
      slice.values[std::size_t(r) + std::size_t(slice.ny) * c] = grid.getValue(r, c, nullptr, QString());
  slice.outline = outline;
  return slice;
}

void HuxAttributeGridJob::store(HuxDatabase& database, const QString& attribute, const HuxAttributeGridSlice& slice)
{
  const QString name = attribute.trimmed();
  if (name.isEmpty())
    throw std::runtime_error("The attribute grid needs a name.");
  huxRequireOutputName(database, name, AttributeGrid);
  // The earlier grid of the name stays unless the new one is stored whole.
  HuxTransaction transaction(database);
  database.createAttributeGridTable(name);
  // The id must stay 1, since loadAttributeGrid() asks for that slice.
  database.addAttributeGridSlice(name, 1, slice);
  database.setParameters(name, QStringLiteral("DATASET_TYPE=ATTRIBUTE_GRID;"));
  transaction.commit();
}

} // namespace Kalvor
