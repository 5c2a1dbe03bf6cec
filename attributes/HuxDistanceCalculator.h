#pragma once
// The "Distance to line above/below" attribute calculator.

#include "IHuxAttributeCalculator.h"

namespace Kalvor {

class HuxDistanceCalculator : public IHuxAttributeCalculator {
public:
  bool available(int) const override { return true; }
  double cellValue(int column, int row, int valueIndex) override;
};

} // namespace Kalvor
