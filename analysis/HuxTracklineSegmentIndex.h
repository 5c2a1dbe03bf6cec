#pragma once
// Trackline segments in unit trace steps, bucketed by trace, in the plane of
// along-line distance s and time z: the crossing search of the lap rays.

#include "HuxHorizon.h"

#include <QList>

#include <limits>
#include <vector>

namespace Kalvor {

struct HuxTracklineSegment {
  int trackline = 0;
  int point = 0; // index of the segment's first trackline point
  double s_a = 0.0, z_a = 0.0;
  double s_b = 0.0, z_b = 0.0;
  double zMin = 0.0, zMax = 0.0;
};

struct HuxTracklineCrossing {
  int trackline = -1;
  double position = 0.0; // fractional point position on the trackline
  double s = 0.0, z = 0.0;
  double distance = std::numeric_limits<double>::max();
};

class HuxTracklineSegmentIndex {
public:
  // Tracklines of fewer than minPoints points (or 2) are left out; point
  // traces outside d are held inside it.
  HuxTracklineSegmentIndex(const QList<HuxHorizon>& tracklines, const std::vector<double>& d, int minPoints);

  // The nearest crossing of (s0, z0)-(s1, z1) further than 0.001 from its
  // start; false when there is none.
  bool firstCrossing(double s0, double z0, double s1, double z1, HuxTracklineCrossing& crossing) const;

private:
  int m_traces;
  const std::vector<double>& m_d;
  std::vector<std::vector<HuxTracklineSegment>> m_buckets;
};

} // namespace Kalvor
