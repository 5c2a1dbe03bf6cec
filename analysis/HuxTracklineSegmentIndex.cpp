/*
 * Finds the nearest trackline segment that a ray crosses, without testing all of them. The
 * constructor cuts each segment into pieces one trace wide and files them under the trace where
 * they start; firstCrossing then visits only the traces under the ray. The distances in d must not
 * decrease, as they are searched by bisection.
 */
#include "HuxTracklineSegmentIndex.h"

#include "Ma.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

HuxTracklineSegmentIndex::HuxTracklineSegmentIndex(const QList<HuxHorizon>& tracklines, const std::vector<double>& d,
                                                   int minPoints)
    : m_traces(int(d.size())), m_d(d), m_buckets(d.size())
{
  if (m_traces == 0)
    return;
  const auto clamp = [this](int k) { return std::clamp(k, 0, m_traces - 1); };
  for (int l = 0; l < tracklines.size(); ++l) {
    const HuxPointList& p = tracklines[l].points();
    if (p.size() < minPoints || p.size() < 2)
      continue;
    for (int j = 0; j + 1 < p.size(); ++j) {
      const int k1 = clamp(p[j].crossline()), k2 = clamp(p[j + 1].crossline());
      // Segments that do not advance in trace after clamping are left out, which also keeps steps
      // above zero.
      if (k1 >= k2)
        continue;
      const int steps = k2 - k1;
      const double hs = (d[std::size_t(k2)] - d[std::size_t(k1)]) / steps;
      const double hz = (p[j + 1].time() - p[j].time()) / steps;
      // A segment from trace 10 to 13 gives three pieces, in buckets 10, 11 and 12.
      for (int q = 0; q < steps; ++q) {
        HuxTracklineSegment s;
        s.trackline = l;
        s.point = j;
        s.s_a = d[std::size_t(k1)] + q * hs;
        s.z_a = p[j].time() + q * hz;
        s.s_b = d[std::size_t(k1)] + (q + 1) * hs;
        s.z_b = p[j].time() + (q + 1) * hz;
        s.zMin = std::min(s.z_a, s.z_b);
        s.zMax = std::max(s.z_a, s.z_b);
        m_buckets[std::size_t(k1 + q)].push_back(s);
      }
    }
  }
}

bool HuxTracklineSegmentIndex::firstCrossing(double s0, double z0, double s1, double z1,
                                             HuxTracklineCrossing& crossing) const
{
  if (m_traces == 0)
    return false;
  const double sLo = std::min(s0, s1), sHi = std::max(s0, s1);
  // With distances 0, 10, 20, 30 and a ray from 12 to 25, first and last are both 2. Widening by
  // one gives buckets 1 to 3; bucket 1 is needed for the piece from 10 to 20.
  const int first = int(std::lower_bound(m_d.begin(), m_d.end(), sLo) - m_d.begin());
  const int last = int(std::upper_bound(m_d.begin(), m_d.end(), sHi) - m_d.begin()) - 1;
  const int lo = std::clamp(first - 1, 0, m_traces - 1);
  const int hi = std::clamp(last + 1, 0, m_traces - 1);
  if (hi < lo)
    return false;
  const double zLo = std::min(z0, z1), zHi = std::max(z0, z1);
  const double a[2] = {s0, z0}, b[2] = {s1, z1};
  for (int k = lo; k <= hi; ++k)
    for (const HuxTracklineSegment& seg : m_buckets[std::size_t(k)]) {
      // Cheap rejection by time range before the crossing is computed.
      if (zLo > seg.zMax || zHi < seg.zMin)
        continue;
      const double c[2] = {seg.s_a, seg.z_a}, e[2] = {seg.s_b, seg.z_b};
      double at[2], params[2];
      if (!Ma::getCrossingPoint(a, b, c, e, at, params))
        continue;
      // The ray starts on its own trackline, so a crossing at practically no distance is ignored.
      // All buckets are searched, since a ray may run towards lower traces and the nearest hit
      // come last.
      const double dist = std::hypot(at[0] - s0, at[1] - z0);
      if (dist < 0.001 || dist >= crossing.distance)
        continue;
      crossing.trackline = seg.trackline;
      crossing.position = seg.point + params[0];
      crossing.s = at[0];
      crossing.z = at[1];
      crossing.distance = dist;
    }
  return crossing.trackline >= 0;
}

} // namespace Kalvor
