#pragma once
// The "Average absolute amplitude" attribute calculator.

#include "IHuxPointBasedAttributeCalculator.h"

namespace Kalvor {

class HuxAmplitudeCalculator : public IHuxPointBasedAttributeCalculator {
public:
  double pointValue(const HuxHorizon& line, int pointIndex) override;
};

} // namespace Kalvor
