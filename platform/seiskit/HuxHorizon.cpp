/*
 * Looks up points of a horizon by position, joins overlapping horizons and streams them. Lookup
 * and joining both rest on one order, inline first and then crossline; merging rebuilds the point
 * list in that order. Merging and reading build their new points aside and store them at the end,
 * so a refused merge or a damaged stream leaves the horizon's points as they were.
 */
#include "HuxHorizon.h"

#include "StreamChecks.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Kalvor {

namespace {

using Position = std::pair<int, int>;

Position positionOf(const HuxPoint& p) { return {p.iline(), p.crossline()}; }

bool lineOrder(const HuxPoint& a, const HuxPoint& b) { return positionOf(a) < positionOf(b); }

} // namespace

HuxPoint HuxHorizon::getPoint(int iline, int crossline) const
{
  const HuxPoint probe(iline, crossline);
  // Points are kept in line order, but a horizon built by hand may not be.
  const auto it = std::lower_bound(m_points.begin(), m_points.end(), probe, lineOrder);
  if (it != m_points.end() && *it == probe)
    return *it;
  // The binary search can miss in an unsorted list, so a miss is confirmed by a full scan. Asking
  // for an absent position therefore costs a pass over all points.
  for (const HuxPoint& p : m_points)
    if (p == probe)
      return p;
  return HuxPoint(iline, crossline, -1.0);
}

bool HuxHorizon::merge(const HuxHorizon& other, double timeTolerance)
{
  if (other.m_snapMode != m_snapMode || other.m_points.isEmpty() || m_points.isEmpty())
    return false;
  // The map sorts by position and holds one point for each, which gives the joined horizon its
  // line order.
  std::map<Position, HuxPoint> joined;
  for (const HuxPoint& p : m_points)
    joined.emplace(positionOf(p), p);
  int shared = 0;
  for (const HuxPoint& p : other.m_points) {
    const auto it = joined.find(positionOf(p));
    if (it == joined.end())
      continue;
    // One disagreement refuses the whole merge: with the default tolerance, 1200.0 and 1200.0005
    // agree, 1200.0 and 1200.01 do not.
    if (std::abs(it->second.time() - p.time()) > timeTolerance)
      return false;
    ++shared;
  }
  // Horizons that merely lie next to each other are not joined; at least one common position has
  // to confirm the match.
  if (shared == 0)
    return false;
  // emplace leaves existing entries alone, so at shared positions this horizon's own point stays.
  for (const HuxPoint& p : other.m_points)
    joined.emplace(positionOf(p), p);
  HuxPointList points;
  points.reserve(static_cast<int>(joined.size()));
  for (const auto& entry : joined)
    points.append(entry.second);
  // End markers belong to the ends of the joined horizon only.
  for (HuxPoint& p : points)
    if (p.type() != HuxPoint::Interior)
      p.setType(HuxPoint::Interior);
  points.first().setType(HuxPoint::First);
  points.last().setType(HuxPoint::Last);
  m_points = std::move(points);
  return true;
}

int HuxHorizon::convertSnapModes(int pointKind)
{
  switch (pointKind) {
  case 1: return 1;
  case 2: return 2;
  case 4: return 4;
  case 8: return 5;
  default: return 0;
  }
}

QDataStream& operator<<(QDataStream& stream, const HuxHorizon& horizon)
{
  // The reader takes the fields in this same order; the count must come before the points.
  stream << qint32(horizon.snapMode()) << QByteArray::fromStdString(horizon.name())
         << qint32(horizon.size());
  for (const HuxPoint& p : horizon.points())
    stream << p;
  return stream;
}

QDataStream& operator>>(QDataStream& stream, HuxHorizon& horizon)
{
  qint32 snapMode = 0;
  QByteArray name;
  stream >> snapMode >> name;
  requireStreamOk(stream, "horizon");
  const int count = readCount(stream, HuxPoint::StreamSize, "horizon points");
  HuxPointList points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    HuxPoint p;
    stream >> p;
    // Checked after each point so that a truncated stream stops here instead of filling the list
    // with default points.
    requireStreamOk(stream, "horizon point");
    points.append(p);
  }
  horizon.setSnapMode(snapMode);
  horizon.setName(name.toStdString());
  horizon.points() = std::move(points);
  return stream;
}

} // namespace Kalvor
