/*
 * Declares a calculator that yields a single value per cell, so only value index 0 is available.
 */
#pragma once
// The "#Lines" attribute calculator.

#include "IHuxAttributeCalculator.h"

namespace Kalvor {

class HuxLinesCalculator : public IHuxAttributeCalculator {
public:
  bool available(int valueIndex) const override { return valueIndex == 0; }
  double cellValue(int column, int row, int valueIndex) override;
};

} // namespace Kalvor
