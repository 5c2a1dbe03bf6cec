#include "DipVariance.h"

#include <omp.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

using Kalvor::Array3D;
using Kalvor::HuxVolumeUndefined;
using Kalvor::HuxVolumeUndefinedLevel;

// The window sums are box sums, taken one axis after the other with running
// sums (add the sample entering the window, take away the one leaving it).
// Normals are rounded to a fixed point grid of 2^-bits and summed in doubles
// that stay below 2^53, so every sum is exact: the running sums equal the
// direct ones bit for bit, whatever the order, the block or the threads.

namespace {

// Separate loops over unaliased rows so that the compiler vectorises them.
// No fused multiply-add is enabled, so every clone rounds alike: the same
// bytes on any processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HUX_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define HUX_WIDE
#endif

// The three normal components (fixed point) and the count of one sample, or
// the sums of a window of them.
typedef double Quad __attribute__((vector_size(4 * sizeof(double))));

// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double Rounder = 6755399441055744.0;

// A buffer kept by its thread from block to block: it grows, never shrinks
// and is never cleared, since every element used is written first.
template <class T>
class Scratch {
public:
  T* get(std::size_t n)
  {
    if (n > size_) {
      data_.reset(new T[n]);
      size_ = n;
    }
    return data_.get();
  }

private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
};

// A sample counts when neither dip is above the undefined level; a counted
// sample whose squared length overflows a float had a zero normal (finite
// dips) or a NaN one (a NaN or an infinite dip).
bool awkward(float p, float q)
{
  return !(p > HuxVolumeUndefinedLevel || q > HuxVolumeUndefinedLevel) && !(p * p + q * q + 1.0f <= FLT_MAX);
}

// One time column of samples as quads; true when it holds an awkward one.
// The float reciprocal root is refined once in doubles (Newton), so the
// normal is a unit vector to about 1e-14. Three plain loops over rows of
// `work` (4 n doubles) that the compiler vectorises, without branches.
HUX_WIDE bool normals(const float* __restrict p, const float* __restrict q, int n, double scale,
                      double* __restrict work, Quad* __restrict out)
{
  double* __restrict x = work;
  double* __restrict y = work + n;
  double* __restrict z = work + 2 * n;
  double* __restrict c = work + 3 * n;
  int odd = 0;
  for (int j = 0; j < n; ++j) {
    const float a = p[j], b = q[j];
    const float s = a * a + b * b + 1.0f;
    const bool counts = !(a > HuxVolumeUndefinedLevel) & !(b > HuxVolumeUndefinedLevel), fits = s <= FLT_MAX;
    odd += counts & !fits;
    // Zero for an uncounted or awkward sample: a zero normal.
    const float root = 1.0f / std::sqrt(s);
    z[j] = counts & fits ? root : 0.0f;
    c[j] = counts ? 1.0 : 0.0;
  }
  for (int j = 0; j < n; ++j) {
    const double a = p[j], b = q[j], z0 = z[j];
    const double r = z0 * (1.5 - 0.5 * (a * a + b * b + 1.0) * z0 * z0) * scale;
    const bool use = z0 != 0.0;
    const double ar = a * r, br = b * r;
    x[j] = ((use ? ar : 0.0) + Rounder) - Rounder;
    y[j] = ((use ? br : 0.0) + Rounder) - Rounder;
    z[j] = ((use ? r : 0.0) + Rounder) - Rounder;
  }
  for (int j = 0; j < n; ++j)
    out[j] = Quad{x[j], y[j], z[j], c[j]};
  return odd > 0;
}

// The awkward samples of a column: lane 0 counts zero normals, lane 1 NaN ones.
void awkwardColumn(const float* p, const float* q, int n, Quad* out)
{
  for (int j = 0; j < n; ++j) {
    const bool odd = awkward(p[j], q[j]);
    const bool nan = odd && !(std::isfinite(p[j]) && std::isfinite(q[j]));
    out[j] = Quad{odd && !nan ? 1.0 : 0.0, nan ? 1.0 : 0.0, 0.0, 0.0};
  }
}

// out[j] = v[j] + ... + v[j + width - 1] for j < n.
HUX_WIDE void slide(const Quad* __restrict v, int width, int n, Quad* __restrict out)
{
  Quad s = v[0];
  for (int d = 1; d < width; ++d)
    s += v[d];
  out[0] = s;
  for (int j = 1; j < n; ++j) {
    s += v[j + width - 1] - v[j - 1];
    out[j] = s;
  }
}

// The same over rows of `len` quads: row r of out sums rows r .. r + width - 1.
HUX_WIDE void slideRows(const Quad* __restrict v, std::size_t len, int width, int n, Quad* __restrict out)
{
  for (std::size_t e = 0; e < len; ++e)
    out[e] = v[e];
  for (int d = 1; d < width; ++d)
    for (std::size_t e = 0; e < len; ++e)
      out[e] += v[std::size_t(d) * len + e];
  for (int r = 1; r < n; ++r) {
    const Quad* enter = v + std::size_t(r + width - 1) * len;
    const Quad* leave = v + std::size_t(r - 1) * len;
    const Quad* before = out + std::size_t(r - 1) * len;
    Quad* now = out + std::size_t(r) * len;
    for (std::size_t e = 0; e < len; ++e)
      now[e] = before[e] + (enter[e] - leave[e]);
  }
}

// sum += enter, less leave where there is one.
HUX_WIDE void advance(Quad* __restrict sum, const Quad* __restrict enter, const Quad* __restrict leave,
                      std::size_t len)
{
  if (leave)
    for (std::size_t e = 0; e < len; ++e)
      sum[e] += enter[e] - leave[e];
  else
    for (std::size_t e = 0; e < len; ++e)
      sum[e] += enter[e];
}

// Variance = (k - |S|^2 / k) / k from the window sums S (unit normals, so
// their squares sum to k).
HUX_WIDE void variances(const Quad* __restrict sums, int n, double unit, float* __restrict out)
{
  for (int j = 0; j < n; ++j) {
    const Quad s = sums[j];
    const double k = s[3], inv = 1.0 / k;
    const double x = s[0] * unit, y = s[1] * unit, z = s[2] * unit;
    const double v = (k - (x * x + y * y + z * z) * inv) * inv;
    out[j] = k > 0.0 ? float(v > 0.0 ? v : 0.0) : HuxVolumeUndefined;
  }
}

// Windows with awkward samples: zero normals take their share of k away; a
// NaN normal makes the window NaN, as in a direct sum.
void awkwardVariances(const Quad* sums, const Quad* odd, int n, double unit, float* out)
{
  for (int j = 0; j < n; ++j) {
    const Quad s = sums[j];
    const double k = s[3];
    if (!(k > 0.0) || (odd[j][0] == 0.0 && odd[j][1] == 0.0))
      continue;
    const double x = s[0] * unit, y = s[1] * unit, z = s[2] * unit;
    const double v = ((k - odd[j][0]) - (x * x + y * y + z * z) / k) / k;
    out[j] = odd[j][1] > 0.0 ? std::numeric_limits<float>::quiet_NaN() : float(v > 0.0 ? v : 0.0);
  }
}

// The window of every output element: halves along each axis and the extents.
struct Window {
  int L0, L1, hX, hY, hT;
  int n0() const { return L0 - 2 * hT; } // output elements along time
  int n1() const { return L1 - 2 * hY; }
  std::size_t slab() const { return std::size_t(n0()) * std::size_t(n1()); }
};

// The box sums of one grid's quads, in slabs along axis 2: each input slab is
// summed along time and crossline into a ring of the last 2hX slabs, whose
// running total gives output slab after output slab. The buffers stay with
// their thread from block to block.
class BoxSums {
public:
  // fill(i1, i2, column) writes the L0 quads of a column; take(s, total)
  // takes output slab s (input slabs s .. s + 2hX - 1), n1 rows of n0 quads.
  template <class Fill, class Emit>
  void run(const Window& w, int firstSlab, int endSlab, Fill fill, Emit take)
  {
    const std::size_t len = w.slab();
    const int n0 = w.n0(), wX = 2 * w.hX, rows = w.L1 - 1; // the last row and sample are in no window
    Quad* column = column_.get(std::size_t(w.L0) * std::size_t(rows));
    Quad* timed = timed_.get(std::size_t(n0) * std::size_t(rows));
    Quad* ring = ring_.get(len * std::size_t(wX + 1));
    Quad* total = total_.get(len);
    std::fill(total, total + len, Quad());
    for (int i2 = firstSlab; i2 < endSlab + wX - 1; ++i2) {
      for (int i1 = 0; i1 < rows; ++i1) {
        fill(i1, i2, column + std::size_t(i1) * std::size_t(w.L0));
        slide(column + std::size_t(i1) * std::size_t(w.L0), 2 * w.hT, n0, timed + std::size_t(i1) * std::size_t(n0));
      }
      const int k = i2 - firstSlab;
      Quad* slot = ring + std::size_t(k % (wX + 1)) * len;
      slideRows(timed, std::size_t(n0), 2 * w.hY, w.n1(), slot);
      advance(total, slot, k >= wX ? ring + std::size_t((k - wX) % (wX + 1)) * len : nullptr, len);
      if (k >= wX - 1)
        take(i2 - wX + 1, total);
    }
  }

private:
  Scratch<Quad> column_, timed_, ring_, total_;
};

// Each thread's sums, and the sums of awkward samples of the blocks that
// hold any.
thread_local BoxSums threadSums;
thread_local Scratch<double> threadWork;
thread_local Scratch<Quad> threadOddSums;

// f(first, end) on one range of output slabs per thread (the whole range
// inside a run's block, whose threads are busy); true when any was.
template <class F>
bool bySlabRanges(int slabs, F f)
{
  bool any = false;
#pragma omp parallel reduction(|| : any)
  {
    const int parts = omp_get_num_threads(), me = omp_get_thread_num();
    const int first = int(std::ptrdiff_t(slabs) * me / parts), end = int(std::ptrdiff_t(slabs) * (me + 1) / parts);
    if (first < end)
      any = f(first, end) || any;
  }
  return any;
}

// The fixed point step 2^-bits: window sums of up to `count` normals (each
// barely longer than 1) stay below 2^52, so every partial sum is exact.
double fixedPointScale(double count)
{
  int bits = 51;
  while (bits > 0 && count + 1.0 > std::ldexp(1.0, 51 - bits))
    --bits;
  return std::ldexp(1.0, bits);
}

} // namespace

