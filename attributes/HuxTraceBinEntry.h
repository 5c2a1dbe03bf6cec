#pragma once
// One point in a trace bin of an attribute-grid calculation.

namespace Kalvor {

class HuxHorizon;

struct HuxTraceBinEntry {
  // Valid for the duration of the calculation only.
  const HuxHorizon* line = nullptr;
  int pointIndex = 0;
  double time = 0.0;
};

} // namespace Kalvor
