#pragma once
// The tracked points of a tracking dataset (horizon ends, mostly), in
// insertion order, with their grouping by trace and time and their display
// data as vertices in world coordinates.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDataSet.h"
#include "HuxPoint.h"

#include <QList>
#include <QMap>

namespace Kalvor {

class HuxSlice;

// trace (crossline number) -> time -> point
using HuxTraceMap = QMap<int, QMap<double, HuxPoint>>;

class HuxPointSet : public HuxDataSet {
public:
  static constexpr int Kind = 5;
  HuxPointSet() : HuxDataSet(Kind) {}
  explicit HuxPointSet(const HuxSlice* slice);

  void clear() { m_points.clear(); }
  void append(const HuxPoint& point) { m_points.append(point); }
  void appendPoints(const QList<HuxPoint>& points) { m_points.append(points); }
  // The points of every horizon of the slice, horizon by horizon.
  void addSlice(const HuxSlice* slice);
  const QList<HuxPoint>& points() const { return m_points; }

  // A later point of the same trace and time replaces the earlier one.
  void groupByTraceAndTime(HuxTraceMap& map) const;
  // Appends the points as vertices to the set's painter (made when missing);
  // a line or a cube places them, other objects add nothing.
  void createDisplayData(const DBaseRef<DBaseObject>& seismic);

private:
  QList<HuxPoint> m_points;
};

// World coordinates of points on a line or a cube: one array element per
// point, computed in a parallel loop. False for other objects.
bool worldCoordinates(const DBaseRef<DBaseObject>& seismic, const QList<HuxPoint>& points, std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& z);

} // namespace Kalvor
