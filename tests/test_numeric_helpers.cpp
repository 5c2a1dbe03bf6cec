// Polynomial and line fits, and ranges that leave undefined values out.

#include "CurveFitting.h"
#include "HuxNumericHelpers.h"

#include <gtest/gtest.h>
#include <vtkFloatArray.h>

#include <cmath>
#include <limits>

using namespace Kalvor;

namespace {

// Checks the numeric helpers against inputs whose answers can be worked out by hand. The
// polynomial fit takes its settings and samples through public fields, then fit() fills
// coefficients from the constant term upwards. The line fit and the range write their results
// through pointers.
TEST(CurveFittingFit, CubicIsRecoveredWithItsSigns)
{
  CurveFitting fit;
  fit.degree = 3;
  fit.weight = 1;
  fit.epsilon = 1e-05;
  for (int i = 0; i < 10; ++i) {
    const double x = i;
    // At x = 2 this gives 1 - 4 + 2 - 0.8 = -1.8.
    fit.samples.emplace_back(x, 1 - 2 * x + 0.5 * x * x - 0.1 * x * x * x);
  }
  fit.pointCount = 10;
  fit.fit();
  ASSERT_EQ(fit.coefficients.size(), 4u);
  const double expected[4] = {1.0, -2.0, 0.5, -0.1};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(fit.coefficients[i], expected[i], 1e-6) << i;
}

// All four samples share x = 2 with values 0 to 3, so no cubic is determined and fit() must throw.
TEST(CurveFittingFit, OneAbscissaIsUnresolvable)
{
  CurveFitting fit;
  fit.degree = 3;
  fit.epsilon = 1e-05;
  for (int i = 0; i < 4; ++i)
    fit.samples.emplace_back(2.0, i);
  fit.pointCount = 4;
  try {
    fit.fit();
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Unresolvable formula! CurveFitting::convert");
  }
}

TEST(FitLine, ThroughThreePoints)
{
  const double x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
  double slope = 0, intercept = 0;
  fitLine(3, x, y, &slope, &intercept);
  EXPECT_DOUBLE_EQ(slope, 2.0);
  EXPECT_DOUBLE_EQ(intercept, 1.0);
}

TEST(ScalarRange, UndefinedValuesAreLeftOut)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Widened from float, because the double literal 1.0e38 is a slightly different number.
  const double start = double(1.0e38f);
  const struct {
    std::vector<float> values;
    double min, max, mean;
  } cases[] = {
      {{1.0f, 2.0f, 1.0e38f}, 1.0, 2.0, 1.5},
      {{inf}, start, -start, 0.0},
  };
  // In the first case 1.0e38f is left out and the mean is 3 / 2. In the second nothing remains, so
  // minimum and maximum keep their starting values, with minimum above maximum.
  for (const auto& c : cases) {
    auto a = vtkSmartPointer<vtkFloatArray>::New();
    for (float v : c.values)
      a->InsertNextValue(v);
    double out[3];
    scalarRange(a, out);
    EXPECT_DOUBLE_EQ(out[0], c.min);
    EXPECT_DOUBLE_EQ(out[1], c.max);
    EXPECT_DOUBLE_EQ(out[2], c.mean);
  }
  auto withNan = vtkSmartPointer<vtkFloatArray>::New();
  for (float v : {3.0f, nan, 4.0f})
    withNan->InsertNextValue(v);
  // NaN leaves minimum and maximum alone but still spoils the mean.
  double out[3] = {7, 7, 7};
  scalarRange(withNan, out);
  EXPECT_DOUBLE_EQ(out[0], 3.0);
  EXPECT_DOUBLE_EQ(out[1], 4.0);
  EXPECT_TRUE(std::isnan(out[2]));
  double untouched[3] = {7, 8, 9};
  // A null array must leave the output as it was.
  scalarRange(nullptr, untouched);
  EXPECT_EQ(untouched[1], 8.0);
}

} // namespace
