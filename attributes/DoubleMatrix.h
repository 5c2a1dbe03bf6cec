#pragma once
// A small dense matrix of doubles, row after row in one block; elements
// start at 0.0.

#include <vector>

namespace Kalvor {

class DoubleMatrix {
public:
  DoubleMatrix() = default;
  DoubleMatrix(int rows, int columns);

  int rows() const { return m_rows; }
  int columns() const { return m_columns; }
  double* operator[](int row) { return m_data.data() + std::size_t(row) * std::size_t(m_columns); }
  const double* operator[](int row) const { return m_data.data() + std::size_t(row) * std::size_t(m_columns); }

private:
  int m_rows = 0;
  int m_columns = 0;
  std::vector<double> m_data;
};

// The p x p covariance of n observations of p variables (one row each).
// Throws std::runtime_error for fewer than two observations.
DoubleMatrix covarianceMatrix(const DoubleMatrix& observations);
// The covariance scaled by the standard deviations.
DoubleMatrix correlationMatrix(const DoubleMatrix& observations);

} // namespace Kalvor
