#include "DipVariance.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Kalvor::Array3D;
using Kalvor::HuxVolumeUndefined;
using Kalvor::HuxVolumeUndefinedLevel;

namespace {

// Separate loops over unaliased rows so that the compiler vectorises them,
// eight floats wide where the processor can. No fused multiply-add is
// enabled, so every clone rounds alike: the same bytes on any processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HUX_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define HUX_WIDE
#endif

HUX_WIDE void normals(const float* __restrict p, const float* __restrict q, std::size_t n, float* __restrict nx,
             float* __restrict ny, float* __restrict nz, float* __restrict counted)
{
  for (std::size_t j = 0; j < n; ++j) {
    const bool c = !(p[j] > HuxVolumeUndefinedLevel || q[j] > HuxVolumeUndefinedLevel);
    const float z = 1.0f / std::sqrt(p[j] * p[j] + q[j] * q[j] + 1.0f);
    nx[j] = c ? p[j] * z : 0.0f;
    ny[j] = c ? q[j] * z : 0.0f;
    nz[j] = c ? z : 0.0f;
    counted[j] = c ? 1.0f : 0.0f;
  }
}

HUX_WIDE void sums(const float* __restrict nx, const float* __restrict ny, const float* __restrict nz,
          const float* __restrict c, int m, float* __restrict sx, float* __restrict sy, float* __restrict sz,
          float* __restrict k)
{
  for (int e = 0; e < m; ++e) {
    sx[e] += nx[e];
    sy[e] += ny[e];
    sz[e] += nz[e];
    k[e] += c[e];
  }
}

HUX_WIDE void squares(const float* __restrict nx, const float* __restrict ny, const float* __restrict nz,
             const float* __restrict c, int m, const float* __restrict mx, const float* __restrict my,
             const float* __restrict mz, float* __restrict vx, float* __restrict vy, float* __restrict vz)
{
  for (int e = 0; e < m; ++e) {
    const float dx = nx[e] - mx[e], dy = ny[e] - my[e], dz = nz[e] - mz[e];
    // The weight is 1 or 0: the square itself, or +0 for an uncounted sample.
    vx[e] += c[e] * (dx * dx);
    vy[e] += c[e] * (dy * dy);
    vz[e] += c[e] * (dz * dz);
  }
}

} // namespace

void DipVariance::compute(const Array3D<float>&, const Array3D<float>& P, const Array3D<float>& Q, int windowX,
                          int windowY, int windowT, Array3D<float>& out)
{
  const int hX = windowX / 2, hY = windowY / 2, hT = windowT / 2;
  const int L0 = out.extent(0), L1 = out.extent(1), L2 = out.extent(2);
  if (hX == 0 || hY == 0 || hT == 0 || L0 <= 2 * hT || L1 <= 2 * hY || L2 <= 2 * hX) {
    // No window holds a sample: every element inside the margins is undefined.
    for (int i2 = hX; i2 < L2 - hX; ++i2)
      for (int i1 = hY; i1 < L1 - hY; ++i1)
        for (int i0 = hT; i0 < L0 - hT; ++i0)
          out(i0, i1, i2) = HuxVolumeUndefined;
    return;
  }
  // Each sample's unit normal once, not once per window that holds it. An
  // undefined sample gets a zero normal (adding +0 changes no sum) and no count.
  const std::size_t n = out.size();
  std::vector<float> nxs(n), nys(n), nzs(n);
  std::vector<float> counts(n); // 1 counted, 0 not; sums of them are exact counts
#pragma omp parallel for schedule(static)
  for (int i2 = 0; i2 < L2; ++i2) {
    const std::size_t first = P.index(0, 0, i2), slice = std::size_t(L0) * std::size_t(L1);
    normals(P.data() + first, Q.data() + first, slice, nxs.data() + first, nys.data() + first, nzs.data() + first,
            counts.data() + first);
  }

  // A whole time column of elements at a time, each summed over its window in
  // the same order as one element alone (inline, crossline, then time offsets):
  // the same bytes, whatever the threads.
  const int a = hT, b = L0 - hT, m = b - a;
#pragma omp parallel
  {
    std::vector<float> sx(m), sy(m), sz(m), vx(m), vy(m), vz(m);
    std::vector<float> k(m);
#pragma omp for schedule(dynamic)
    for (int i2 = hX; i2 < L2 - hX; ++i2)
      for (int i1 = hY; i1 < L1 - hY; ++i1) {
        // The window's offsets in the order of the formula: inline, crossline, time.
        const auto eachOffset = [&](auto&& f) {
          for (int d2 = -hX; d2 < hX; ++d2)
            for (int d1 = -hY; d1 < hY; ++d1)
              for (int d0 = -hT; d0 < hT; ++d0)
                f(P.index(a + d0, i1 + d1, i2 + d2));
        };
        for (std::vector<float>* v : {&sx, &sy, &sz, &k, &vx, &vy, &vz})
          std::fill(v->begin(), v->end(), 0.0f);
        eachOffset([&](std::size_t base) {
          sums(nxs.data() + base, nys.data() + base, nzs.data() + base, counts.data() + base, m, sx.data(), sy.data(),
               sz.data(), k.data());
        });
        for (int e = 0; e < m; ++e) {
          const float fk = k[e];
          // Means of windows without a sample are never used.
          sx[e] = k[e] > 0 ? sx[e] / fk : 0.0f;
          sy[e] = k[e] > 0 ? sy[e] / fk : 0.0f;
          sz[e] = k[e] > 0 ? sz[e] / fk : 0.0f;
        }
        eachOffset([&](std::size_t base) {
          squares(nxs.data() + base, nys.data() + base, nzs.data() + base, counts.data() + base, m, sx.data(),
                  sy.data(), sz.data(), vx.data(), vy.data(), vz.data());
        });
        float* result = &out(a, i1, i2);
        for (int e = 0; e < m; ++e) {
          const float fk = k[e];
          result[e] = k[e] > 0 ? vx[e] / fk + vy[e] / fk + vz[e] / fk : HuxVolumeUndefined;
        }
      }
  }
}

namespace Kalvor {

ISeismicVolumeAttribute* createDipVariance(SeismicVolumeAttributeArgs& args)
{
  return new DipVariance(args);
}

} // namespace Kalvor
