/*
 * Averages, over the entries in a cell's window, the time gap to the neighbouring entries of the
 * same trace bin.
 */
#include "HuxDistanceCalculator.h"

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <set>

namespace Kalvor {

namespace {

HuxDistanceCalculator instance;
[[maybe_unused]] const bool registered = (registerAttributeCalculator(QStringLiteral("Distance to line above/below"), &instance), true);

} // namespace

double HuxDistanceCalculator::cellValue(int column, int row, int)
{
  double sum = 0.0;
  int count = 0;
  // Times 100, 110, 130 in a bin give 10, 15 and 20: the middle entry averages both its gaps. An
  // entry alone in its bin is not counted.
  forEachWindowEntry(column, row, [&](const std::vector<HuxTraceBinEntry>& bin, int e) {
    double gaps = 0.0;
    int n = 0;
    if (e > 0) {
      gaps += bin[e].time - bin[e - 1].time;
      ++n;
    }
    if (e + 1 < int(bin.size())) {
      gaps += bin[e + 1].time - bin[e].time;
      ++n;
    }
    if (n > 0) {
      sum += gaps / n;
      ++count;
    }
  });
  return count > 0 ? sum / count : tilim();
}

} // namespace Kalvor
