#pragma once
// Turns the tracklines of one slice into an attribute-grid dataset: the grid
// parameters, the calculation, the outline and the stored slice.

#include "HuxAttributeGridParameters.h"
#include "HuxAttributeGridRequest.h"
#include "HuxAttributeGridSlice.h"

#include <QList>

#include <memory>

class vtkPolyData;

namespace Kalvor {

class GridData;
class HuxDatabase;
class HuxHorizon;

class HuxAttributeGridJob {
public:
  // Throws std::runtime_error for a request that makes no grid of at least
  // two columns and one row.
  static HuxAttributeGridParameters parameters(const HuxAttributeGridRequest& request);
  // Rows (ny) as first index, columns (nx) as second, all 0.0.
  static std::unique_ptr<GridData> makeGrid(const HuxAttributeGridParameters& parameters);
  // Runs the named calculator; an unknown attribute leaves the grid 0.0.
  static std::unique_ptr<GridData> calculate(const QList<HuxHorizon>& lines, const HuxAttributeGridRequest& request,
                                             const HuxAttributeGridParameters& parameters);
  // nx points along each of the first two cells of a 2D line's outline,
  // each carrying its column index; null when the outline has no two cells.
  static vtkSmartPointer<vtkPolyData> lineGridOutline(vtkPolyData* lineOutline, int nx);
  // The stored slice: value[row + ny * column].
  static HuxAttributeGridSlice gridSlice(const GridData& grid, vtkSmartPointer<vtkPolyData> outline);
  // Replaces the dataset named after the attribute with one slice, id 1.
  static void store(HuxDatabase& database, const QString& attribute, const HuxAttributeGridSlice& slice);
};

} // namespace Kalvor
