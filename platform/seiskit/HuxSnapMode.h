#pragma once
// Which event a tracking run follows.

namespace Kalvor {

enum HuxSnapMode {
  SnapMin = 1,       // troughs
  SnapMax = 2,       // peaks
  SnapMinMax = 3,    // troughs, then peaks, as two passes
  SnapMinToZero = 4, // rising zero crossings: where a trough lobe gives way to a peak lobe
  SnapMaxToZero = 5, // falling zero crossings: where a peak lobe gives way to a trough lobe
  SnapZero = 6       // both kinds of zero crossing, as two passes (4, then 5)
};

} // namespace Kalvor
