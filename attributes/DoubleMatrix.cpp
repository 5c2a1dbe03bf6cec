/*
 * Allocates the matrix and computes covariance and correlation, the latter by scaling the former.
 */
#include "DoubleMatrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

// Negative sizes become 0. The block's size uses the clamped members, which must therefore stay
// declared before m_data.
DoubleMatrix::DoubleMatrix(int rows, int columns)
    : m_rows(std::max(0, rows)), m_columns(std::max(0, columns)),
      m_data(std::size_t(m_rows) * std::size_t(m_columns), 0.0)
{
}

DoubleMatrix covarianceMatrix(const DoubleMatrix& m)
{
  const int n = m.rows(), p = m.columns();
  // No variables give an empty matrix, even with too few observations to pass the next test.
  if (p <= 0)
    return DoubleMatrix();
  if (n < 2)
    throw std::runtime_error("A covariance needs at least two grid cells.");
  std::vector<double> mean(std::size_t(p), 0.0);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < p; ++k)
      mean[k] += m[i][k];
  for (double& v : mean)
    v /= n;
  DoubleMatrix c(p, p);
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i)
        sum += (m[i][b] - mean[b]) * (m[i][a] - mean[a]);
      // Dividing by n - 1 gives the sample covariance: values 1 and 3 have mean 2, sum 2 and
      // variance 2.
      c[a][b] = sum / (n - 1);
    }
  return c;
}

DoubleMatrix correlationMatrix(const DoubleMatrix& m)
{
  DoubleMatrix c = covarianceMatrix(m);
  const int p = c.rows();
  std::vector<double> s(static_cast<std::size_t>(p));
  for (int k = 0; k < p; ++k)
    s[k] = std::sqrt(c[k][k]);
  DoubleMatrix r(p, p);
  // A covariance of 3 with variances 4 and 9 gives 3 / (2 * 3) = 0.5.
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b)
      r[a][b] = c[a][b] / (s[b] * s[a]);
  return r;
}

} // namespace Kalvor
