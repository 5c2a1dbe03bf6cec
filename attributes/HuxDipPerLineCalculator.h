#pragma once
// The "Dip Segmentwise" attribute calculator.

#include "IHuxAttributeCalculator.h"

namespace Kalvor {

class HuxDipPerLineCalculator : public IHuxAttributeCalculator {
public:
  bool available(int) const override { return true; }
  double cellValue(int column, int row, int valueIndex) override;
};

} // namespace Kalvor
