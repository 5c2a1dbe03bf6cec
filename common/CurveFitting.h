#pragma once
// Least-squares polynomial fit through its normal equations, solved by
// elimination with row exchanges. Entries whose magnitude does not exceed
// epsilon count as 0.

#include <utility>
#include <vector>

namespace Kalvor {

class CurveFitting {
public:
  using Matrix = std::vector<std::vector<double>>;

  int pointCount = 0;
  int degree = 0;
  int weight = 1;
  double epsilon = 0.0;
  std::vector<std::pair<double, double>> samples;
  std::vector<double> coefficients; // constant term first

  // Throws std::logic_error "Unresolvable formula! CurveFitting::convert"
  // when a pivot column has no non-zero entry.
  void fit();
  // Forward elimination of an m by m + 1 augmented matrix, in place.
  void convert(Matrix& augmented, int m);
  // Back substitution into the coefficients.
  void solve(Matrix& augmented, int m, std::vector<double>& result);
};

} // namespace Kalvor