void DipVariance::compute(const Array3D<float>&, const Array3D<float>& P, const Array3D<float>& Q, int windowX,
                          int windowY, int windowT, Array3D<float>& out)
{
  const int hX = windowX / 2, hY = windowY / 2, hT = windowT / 2;
  const int L0 = out.extent(0), L1 = out.extent(1), L2 = out.extent(2);
  if (hX <= 0 || hY <= 0 || hT <= 0 || L0 <= 2 * hT || L1 <= 2 * hY || L2 <= 2 * hX) {
    // No window holds a sample: every element inside the margins (none for
    // a window below 2) is undefined.
    const int mX = std::max(hX, 0), mY = std::max(hY, 0), mT = std::max(hT, 0);
    for (int i2 = mX; i2 < L2 - mX; ++i2)
      for (int i1 = mY; i1 < L1 - mY; ++i1)
        for (int i0 = mT; i0 < L0 - mT; ++i0)
          out(i0, i1, i2) = HuxVolumeUndefined;
    return;
  }
  const double scale = fixedPointScale(8.0 * hX * hY * hT), unit = 1.0 / scale;
  const Window w{L0, L1, hX, hY, hT};
  const int slabs = L2 - 2 * hX;
  const std::size_t slab = w.slab();
  const auto onRows = [&](int s, const Quad* total, const Quad* oddTotal) {
    for (int r = 0; r < w.n1(); ++r) {
      const std::size_t row = std::size_t(r) * std::size_t(w.n0());
      float* at = &out(hT, r + hY, s + hX);
      if (oddTotal)
        awkwardVariances(total + row, oddTotal + row, w.n0(), unit, at);
      else
        variances(total + row, w.n0(), unit, at);
    }
  };
  const auto normalsOf = [&](bool& seen) {
    return [&P, &Q, &seen, L0, scale](int i1, int i2, Quad* column) {
      seen = normals(&P(0, i1, i2), &Q(0, i1, i2), L0, scale, threadWork.get(4 * std::size_t(L0)), column) || seen;
    };
  };
  const bool seen = bySlabRanges(slabs, [&](int first, int end) {
    bool seen = false;
    threadSums.run(w, first, end, normalsOf(seen), [&](int s, const Quad* total) { onRows(s, total, nullptr); });
    return seen;
  });
  if (!seen)
    return;
  // Zero and NaN normals are summed over the windows only in the rare blocks
  // that hold them; their windows are then done again.
  Quad* odd = threadOddSums.get(slab * std::size_t(slabs));
  bySlabRanges(slabs, [&](int first, int end) {
    threadSums.run(
        w, first, end, [&](int i1, int i2, Quad* column) { awkwardColumn(&P(0, i1, i2), &Q(0, i1, i2), L0, column); },
        [&](int s, const Quad* total) { std::copy(total, total + slab, odd + slab * std::size_t(s)); });
    bool seen = false;
    threadSums.run(w, first, end, normalsOf(seen),
                   [&](int s, const Quad* total) { onRows(s, total, odd + slab * std::size_t(s)); });
    return seen;
  });
}

namespace Kalvor {

ISeismicVolumeAttribute* createDipVariance(SeismicVolumeAttributeArgs& args)
{
  return new DipVariance(args);
}

} // namespace Kalvor
