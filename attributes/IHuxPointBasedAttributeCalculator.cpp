#include "IHuxPointBasedAttributeCalculator.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

double IHuxPointBasedAttributeCalculator::cellValue(int column, int row, int valueIndex)
{
  const double mean = valueIndex == 5 ? cellValue(column, row, 3) : 0.0;
  int count = 0;
  double sum = 0.0;
  double low = 0.0, high = 0.0;
  forEachWindowEntry(column, row, [&](const std::vector<HuxTraceBinEntry>& bin, int e) {
    const double v = pointValue(*bin[e].line, bin[e].pointIndex);
    if (std::isnan(v))
      return;
    if (count == 0)
      low = high = v;
    low = std::min(low, v);
    high = std::max(high, v);
    ++count;
    switch (valueIndex) {
    case 4: sum += std::fabs(v); break;
    case 5: sum += (v - mean) * (v - mean); break;
    default: sum += v; break;
    }
  });
  if (count == 0)
    return 0.0;
  switch (valueIndex) {
  case 0: return sum;
  case 1: return low;
  case 2: return high;
  default: return sum / count;
  }
}

} // namespace Kalvor
