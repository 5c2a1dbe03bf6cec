#pragma once
// The "#Terminations" attribute calculator.

#include "IHuxPointBasedAttributeCalculator.h"

namespace Kalvor {

class HuxTerminationsCalculator : public IHuxPointBasedAttributeCalculator {
public:
  bool available(int valueIndex) const override { return valueIndex == 0; }
  double pointValue(const HuxHorizon& line, int pointIndex) override;
  // A second copy only: the test uses the calculation in progress.
  void setParameters(const HuxAttributeGridParameters& parameters) { m_ownParameters = parameters; }

private:
  HuxAttributeGridParameters m_ownParameters;
};

} // namespace Kalvor
