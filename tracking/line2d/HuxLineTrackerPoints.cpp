// The first stage of the line tracker: the tracking points of every trace.

#include "HuxLineTracker.h"

#include "Ma.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

// Turns sampled traces into the tracker's initial points. For each trace, amplitudes and dips are
// copied into scratch buffers, scanned in one pass for zero crossings and extrema at sub-sample
// positions, filtered by the snap mask, and finally chained top to bottom. Point and group indices
// stay equal throughout; the chaining relies on that and on the scan's time order, so a trace must
// be linked before the next one is scanned.
constexpr float PlateauTolerance = 0.000001f;

float blend(const std::vector<float>& v, int k, double f)
{
  return float((1.0 - f) * v[std::size_t(k)] + f * v[std::size_t(k + 1)]);
}

} // namespace

void HuxLineTracker::find_tracking_points(vec<int, 2> traces, int samples, vtkSmartPointer<vtkDataArray> amplitudes,
                                          vtkSmartPointer<vtkDataArray> dips)
{
  info("Identifying tracking points..");
  set_progress(0);
  std::vector<float> s(std::size_t(std::max(samples, 0))), d(s.size());
  for (int i = traces[0]; i < traces[1]; ++i) {
    if (i % 50 == 0)
      set_progress((i - traces[0]) * 100 / (traces[1] - traces[0]));
    // Points appended from here on belong to this trace; link_trace_points takes the range from
    // this index to the end.
    const int first = int(points_.size());
    trace_xy_[std::size_t(i)] = {line_.x[std::size_t(i)], line_.y[std::size_t(i)]};
    const vtkIdType base = vtkIdType(i) * samples;
    for (int k = 0; k < samples; ++k) {
      s[std::size_t(k)] = float(amplitudes->GetTuple1(base + k));
      d[std::size_t(k)] = float(dips->GetTuple1(base + k));
    }
    scan_trace(i, s, d);
    link_trace_points(i, first);
  }
  set_progress(100);
}

// Zero crossings between each pair of samples and extrema at the middle of
// each sample or plateau, in increasing time.
void HuxLineTracker::scan_trace(int trace, const std::vector<float>& s, const std::vector<float>& d)
{
  const int n = int(s.size());
  const double t0 = line_.firstSampleTime;
  const double dt = line_.sampleInterval / 1000.0;
  int j = 2;
  while (j < n) {
    const float I = s[std::size_t(j - 2)];
    const float J = s[std::size_t(j - 1)];
    // A zero sample counts with the pair that leaves it, so 5, 0, -5 gives one falling crossing,
    // at the zero, and not two.
    const int crossing = (I >= 0 && J < 0) ? 8 : (I <= 0 && J > 0) ? 4 : 0;
    if (crossing) {
      const double p = Ma::linearInterpolate2Values(0, j - 2, I, j - 1, J);
      const double f = p - std::floor(p);
      TrackingPoint point;
      point.trace = trace;
      point.time = float(p * dt + t0);
      point.amplitude = 0.0f;
      point.dip = float((1 - f) * d[std::size_t(j - 2)] + f * d[std::size_t(j - 1)]);
      point.kind = crossing;
      add_point(point);
    }
    // Skip samples equal to J. For 0, 5, 5, 5, 1 with j = 2, L stops at 4 and m = 2, the plateau's
    // middle.
    int L = j;
    while (L < n && std::fabs(J - s[std::size_t(L)]) < PlateauTolerance)
      ++L;
    const float c = s[std::size_t(std::min(L, n - 1))];
    const int m = (j - 2 + L) / 2;
    const float M = s[std::size_t(m)];
    const int extremum = (I < M && M > c) ? 2 : (I > M && M < c) ? 1 : 0;
    if (extremum) {
      const double p = Ma::extreme_pos(j - 2, I, m, M, L, c);
      // blend also reads k0 + 1, so k0 may be at most n - 2.
      const int k0 = std::clamp(int(std::floor(p)), 0, n - 2);
      const double f = p - std::floor(p);
      TrackingPoint point;
      point.trace = trace;
      point.time = float(p * dt + t0);
      point.amplitude = blend(s, k0, f);
      point.dip = blend(d, k0, f);
      point.kind = extremum;
      add_point(point);
    }
    // Resume with the plateau's last sample as I, so the step off the plateau is still tested for
    // a crossing.
    j = L + 1;
  }
}

void HuxLineTracker::add_point(const TrackingPoint& point)
{
  if ((snap_mask_ & point.kind) == 0)
    return;
  TrackingPoint kept = point;
  kept.group = int(points_.size());
  points_.push_back(kept);
  groups_.push_back(PointGroup{{kept.group}, {}, {}, {}});
}

void HuxLineTracker::link_trace_points(int trace, int firstPoint)
{
  const int count = int(points_.size());
  // A trace with no kept points leaves its trace_points_ entry untouched.
  if (firstPoint == count)
    return;
  trace_points_[std::size_t(trace)] = vec<int, 2>(firstPoint, count - 1);
  for (int p = firstPoint; p < count; ++p) {
    TrackingPoint& point = points_[std::size_t(p)];
    point.above = point.below = -1;
    if (p > firstPoint) {
      point.above = p - 1;
      groups_[std::size_t(p)].above.insert(p - 1);
    }
    if (p < count - 1) {
      point.below = p + 1;
      groups_[std::size_t(p)].below.insert(p + 1);
    }
  }
}

} // namespace Kalvor
