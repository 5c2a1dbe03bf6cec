#pragma once
// One picked point of a horizon or surface: line position, time, amplitude.
// Points compare equal when they stand at the same inline and crossline.

#include <QDataStream>
#include <QString>
#include <QVector>

namespace Kalvor {

class HuxPoint {
public:
  enum Type { Interior = 0, First = 1, Last = 2 };

  HuxPoint() = default;
  HuxPoint(int iline, int crossline, double time = 0.0, float amplitude = 0.0f, int type = Interior)
      : m_iline(iline), m_crossline(crossline), m_time(time), m_amplitude(amplitude), m_type(type)
  {
  }

  int iline() const { return m_iline; }
  int crossline() const { return m_crossline; }
  double time() const { return m_time; }
  float amplitude() const { return m_amplitude; }
  int type() const { return m_type; }
  int connections() const { return m_connections; }

  void setIline(int iline) { m_iline = iline; }
  void setCrossline(int crossline) { m_crossline = crossline; }
  void setTime(double time) { m_time = time; }
  void setAmplitude(float amplitude) { m_amplitude = amplitude; }
  void setType(int type) { m_type = type; }
  void incrConnections() { ++m_connections; }
  // A free mark that grouping tools use for membership (not streamed).
  const QString& name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }

  bool operator==(const HuxPoint& other) const
  {
    return m_iline == other.m_iline && m_crossline == other.m_crossline;
  }
  bool operator!=(const HuxPoint& other) const { return !(*this == other); }
  // Top to bottom, then along the line: the order of a fault's line.
  bool operator<(const HuxPoint& other) const
  {
    if (m_time != other.m_time)
      return m_time < other.m_time;
    if (m_crossline != other.m_crossline)
      return m_crossline < other.m_crossline;
    return m_iline < other.m_iline;
  }

  // Bytes of one point in a stream: inline, crossline (qint32), time (double),
  // amplitude (float), type (qint32).
  static constexpr int StreamSize = 4 + 4 + 8 + 4 + 4;

private:
  int m_iline = 0;
  int m_crossline = 0;
  double m_time = 0.0;
  float m_amplitude = 0.0f;
  int m_type = Interior;
  int m_connections = 0;
  QString m_name;
};

// Points lie in one block: horizons hold many and are built point by point.
using HuxPointList = QVector<HuxPoint>;

QDataStream& operator<<(QDataStream& stream, const HuxPoint& point);
QDataStream& operator>>(QDataStream& stream, HuxPoint& point);

} // namespace Kalvor

Q_DECLARE_TYPEINFO(Kalvor::HuxPoint, Q_MOVABLE_TYPE);
