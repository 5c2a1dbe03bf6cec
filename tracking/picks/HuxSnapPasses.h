#pragma once
// The passes of a snap mode: MinMax (3) tracks troughs then peaks, Zero (6)
// the zero crossings beside troughs then beside peaks, into the same slice;
// the pick's snap mode reads as before afterwards.

namespace Kalvor {

class HuxPick;
class HuxSlice;

// brick: the slice is the current one of a brick (trackBrickSlice).
void trackSnapPasses(HuxPick& pick, HuxSlice* slice, bool brick);

} // namespace Kalvor
