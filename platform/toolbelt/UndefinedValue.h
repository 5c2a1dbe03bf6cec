#pragma once
// The host's undefined grid value: anything above 1.05409e13 (positive
// infinity and the float maximum included) or not a number.

namespace Kalvor {

constexpr double UndefinedThreshold = 1.05409e13;
// The value written into undefined nodes: the float maximum, so it stays
// undefined in float arrays too.
constexpr double tilim = 3.4028234663852886e38;

bool isUndefined(double value);

// The value the host writes for an undefined result; survives a float store.
double tilim();

} // namespace Kalvor
