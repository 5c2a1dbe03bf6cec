/*
 * Fits a polynomial by least squares: fit builds the normal equations, convert reduces them to
 * upper triangular form, and solve substitutes back. The coefficients come out in ascending
 * powers.
 */
#include "CurveFitting.h"

#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

CurveFitting::Matrix zeros(int rows, int columns)
{
  return CurveFitting::Matrix(rows, std::vector<double>(columns, 0.0));
}

} // namespace

void CurveFitting::fit()
{
  const int n = pointCount;
  const int m = degree + 1;
  Matrix a = zeros(n, m);
  for (int k = 0; k < n; ++k)
    for (int p = 0; p < m; ++p)
      a[k][p] = weight * std::pow(samples[k].first, p);
  // With weight 1 and degree 1, points (0,1) and (1,3) give rows [2 1 | 4] and [1 1 | 3]; convert
  // turns the second into [0 0.5 | 1], and solve finds 2, then 1: 1 + 2x.
  Matrix augmented = zeros(m, m + 1);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j)
      for (int k = 0; k < n; ++k)
        augmented[i][j] += a[k][j] * a[k][i];
    for (int k = 0; k < n; ++k)
      augmented[i][m] += a[k][i] * samples[k].second;
  }
  convert(augmented, m);
  solve(augmented, m, coefficients);
}

void CurveFitting::convert(Matrix& aug, int m)
{
  for (int c = 0; c < m - 1; ++c)
    for (int j = c + 1; j < m; ++j) {
      // A zero pivot cannot be divided by, so a lower row with a nonzero entry is swapped in.
      if (aug[c][c] == 0.0) {
        int k = c + 1;
        while (k < m && aug[k][c] == 0.0)
          ++k;
        if (k == m)
          throw std::logic_error("Unresolvable formula! CurveFitting::convert");
        std::swap(aug[c], aug[k]);
      }
      const double f = aug[j][c] / aug[c][c];
      for (int q = c; q <= m; ++q) {
        aug[j][q] -= f * aug[c][q];
        // Clears rounding residue, so the exact zero test on later pivots works.
        if (std::fabs(aug[j][q]) <= epsilon)
          aug[j][q] = 0.0;
      }
    }
}

void CurveFitting::solve(Matrix& aug, int m, std::vector<double>& result)
{
  result.assign(degree + 1, 0.0);
  for (int i = m - 1; i >= 0; --i) {
    double v = aug[i][m];
    for (int q = i + 1; q < m; ++q)
      v -= result[q] * aug[i][q];
    v /= aug[i][i];
    result[i] = std::fabs(v) < epsilon ? 0.0 : v;
  }
}

} // namespace Kalvor
