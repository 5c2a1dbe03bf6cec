#pragma once
// The attribute grids of a 2D line's module database, read for the plots.

#include "DoubleMatrix.h"
#include "HuxAttributeGridSlice.h"

#include <QStringList>

namespace Kalvor {

class HuxDatabase;

// Names of the attribute-grid datasets, in table order.
QStringList attributeGridNames(HuxDatabase& database);
// Slice 1 of the named grid; throws std::runtime_error when it has none.
HuxAttributeGridSlice loadAttributeGrid(HuxDatabase& database, const QString& name);
// One column per grid, one row per cell that every grid defines (finite, not
// above the undefined level); grids whose cell count differs from the first
// are refused (std::runtime_error naming them).
DoubleMatrix attributeObservations(const QList<HuxAttributeGridSlice>& grids, const QStringList& names);
// Each value divided by the largest absolute value; all zero stays zero.
std::vector<double> normalised(const std::vector<double>& values);

} // namespace Kalvor
