#pragma once
// The least-squares line through points (x, z): z = slope * x + intercept.

namespace Kalvor {

// With fewer than two points, or all x equal, the slope is 0 and the
// intercept the mean z (0 for no points).
void linearRegression(const float* x, const float* z, int count, float& slope, float& intercept);

} // namespace Kalvor
