#include "LinearRegression.h"

namespace Kalvor {

void linearRegression(const float* x, const float* z, int count, float& slope, float& intercept)
{
  slope = 0.0f;
  intercept = 0.0f;
  if (count <= 0)
    return;
  // Centred sums in double: the trace numbers of a long line are large next
  // to their spread.
  double mx = 0.0, mz = 0.0;
  for (int i = 0; i < count; ++i) {
    mx += x[i];
    mz += z[i];
  }
  mx /= count;
  mz /= count;
  double sxx = 0.0, sxz = 0.0;
  for (int i = 0; i < count; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxz += (x[i] - mx) * (z[i] - mz);
  }
  const double a = sxx > 0.0 ? sxz / sxx : 0.0;
  slope = float(a);
  intercept = float(mz - a * mx);
}

} // namespace Kalvor
