#pragma once
// Which event a tracking run follows.

#include <vector>

namespace Kalvor {

enum HuxSnapMode {
  SnapMin = 1,       // troughs
  SnapMax = 2,       // peaks
  SnapMinMax = 3,    // troughs, then peaks, as two passes
  SnapMinToZero = 4, // rising zero crossings: where a trough lobe gives way to a peak lobe
  SnapMaxToZero = 5, // falling zero crossings: where a peak lobe gives way to a trough lobe
  SnapZero = 6       // both kinds of zero crossing, as two passes (4, then 5)
};

// The single-event modes a mode is tracked in, pass by pass: MinMax as Min
// then Max, Zero as Min to Zero then Max to Zero, every other mode alone.
inline std::vector<int> snapPasses(int mode)
{
  if (mode == SnapMinMax)
    return {SnapMin, SnapMax};
  if (mode == SnapZero)
    return {SnapMinToZero, SnapMaxToZero};
  return {mode};
}

} // namespace Kalvor
