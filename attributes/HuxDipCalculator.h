#pragma once
// The "Dip" attribute calculator.

#include "IHuxPointBasedAttributeCalculator.h"

namespace Kalvor {

class HuxDipCalculator : public IHuxPointBasedAttributeCalculator {
public:
  double pointValue(const HuxHorizon& line, int pointIndex) override;
};

} // namespace Kalvor
