#include "DipVariance.h"

#include <cmath>

using Kalvor::Array3D;
using Kalvor::HuxVolumeUndefined;
using Kalvor::HuxVolumeUndefinedLevel;

void DipVariance::compute(const Array3D<float>&, const Array3D<float>& P, const Array3D<float>& Q, int windowX,
                          int windowY, int windowT, Array3D<float>& out)
{
  const int hX = windowX / 2, hY = windowY / 2, hT = windowT / 2;
  const int L0 = out.extent(0), L1 = out.extent(1), L2 = out.extent(2);
  // Elements are independent: inlines split over threads give the same bytes.
#pragma omp parallel for schedule(dynamic)
  for (int i2 = hX; i2 < L2 - hX; ++i2)
    for (int i1 = hY; i1 < L1 - hY; ++i1)
      for (int i0 = hT; i0 < L0 - hT; ++i0) {
        float& result = out(i0, i1, i2);
        result = HuxVolumeUndefined;
        int k = 0;
        float sx = 0.0f, sy = 0.0f, sz = 0.0f;
        const auto eachNormal = [&](auto&& f) {
          for (int d2 = -hX; d2 < hX; ++d2)
            for (int d1 = -hY; d1 < hY; ++d1)
              for (int d0 = -hT; d0 < hT; ++d0) {
                const float p = P(i0 + d0, i1 + d1, i2 + d2), q = Q(i0 + d0, i1 + d1, i2 + d2);
                if (p > HuxVolumeUndefinedLevel || q > HuxVolumeUndefinedLevel)
                  continue;
                const float nz = 1.0f / std::sqrt(p * p + q * q + 1.0f);
                f(p * nz, q * nz, nz);
              }
        };
        eachNormal([&](float nx, float ny, float nz) {
          ++k;
          sx += nx;
          sy += ny;
          sz += nz;
        });
        if (k == 0)
          continue;
        const float fk = float(k), mx = sx / fk, my = sy / fk, mz = sz / fk;
        float vx = 0.0f, vy = 0.0f, vz = 0.0f;
        eachNormal([&](float nx, float ny, float nz) {
          vx += (nx - mx) * (nx - mx);
          vy += (ny - my) * (ny - my);
          vz += (nz - mz) * (nz - mz);
        });
        result = vx / fk + vy / fk + vz / fk;
      }
}

namespace Kalvor {

ISeismicVolumeAttribute* createDipVariance(SeismicVolumeAttributeArgs& args)
{
  return new DipVariance(args);
}

} // namespace Kalvor
