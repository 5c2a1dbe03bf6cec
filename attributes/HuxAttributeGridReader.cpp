/*
 * Finds and loads stored attribute grids and prepares their values for comparison. Callers pick
 * names with attributeGridNames(), load each grid, and pass the grids with their names in the same
 * order to attributeObservations(). That drops incomplete cells, so a matrix row number is not a
 * cell index. normalised() works on a plain vector and needs none of the others.
 */
#include "HuxAttributeGridReader.h"

#include "HuxDatabase.h"
#include "HuxNumericHelpers.h"

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {
constexpr int AttributeGridType = 8;
}

QStringList attributeGridNames(HuxDatabase& database)
{
  QStringList names;
  for (const QString& name : database.datasetNames())
    if (database.datasetType(name) == AttributeGridType)
      names << name;
  return names;
}

HuxAttributeGridSlice loadAttributeGrid(HuxDatabase& database, const QString& name)
{
  const std::unique_ptr<HuxAttributeGridSlice> slice = database.loadAttributeGridSlice(name, 1);
  // The sizes are widened before multiplying, so a mismatch cannot be hidden by int overflow.
  if (!slice || slice->values.empty() || slice->values.size() != std::size_t(slice->nx) * std::size_t(slice->ny))
    throw std::runtime_error(QStringLiteral("The attribute grid \"%1\" holds no values.").arg(name).toStdString());
  return *slice;
}

// With two grids of 4 cells where cell 2 is undefined in the second, the result is 3 x 2 and its
// rows hold cells 0, 1 and 3. Without any complete cell it has no rows.
DoubleMatrix attributeObservations(const QList<HuxAttributeGridSlice>& grids, const QStringList& names)
{
  if (grids.isEmpty())
    return DoubleMatrix();
  const std::size_t n = grids.first().values.size();
  for (int k = 1; k < grids.size(); ++k)
    if (grids[k].values.size() != n)
      throw std::runtime_error(QStringLiteral("The attribute grid \"%1\" has %2 cells, \"%3\" has %4: only grids of "
                                              "equal size can be compared.")
                                   .arg(names.value(k))
                                   .arg(grids[k].values.size())
                                   .arg(names.value(0))
                                   .arg(n)
                                   .toStdString());
  // A cell that is undefined (or no number) in any grid is no observation:
  // the fill value would swamp every range, mean and spread.
  std::vector<std::size_t> cells;
  cells.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    bool defined = true;
    // The finite test is needed besides the threshold, because NaN compares false with everything
    // and would pass.
    for (int k = 0; k < grids.size() && defined; ++k)
      defined = std::isfinite(grids[k].values[i]) && !(grids[k].values[i] > HuxUndefinedThreshold);
    if (defined)
      cells.push_back(i);
  }
  DoubleMatrix m(int(cells.size()), grids.size());
  for (int k = 0; k < grids.size(); ++k)
    for (std::size_t r = 0; r < cells.size(); ++r)
      m[int(r)][k] = grids[k].values[cells[r]];
  return m;
}

// Signs are kept: -4, 2, 1 becomes -1, 0.5, 0.25.
std::vector<double> normalised(const std::vector<double>& values)
{
  double largest = 0.0;
  for (double v : values)
    largest = std::max(largest, std::fabs(v));
  std::vector<double> out(values);
  if (largest > 0.0)
    for (double& v : out)
      v /= largest;
  return out;
}

} // namespace Kalvor
