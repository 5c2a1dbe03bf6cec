#pragma once
// Where the traces of a bricked cube stand: its line and time ranges, the
// number of lines along each (steps counted), and the line numbers and map
// position of a trace from its 0-based indexes.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"

namespace Kalvor {

class HuxTraceLattice {
public:
  explicit HuxTraceLattice(const DBaseRef<DBaseSeismicBrickCube>& cube);

  // The number of lines of a range, steps counted.
  static int lineCount(const int range[3]);

  int inlineRange[3];
  int crosslineRange[3];
  double timeRange[3];
  double transX[3];
  double transY[3];
  int nInl;
  int nCrl;

  // Samples per trace, computed in single precision from the time range.
  int samplesPerTrace() const;
  // Line numbers and map position of the trace at these indexes; false
  // for indexes outside the ranges.
  bool place(int inlineIndex, int crosslineIndex, double& iline, double& crossline, double& x, double& y) const;
};

} // namespace Kalvor
