#pragma once
// The host's undefined grid value: anything above 1.05409e13 (positive
// infinity and the float maximum included) or not a number.

namespace Kalvor {

constexpr double UndefinedThreshold = 1.05409e13;
bool isUndefined(double value);

// The value the host writes for an undefined result; survives a float store.
double tilim();

} // namespace Kalvor
