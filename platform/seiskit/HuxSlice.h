#pragma once
// The horizons tracked on one slice of a seismic object: an inline, a
// crossline, a diagonal (two ids: its start inline and crossline) or a 2D line.

#include "HuxDataSet.h"
#include "HuxHorizon.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace Kalvor {

// Where a point stands in the world, (x, y); time becomes the third axis.
using HuxWorldPosition = std::function<void(const HuxPoint& point, double& x, double& y)>;

class HuxSlice : public HuxDataSet {
public:
  static constexpr int Kind = 1;

  explicit HuxSlice(int id = -1, int secondId = -1) : HuxDataSet(Kind), m_id(id), m_secondId(secondId) {}

  int id() const { return m_id; }
  int secondId() const { return m_secondId; }
  void setIds(int id, int secondId)
  {
    m_id = id;
    m_secondId = secondId;
  }

  // 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal, 5 2D line.
  int trackingType() const { return m_trackingType; }
  void setTrackingType(int type) { m_trackingType = type; }

  QList<HuxHorizon>& horizons() { return m_horizons; }
  const QList<HuxHorizon>& horizons() const { return m_horizons; }
  int size() const { return m_horizons.size(); }
  void clear() { m_horizons.clear(); }

  // The bytes of the stream operators; writeBytes puts them into a buffer
  // the caller may keep for the next slice.
  QByteArray toByteArray() const;
  void writeBytes(QByteArray& bytes) const;
  // Reads what toByteArray wrote; empty bytes give an empty slice with ids -1.
  // Throws std::runtime_error on damaged bytes and leaves the slice unchanged.
  void fromByteArray(const QByteArray& bytes);

  // Draws every horizon as one polyline, point by point, into the slice's
  // painter; a new painter is made when the slice has none.
  void createDisplayData(const HuxWorldPosition& position);
  // The stored bytes of the display data createDisplayData would make,
  // written without building it; false (bytes undefined) where this form
  // does not apply: a slice with a painter already, or without points.
  bool writeDisplayBytes(const HuxWorldPosition& position, QByteArray& bytes) const;

private:
  int m_id;
  int m_secondId;
  int m_trackingType = 0;
  QList<HuxHorizon> m_horizons;
};

QDataStream& operator<<(QDataStream& stream, const HuxSlice& slice);
// Throws std::runtime_error on a damaged stream.
QDataStream& operator>>(QDataStream& stream, HuxSlice& slice);

} // namespace Kalvor
