#pragma once
// The "Length of Tracklines" attribute calculator.

#include "IHuxPointBasedAttributeCalculator.h"

namespace Kalvor {

class HuxLengthCalculator : public IHuxPointBasedAttributeCalculator {
public:
  double pointValue(const HuxHorizon& line, int pointIndex) override;
};

} // namespace Kalvor
