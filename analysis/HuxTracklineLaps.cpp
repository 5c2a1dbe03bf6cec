/*
 * Finds where tracklines run into each other. tracklineEndPoints extends both ends of each long
 * enough trackline along its local tangent and stores the direction as the scalar of an end point.
 * tracklineLapAttribute reads those points back, casts a ray from each through a segment index and
 * credits the first trackline hit. The TraceIndex field and the angle scalars are the contract
 * between the two.
 */
#include "HuxTracklineLaps.h"

#include "HuxTracklinePolyData.h"
#include "HuxTracklineSegmentIndex.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

// The system's degree conversions use 3.14159 for pi.
constexpr double kToDegrees = 57.295827908797776;
constexpr double kToRadians = 0.017453277777777776;

// Slope z/s as an angle; a zero run is vertical, or flat when nothing moves.
double dipDegrees(double dz, double ds)
{
  if (ds == 0.0)
    return dz == 0.0 ? 0.0 : 90.0;
  return std::atan(dz / ds) * kToDegrees;
}

} // namespace

std::pair<vtkSmartPointer<vtkPolyData>, vtkSmartPointer<vtkPolyData>>
tracklineEndPoints(const HuxTracklineLine& line, const QList<HuxHorizon>& tracklines, int minSizeEndpointLine,
                   int endpointTangentLength)
{
  HuxTracklinePolyData vectors, ends;
  ends.addPointField(QStringLiteral("EndPointNumber"), VTK_FLOAT);
  ends.addPointField(QStringLiteral("TraceIndex"), VTK_INT);
  ends.addPointField(QStringLiteral("HorizonIndex"), VTK_INT);
  const double ex = line.ex(), ey = line.ey(), h = line.spacing();
  // Runs over both ends of the accepted tracklines, the first point before the last, and equals
  // the point id in the end point data.
  int e = 0;
  const auto addEnd = [&](double x, double y, double t, double angle, int trace, int horizon) {
    ends.addVertex(x, y, t, float(angle));
    ends.setPointField(QStringLiteral("EndPointNumber"), e);
    ends.setPointField(QStringLiteral("TraceIndex"), trace);
    ends.setPointField(QStringLiteral("HorizonIndex"), horizon);
    ++e;
  };
  for (int j = 0; j < tracklines.size(); ++j) {
    const HuxPointList& p = tracklines[j].points();
    const int n = p.size();
    // The second test protects p[0] when the minimum size is zero or less.
    if (n < minSizeEndpointLine || n < 1)
      continue;
    // A trackline shorter than the tangent offset takes its far end.
    const int b = std::clamp(endpointTangentLength, 0, n - 1);
    {
      const int k = line.clampTrace(p[0].crossline()), kb = line.clampTrace(p[b].crossline());
      const double u = line.mapDistance(k, kb);
      // Time change per map distance going outwards from the first point. Coinciding traces, as
      // for a one-point trackline, give 0 instead of a division by zero.
      const double slope = u > 0.0 ? (p[0].time() - p[b].time()) / u : 0.0;
      // The added 180 degrees turns the direction towards lower traces. Times 100 at the end and
      // 90 at a distance of 10 give slope 1 and angle 225.
      const double angle = std::atan(slope) * kToDegrees + 180.0;
      const double x = line.x[std::size_t(k)], y = line.y[std::size_t(k)], t = p[0].time();
      addEnd(x, y, t, angle, k, j);
      vectors.startLine(x, y, t, float(angle));
      vectors.appendPoint(x - 20 * ex, y - 20 * ey, t + slope * 20 * h, float(angle));
    }
    {
      const int k = line.clampTrace(p[n - 1].crossline()), kb = line.clampTrace(p[n - 1 - b].crossline());
      const double g = line.mapDistance(k, kb);
      // Here the slope is taken against the outward direction, so the vector below subtracts it.
      // Time 90 inside and 100 at the end, 10 apart, give -1, or -45 degrees, stored as 315.
      const double slope = g > 0.0 ? (p[n - 1 - b].time() - p[n - 1].time()) / g : 0.0;
      double angle = std::atan(slope) * kToDegrees;
      if (angle < 0.0)
        angle += 360.0;
      const double x = line.x[std::size_t(k)], y = line.y[std::size_t(k)], t = p[n - 1].time();
      addEnd(x, y, t, angle, k, j);
      vectors.startLine(x, y, t, float(angle));
      vectors.appendPoint(x + 20 * ex, y + 20 * ey, t - slope * 20 * h, float(angle));
    }
  }
  return {vectors.polyData(), ends.polyData()};
}

