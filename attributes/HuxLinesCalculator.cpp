/*
 * Counts the different tracked lines that pass through a cell's window.
 */
#include "HuxLinesCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxLinesCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("#Lines"), &instance), true);

} // namespace

double HuxLinesCalculator::cellValue(int column, int row, int)
{
  // A line can have entries in several bins of the window; the set of pointers counts it once. An
  // empty window gives 0.
  std::set<const HuxHorizon*> lines;
  forEachWindowEntry(column, row,
                     [&](const std::vector<HuxTraceBinEntry>& bin, int e) { lines.insert(bin[e].line); });
  return double(lines.size());
}

} // namespace Kalvor
