#pragma once
// One tracked horizon: the points of one extremum kind along one line, in
// line order (ascending inline, then crossline).

#include "HuxDataSet.h"
#include "HuxPoint.h"

#include <QList>

namespace Kalvor {

class HuxHorizon : public HuxDataSet {
public:
  // Kind of a horizon record.
  static constexpr int Kind = 2;

  explicit HuxHorizon(int snapMode = 1) : HuxDataSet(Kind), m_snapMode(snapMode) {}

  int snapMode() const { return m_snapMode; }
  void setSnapMode(int snapMode) { m_snapMode = snapMode; }

  HuxPointList& points() { return m_points; }
  const HuxPointList& points() const { return m_points; }
  int size() const { return m_points.size(); }
  void append(const HuxPoint& point) { m_points.append(point); }

  // The point at (inline, crossline); a point with time -1 when there is none.
  HuxPoint getPoint(int iline, int crossline) const;

  // Joins other into this horizon when both are of one snap mode and they
  // overlap along the line with the same times (within timeTolerance) at
  // every shared position, as horizons tracked on overlapping bricks do.
  // Returns false and leaves this horizon unchanged otherwise.
  bool merge(const HuxHorizon& other, double timeTolerance = 1e-3);

  // Snap mode of a point kind: 1 trough, 2 peak, 4 rising and 8 falling zero
  // crossing give 1, 2, 4 and 5; any other kind gives 0.
  static int convertSnapModes(int pointKind);

private:
  int m_snapMode;
  HuxPointList m_points;
};

QDataStream& operator<<(QDataStream& stream, const HuxHorizon& horizon);
// Throws std::runtime_error on a damaged stream.
QDataStream& operator>>(QDataStream& stream, HuxHorizon& horizon);

} // namespace Kalvor
