#pragma once
// A calculator whose cells aggregate one value per point of the window.

#include "IHuxAttributeCalculator.h"

namespace Kalvor {

class IHuxPointBasedAttributeCalculator : public IHuxAttributeCalculator {
public:
  bool available(int) const override { return true; }
  double cellValue(int column, int row, int valueIndex) override;
  // NaN leaves the point out of the aggregation.
  virtual double pointValue(const HuxHorizon& line, int pointIndex) = 0;
};

} // namespace Kalvor
