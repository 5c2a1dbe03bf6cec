#pragma once
// One fault of a 2D line: horizon ends on neighbouring traces correlated by
// time, grown from a start point, drawn as a fitted line.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDataSet.h"
#include "HuxPointSet.h"

namespace Kalvor {

class HuxFault : public HuxDataSet {
public:
  enum FittingMethod { Linear = 0, Curve = 1 };

  HuxFault() = default;
  // A copy has no name and a default start point.
  HuxFault(const HuxFault& other);
  HuxFault& operator=(const HuxFault& other);

  // Marks the map's point as this fault's and makes it the start point.
  void start(HuxPoint& point);
  // Collects every point of the traces within the horizontal span whose time
  // lies strictly inside the vertical span of a point already collected.
  // Throws std::invalid_argument for a negative span.
  void track(HuxTraceMap& map);
  // One line cell in the painter; only a line places it. Throws
  // std::logic_error when a curve fit has no unique solution.
  void createDisplayData(const DBaseRef<DBaseObject>& line);

  // The factor on the times before a curve fit: the coordinate over the
  // time when the coordinate is the larger, else the time over the
  // coordinate, truncated (1 when they are equal).
  static int curveScale(double coordinate0, double z0);

  const QList<HuxPoint>& points() const { return m_points; }
  const HuxPoint& startPoint() const { return m_start; }
  double maxVerticalSpan = 0.0;
  double maxHorizontalSpan = 0.0;
  bool fitting = true;
  int fittingMethod = Linear;

private:
  QList<HuxPoint> m_points;
  HuxPoint m_start;
};

} // namespace Kalvor