void tracklineLapAttribute(const HuxTracklineLine& line, const QList<HuxHorizon>& tracklines,
                           vtkPolyData* endPoints, std::vector<double>& values, int minSizeIntersectedLine,
                           double maxDist, int intersectionTangentLength, bool downToplap, const HuxShowDataSet& show)
{
  // Discards earlier sums, so the caller may reuse the vector.
  values.assign(std::size_t(tracklines.size()), 0.0);
  const HuxTracklineSegmentIndex index(tracklines, line.d, minSizeIntersectedLine);
  HuxTracklinePolyData hits;
  hits.addPointField(QStringLiteral("EndPointNumber"), VTK_FLOAT);
  hits.addPointField(QStringLiteral("Angle"), VTK_FLOAT);
  vtkDataArray* traces = endPoints ? endPoints->GetPointData()->GetArray("TraceIndex") : nullptr;
  vtkDataArray* angles = endPoints ? endPoints->GetPointData()->GetScalars() : nullptr;
  // Missing end points or arrays lead to no rays and all sums 0; show is still called, with an
  // empty data set.
  const vtkIdType count = traces && angles ? endPoints->GetNumberOfPoints() : 0;
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    endPoints->GetPoint(i, p);
    const double s0 = line.d[std::size_t(line.clampTrace(int(traces->GetTuple1(i))))], z0 = p[2];
    const double alpha = angles->GetTuple1(i) * kToRadians;
    HuxTracklineCrossing hit;
    // Time grows downwards while angles turn upwards, hence the minus on the sine: 225 degrees
    // runs to lower distance and later time. The hit must be fresh for each ray, because
    // firstCrossing keeps a distance already in it as its limit.
    if (!index.firstCrossing(s0, z0, s0 + std::cos(alpha) * maxDist, z0 - std::sin(alpha) * maxDist, hit))
      continue;
    const HuxPointList& o = tracklines[hit.trackline].points();
    const int no = o.size();
    const int u = std::clamp(int(hit.position), 0, no - 1);
    const double phi = hit.position - u;
    const int u1 = std::min(u + 1, no - 1);
    const int ku = line.clampTrace(o[u].crossline()), ku1 = line.clampTrace(o[u1].crossline());
    const double x = (1 - phi) * line.x[std::size_t(ku)] + phi * line.x[std::size_t(ku1)];
    const double y = (1 - phi) * line.y[std::size_t(ku)] + phi * line.y[std::size_t(ku1)];
    const int half = intersectionTangentLength / 2;
    // The tangent window around the hit is cut at the trackline's ends. With length 40 and u = 50
    // it runs from 30 to 71, so f is 41.
    const int lo = std::max(u - half, 0), hi = std::min(no - 1, u + half + 1);
    const int f = hi - lo;
    if (f <= 0)
      continue;
    const double dz = (o[hi].time() - o[lo].time()) / f;
    const double ds =
        (line.d[std::size_t(line.clampTrace(o[hi].crossline()))] - line.d[std::size_t(line.clampTrace(o[lo].crossline()))]) / f;
    const double rs = s0 - hit.s, rz = z0 - hit.z;
    const double lineDip = std::abs(dipDegrees(dz, ds));
    const double rayDip = std::abs(dipDegrees(rz, rs));
    // Onlap needs the hit trackline to be steeper than the ray, down-/top-lap the reverse; equal
    // dips count for neither. A line dip of 10 against a ray dip of 4 is onlap only.
    if (!downToplap && lineDip <= rayDip)
      continue;
    if (downToplap && lineDip >= rayDip)
      continue;
    const double norms = std::hypot(ds, dz) * std::hypot(rs, rz);
    if (norms <= 0.0)
      continue;
    // Rounding can push the cosine just past 1, where acos gives NaN; the clamp prevents that.
    const double angle = std::acos(std::clamp((rz * dz + rs * ds) / norms, -1.0, 1.0)) * kToDegrees;
    // Direction along either line does not matter: 170 degrees becomes 10.
    const double acute = std::min(angle, 180.0 - angle);
    hits.addVertex(x, y, hit.z, float(acute));
    hits.setPointField(QStringLiteral("EndPointNumber"), double(i));
    hits.setPointField(QStringLiteral("Angle"), acute);
    // The sum belongs to the trackline that was hit, not to the one casting the ray. The fourth
    // root flattens large angles: 16 degrees adds 2, 81 adds 3.
    values[std::size_t(hit.trackline)] += std::sqrt(std::sqrt(acute));
  }
  if (show)
    show(downToplap ? QStringLiteral("IntersectionPoints_DownToplap") : QStringLiteral("IntersectionPoints_Onlap"),
         hits.polyData());
}

} // namespace Kalvor
