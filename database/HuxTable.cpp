/*
 * Serves cells of a query result held in memory through a current row, which a refused seek leaves
 * where it was.
 */
#include "HuxTable.h"

namespace Kalvor {

HuxTable::~HuxTable() = default;

QString HuxTable::cell(int column) const
{
  if (currentRow < 0 || currentRow >= rows.size() || column < 0 || column >= columnCount)
    return QString();
  // value() gives an empty string where a row is shorter than columnCount.
  return rows[currentRow].value(column);
}

bool HuxTable::seek(int row)
{
  if (row < 0 || row >= rows.size())
    return false;
  currentRow = row;
  return true;
}

} // namespace Kalvor
