#pragma once
// The "Curvature" attribute calculator.

#include "IHuxPointBasedAttributeCalculator.h"

namespace Kalvor {

class HuxCurvatureCalculator : public IHuxPointBasedAttributeCalculator {
public:
  double pointValue(const HuxHorizon& line, int pointIndex) override;
};

} // namespace Kalvor
