// Root mean squares, parabolas through three points and segment crossings.

#include "Ma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Kalvor;

namespace {

// Checks the helpers against values that can be worked out by hand; the tests share no state. The
// squares are averaged before the root is taken, so 1, 2, 2 gives the root of 9 / 3, and a count
// of 0 gives 0 instead of dividing by it.
TEST(MaRms, KnownValuesAndEmptyInput)
{
  const double signs[4] = {3, -3, 3, -3};
  EXPECT_DOUBLE_EQ(Ma::rms(4, signs), 3.0);
  const double mixed[3] = {1, 2, 2};
  EXPECT_DOUBLE_EQ(Ma::rms(3, mixed), std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(Ma::rms(0, mixed), 0.0);
}

TEST(MaSecondDegPoly, PassesThroughItsPointsUnevenlySpaced)
{
  struct Case {
    double x[3], y[3];
  } cases[] = {
      {{0, -2, 5}, {7, 0, 0}},     // the bump shape: top at 0, zeros either side
      {{-1.5, 0.25, 4}, {2, -3, 11}},
      {{10, 11, 13}, {1, 1, 1}},  // flat: a = b = 0
  };
  for (const Case& c : cases) {
    // The x values need not ascend: the first case passes its middle point, x = 0, first.
    const Ma::SecondDegPoly q(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(q.evaluateV(c.x[i]), c.y[i], 1e-12) << c.x[i];
  }
  // Its vertex is where extreme_pos finds the extremum.
  const Ma::SecondDegPoly q(0, 7, -2, 0, 5, 0);
  // The zeros at -2 and 5 put the vertex halfway between them, at 1.5.
  EXPECT_NEAR(-q.b() / (2 * q.a()), Ma::extreme_pos(-2, 0, 0, 7, 5, 0), 1e-12);
}

TEST(MaSecondDegPoly, RepeatedAbscissaIsRefused)
{
  // Two different y at one x fit no parabola; the first point's x is repeated once by the second
  // and once by the third.
  EXPECT_THROW(Ma::SecondDegPoly(1, 0, 1, 2, 3, 4), std::invalid_argument);
  EXPECT_THROW(Ma::SecondDegPoly(1, 0, 2, 2, 1, 4), std::invalid_argument);
}

TEST(MaGetCrossingPoint, CrossingsAndMisses)
{
  struct Case {
    double a[2], b[2], c[2], d[2];
    bool crosses;
    double x, y, alongCd, alongAb;
  } cases[] = {
      {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true, 2, 2, 0.5, 0.5},
      {{0, 0}, {4, 0}, {1, -1}, {1, 3}, true, 1, 0, 0.25, 0.25},
      {{0, 0}, {4, 0}, {4, 0}, {4, 5}, true, 4, 0, 0.0, 1.0},     // touching at the ends
      {{0, 0}, {4, 0}, {5, -1}, {5, 1}, false, 0, 0, 0, 0},       // beyond a-b
      {{0, 0}, {4, 0}, {1, 1}, {1, 3}, false, 0, 0, 0, 0},        // beyond c-d
      {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false, 0, 0, 0, 0},        // overlapping, parallel
      {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false, 0, 0, 0, 0},        // parallel
  };
  for (const Case& c : cases) {
    // The preset -9 differs from the expected results, so a hit that does not write its outputs is
    // noticed. params[0] runs along c-d and params[1] along a-b, from 0 at the first end to 1 at
    // the second: touching at (4, 0) gives 0 and 1.
    double at[2] = {-9, -9}, params[2] = {-9, -9};
    ASSERT_EQ(Ma::getCrossingPoint(c.a, c.b, c.c, c.d, at, params), c.crosses) << c.c[0] << "," << c.c[1];
    if (!c.crosses)
      continue;
    EXPECT_NEAR(at[0], c.x, 1e-12);
    EXPECT_NEAR(at[1], c.y, 1e-12);
    EXPECT_NEAR(params[0], c.alongCd, 1e-12);
    EXPECT_NEAR(params[1], c.alongAb, 1e-12);
  }
}

} // namespace
