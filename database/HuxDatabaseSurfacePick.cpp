// Picking the stored surface that passes nearest to a point in the 3D view.

#include "HuxDatabase.h"

#include "HuxDatasetParameters.h"
#include "HuxGridRows.h"
#include "HuxSqlIdentifier.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

// The minimum lines are the origin from which the pick counts a grid's nodes.
struct Candidate {
  int id;
  int minInline, maxInline, minCrossline, maxCrossline;
};

// The grid's time at a lattice position; false outside the grid.
bool timeAt(vtkStructuredPoints* grid, int column, int row, float& time)
{
  int dims[3];
  grid->GetDimensions(dims);
  vtkDataArray* scalars = grid->GetPointData()->GetScalars();
  // Either index may come in out of range, and a grid may carry no scalars; both count as outside.
  if (!scalars || column < 0 || row < 0 || column >= dims[0] || row >= dims[1])
    return false;
  // Values lie row by row: with 5 columns, column 2 of row 3 is tuple 3 * 5 + 2 = 17.
  const vtkIdType k = vtkIdType(row) * dims[0] + column;
  // The dimensions alone do not prove that the array holds a value for every node.
  if (k >= scalars->GetNumberOfTuples())
    return false;
  time = static_cast<float>(scalars->GetComponent(k, 0));
  return true;
}

} // namespace

// The query narrows the rows to those whose line and time ranges enclose the point; each remaining
// grid is then loaded and its time at the nearest node compared with the given time.
vtkSmartPointer<vtkStructuredPoints> HuxDatabase::findSurfaceAtPoint(const QString& table, double x, double y,
                                                                     double time, double maxDifference, int* id)
{
  *id = -1;
  const HuxCubeGeometry& g = m_object.cubeGeometry();
  const int iline = g.inL(x, y);
  const int crossline = g.crL(x, y);
  // Numbered parameters let one bound value serve both ends of a range. The time is rounded to six
  // digits like the stored limits: a minimum of 1234.567 is stored as 1234.57, and the unrounded
  // time 1234.567 would fall below it.
  HuxTablePtr rows = query(QStringLiteral("SELECT id, MIN_INLINE, MAX_INLINE, MIN_CROSSLINE, MAX_CROSSLINE FROM %1 "
                                          "WHERE MIN_INLINE<=?1 AND MAX_INLINE>=?1 AND MIN_CROSSLINE<=?2 AND "
                                          "MAX_CROSSLINE>=?2 AND MIN_TIME<=?3 AND MAX_TIME>=?3")
                               .arg(huxQuoteIdentifier(table)),
                           {iline, crossline, QString::number(time, 'g', 6)});
  // A dataset without valid steps is damaged: nothing of it is picked.
  const QString info = parameters(table);
  // toInt gives 0 for a missing or unreadable entry, so one comparison covers these and
  // non-positive steps.
  if (!rows || getInfoValue(info, QStringLiteral("DELTA_INLINE")).toInt() <= 0 ||
      getInfoValue(info, QStringLiteral("DELTA_CROSSLINE")).toInt() <= 0)
    return nullptr;

  vtkSmartPointer<vtkStructuredPoints> best;
  double bestDifference = 0.0;
  for (const QVector<QString>& row : rows->rows) {
    const Candidate c{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(), row.value(3).toInt(),
                      row.value(4).toInt()};
    vtkSmartPointer<vtkStructuredPoints> grid = loadSurfaceVtkDataById(table, c.id);
    if (!grid)
      continue;
    // The grid's own steps (the dataset's may differ), the point's nearest
    // node; a grid off the cube's lines cannot be picked.
    QString name;
    surfaceName(table, c.id, name);
    int deltaInline = 0, deltaCrossline = 0;
    try {
      gridDeltas(name, grid->GetSpacing(), deltaInline, deltaCrossline);
    } catch (const std::runtime_error&) {
      continue;
    }
    int dims[3];
    grid->GetDimensions(dims);
    HuxGridLattice lattice;
    lattice.minInline = c.minInline;
    lattice.minCrossline = c.minCrossline;
    lattice.deltaInline = deltaInline;
    lattice.deltaCrossline = deltaCrossline;
    lattice.nx = dims[0];
    lattice.ny = dims[1];
    lattice.flipY = g.mustFlipY;
    // Rounds to a whole number of steps from the first line: with a minimum of 100, a step of 4
    // and inline 107, 1.75 steps become 2 and the node is at 108.
    const int nodeInline = c.minInline + int(std::lround(double(iline - c.minInline) / deltaInline)) * deltaInline;
    const int nodeCrossline =
        c.minCrossline + int(std::lround(double(crossline - c.minCrossline) / deltaCrossline)) * deltaCrossline;
    const vtkIdType node = lattice.node(nodeInline, nodeCrossline);
    // Must come before the division below, which would turn a negative index into a wrong column
    // and row.
    if (node < 0)
      continue;
    const int column = int(node % dims[0]), gridRow = int(node / dims[0]);
    float gridTime = 0.0f;
    if (!timeAt(grid, column, gridRow, gridTime))
      continue;
    const double difference = std::fabs(gridTime - time);
    // The strict comparison keeps the earlier row when two surfaces are equally near.
    if (!best || difference < bestDifference) {
      best = grid;
      bestDifference = difference;
      *id = c.id;
    }
  }
  // The limit is exclusive: a surface exactly maxDifference away is not returned.
  if (best && bestDifference < maxDifference)
    return best;
  return nullptr;
}

} // namespace Kalvor
