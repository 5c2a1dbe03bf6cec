#pragma once
// The inline and crossline lattice of a cube as the horizon lookups see it:
// a diagonal advances one line index on each axis per trace, so it keeps one
// value of the index difference (or sum) whatever the two steps are, while
// the line numbers' difference stays constant only for equal steps.

namespace Kalvor {

struct HuxLineGrid {
  int firstInline = 0;
  int inlineStep = 1;
  int firstCrossline = 0;
  int crosslineStep = 1;

  HuxLineGrid() = default;
  HuxLineGrid(const int inlineRange[3], const int crosslineRange[3])
      : firstInline(inlineRange[0]), inlineStep(inlineRange[2] > 0 ? inlineRange[2] : 1),
        firstCrossline(crosslineRange[0]), crosslineStep(crosslineRange[2] > 0 ? crosslineRange[2] : 1)
  {
  }

  int inlineIndex(int iline) const { return floorDiv(iline - firstInline, inlineStep); }
  int crosslineIndex(int crossline) const { return floorDiv(crossline - firstCrossline, crosslineStep); }

private:
  static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

} // namespace Kalvor
