/*
 * Fits a smooth surface to scattered points by adding up corrections on ever finer lattices. The
 * build step maps the points to lattice units, approximates the residuals, subtracts what that
 * level explains, and folds the level into an accumulated lattice that is subdivided to match. The
 * residuals therefore always refer to the sum of the levels so far. Evaluation later reuses the
 * stored box and lattice size, so it must scale coordinates just as the build did.
 */
#include "MBA.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {
namespace MBA {

namespace {

// Past this many lattice cells a further level costs memory without helping.
constexpr double MaxCells = 2048.0 * 2048.0;

// The four uniform cubic B-spline weights at offset s in [0, 1]. They sum to 1; at s = 0 they are
// 1/6, 4/6, 1/6 and 0.
void basis(double s, double b[4])
{
  const double t = 1.0 - s;
  b[0] = t * t * t / 6.0;
  b[1] = (3.0 * s * s * s - 6.0 * s * s + 4.0) / 6.0;
  b[2] = (-3.0 * s * s * s + 3.0 * s * s + 3.0 * s + 1.0) / 6.0;
  b[3] = s * s * s / 6.0;
}

// A lattice of (m+3) x (n+3) coefficients over m x n cells; entry (i, j) for
// i in -1..m+1 sits at (i+1) + (j+1)*(m+3).
struct Lattice {
  int m, n;
  std::vector<double> c;
  Lattice(int m_, int n_) : m(m_), n(n_), c(static_cast<size_t>(m_ + 3) * (n_ + 3), 0.0) {}
  int stride() const { return m + 3; }
};

// The cell holding lattice coordinate x in [0, cells] and the offset in it.
void locate(double x, int cells, int& cell, double& s)
{
  x = std::clamp(x, 0.0, static_cast<double>(cells));
  // The upper edge belongs to the last cell: with 4 cells, x = 4 gives cell 3 and offset 1.
  // Without the limit the 4 x 4 stencil would run past the lattice.
  cell = std::min(static_cast<int>(std::floor(x)), cells - 1);
  s = x - cell;
}

double evaluate(const Lattice& l, double x, double y)
{
  int i, j;
  double s, t, bs[4], bt[4];
  locate(x, l.m, i, s);
  locate(y, l.n, j, t);
  basis(s, bs);
  basis(t, bt);
  double f = 0.0;
  for (int b = 0; b < 4; ++b) {
    // Cell i uses coefficients i-1 to i+2. The storage shift of one cancels the -1, so row[0] is
    // coefficient i-1.
    const double* row = &l.c[static_cast<size_t>(j + b) * l.stride() + i];
    f += bt[b] * (bs[0] * row[0] + bs[1] * row[1] + bs[2] * row[2] + bs[3] * row[3]);
  }
  return f;
}

// The basic approximation: each point proposes the coefficients that would
// fit it alone with the least change, and every coefficient takes the
// weighted mean of its proposals.
Lattice approximate(int m, int n, const std::vector<double>& xs, const std::vector<double>& ys,
                    const std::vector<double>& r)
{
  Lattice l(m, n);
  std::vector<double> delta(l.c.size(), 0.0), omega(l.c.size(), 0.0);
  for (size_t p = 0; p < r.size(); ++p) {
    int i, j;
    double s, t, bs[4], bt[4], w[16];
    locate(xs[p], m, i, s);
    locate(ys[p], n, j, t);
    basis(s, bs);
    basis(t, bt);
    double sum2 = 0.0;
    for (int b = 0; b < 4; ++b)
      for (int a = 0; a < 4; ++a) {
        w[a + 4 * b] = bs[a] * bt[b];
        sum2 += w[a + 4 * b] * w[a + 4 * b];
      }
    for (int b = 0; b < 4; ++b)
      for (int a = 0; a < 4; ++a) {
        const double wab = w[a + 4 * b];
        const size_t k = static_cast<size_t>(j + b) * l.stride() + (i + a);
        // The proposal wab * r / sum2 makes this point's 16 weighted coefficients add up to r
        // exactly. Weighting it by wab squared favours the points closest to the coefficient. sum2
        // cannot be zero, because the basis weights sum to 1.
        delta[k] += wab * wab * (wab * r[p] / sum2);
        omega[k] += wab * wab;
      }
  }
  // A coefficient no point reaches stays 0, so this level changes nothing there.
  for (size_t k = 0; k < l.c.size(); ++k)
    l.c[k] = omega[k] > 0.0 ? delta[k] / omega[k] : 0.0;
  return l;
}

// Cubic B-spline subdivision along one axis: even children take (1 6 1)/8
// of their parent and its neighbours, odd ones (4 4)/8 of the two parents.
std::vector<double> refineAxis(const std::vector<double>& in, int cells, int count, size_t stride, size_t step,
                               size_t outStride, size_t outStep)
{
  // Children run from -1 to 2 * cells + 1. Their parents stay within -1 to cells + 1, so the ends
  // need no special case: child -1 averages parents -1 and 0.
  const int outCount = 2 * cells + 3;
  std::vector<double> out(static_cast<size_t>(outCount) * count);
  for (int k = 0; k < count; ++k)
    for (int I = -1; I <= 2 * cells + 1; ++I) {
      auto at = [&](int i) { return in[static_cast<size_t>(i + 1) * step + static_cast<size_t>(k) * stride]; };
      double v;
      if (I % 2 == 0) {
        const int i = I / 2;
        v = (at(i - 1) + 6.0 * at(i) + at(i + 1)) / 8.0;
      } else {
        const int i = (I - 1) / 2;
        v = (at(i) + at(i + 1)) / 2.0;
      }
      out[static_cast<size_t>(I + 1) * outStep + static_cast<size_t>(k) * outStride] = v;
    }
  return out;
}

// Returns the same surface expressed on twice as many cells in each direction, so nothing fitted
// so far is lost.
Lattice refine(const Lattice& l)
{
  // Along x first (rows of n+3), then along y.
  const int m2 = 2 * l.m, n2 = 2 * l.n;
  // The first pass leaves n+3 rows of the new width; the second swaps stride and step to walk the
  // columns. A 4 x 4 cell lattice goes from 7 x 7 coefficients to 11 x 7, then 11 x 11.
  std::vector<double> half = refineAxis(l.c, l.m, l.n + 3, l.stride(), 1, m2 + 3, 1);
  Lattice out(m2, n2);
  out.c = refineAxis(half, l.n, m2 + 3, 1, m2 + 3, 1, m2 + 3);
  return out;
}

} // namespace

int SurfaceInterpolator::build(const std::vector<GriddingPoint>& points, int m0, int n0, double tolerance, int levels)
{
  if (points.empty())
    throw std::invalid_argument("Multilevel B-spline needs at least one point");
  if (levels < 1)
    throw std::invalid_argument("Multilevel B-spline needs at least one level");
  m0 = std::max(1, m0);
  n0 = std::max(1, n0);
  double umax = points[0].x, vmax = points[0].y;
  umin_ = umax;
  vmin_ = vmax;
  for (const auto& p : points) {
    umin_ = std::min(umin_, p.x);
    vmin_ = std::min(vmin_, p.y);
    umax = std::max(umax, p.x);
    vmax = std::max(vmax, p.y);
  }
  width_ = umax - umin_;
  height_ = vmax - vmin_;
  // A side without extent borrows the other's length, or 1 when all points coincide, so the
  // divisions by width_ and height_ stay finite.
  if (width_ <= 0.0 && height_ <= 0.0)
    width_ = height_ = 1.0;
  else if (width_ <= 0.0)
    width_ = height_;
  else if (height_ <= 0.0)
    height_ = width_;
  // A 300 by 100 box with a 4 by 4 start becomes 12 by 4 cells.
  if (width_ >= height_)
    m0 = std::max(m0, static_cast<int>(std::lround(m0 * width_ / height_)));
  else
    n0 = std::max(n0, static_cast<int>(std::lround(n0 * height_ / width_)));

  const size_t count = points.size();
  std::vector<double> xs(count), ys(count), r(count);
  int m = m0, n = n0;
  for (size_t p = 0; p < count; ++p) {
    // The first level fits the z values themselves; later ones fit what is left in r.
    r[p] = points[p].z;
  }
  // Lattice coordinates depend on the cell counts, so this must run again after each doubling,
  // before approximate and residuals.
  auto scale = [&](int cm, int cn) {
    for (size_t p = 0; p < count; ++p) {
      xs[p] = (points[p].x - umin_) / width_ * cm;
      ys[p] = (points[p].y - vmin_) / height_ * cn;
    }
  };
  scale(m, n);
  Lattice psi = approximate(m, n, xs, ys, r);
  int used = 1;
  // Takes only the newest level, since r already has the coarser ones subtracted; passing the
  // accumulated lattice would subtract them twice.
  auto residuals = [&](const Lattice& phi) {
    double worst = 0.0;
    for (size_t p = 0; p < count; ++p) {
      r[p] -= evaluate(phi, xs[p], ys[p]);
      worst = std::max(worst, std::abs(r[p]));
    }
    return worst;
  };
  double worst = residuals(psi);
  // Tests the cell count of the next level, in double so the product cannot overflow an int. A
  // 1024 x 1024 lattice may still double once; 2048 x 2048 may not.
  while (used < levels && worst > tolerance && 4.0 * m * n <= MaxCells) {
    m *= 2;
    n *= 2;
    scale(m, n);
    Lattice phi = approximate(m, n, xs, ys, r);
    // Must come before the addition, so that both lattices have the same size and layout.
    psi = refine(psi);
    for (size_t k = 0; k < psi.c.size(); ++k)
      psi.c[k] += phi.c[k];
    worst = residuals(phi);
    ++used;
  }
  m_ = psi.m;
  n_ = psi.n;
  phi_ = std::move(psi.c);
  return used;
}

double SurfaceInterpolator::z(double x, double y) const
{
  // Before a build there is no lattice, and the surface reads as 0.
  if (phi_.empty())
    return 0.0;
  int i, j;
  double s, t, bs[4], bt[4];
  locate((x - umin_) / width_ * m_, m_, i, s);
  locate((y - vmin_) / height_ * n_, n_, j, t);
  basis(s, bs);
  basis(t, bt);
  const size_t stride = static_cast<size_t>(m_ + 3);
  double f = 0.0;
  for (int b = 0; b < 4; ++b) {
    const double* row = &phi_[static_cast<size_t>(j + b) * stride + i];
    f += bt[b] * (bs[0] * row[0] + bs[1] * row[1] + bs[2] * row[2] + bs[3] * row[3]);
  }
  return f;
}

} // namespace MBA
} // namespace Kalvor
