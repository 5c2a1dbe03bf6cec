#include "HuxPolygonBlob.h"

#include "DataStreamVersion.h"

#include <QDataStream>

namespace Kalvor {

QByteArray polygonToBytes(const QVector<QPointF>& polygon)
{
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(qdatastream_version());
  stream << polygon;
  return bytes;
}

QVector<QPointF> polygonFromBytes(const QByteArray& bytes)
{
  // Qt's own reader sizes the vector by the stored count before reading, so a
  // damaged count would ask for gigabytes: the count is checked against the
  // bytes that follow it first.
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  quint32 count = 0;
  stream >> count;
  constexpr qint64 PointBytes = 2 * sizeof(double);
  if (stream.status() != QDataStream::Ok || qint64(count) * PointBytes > bytes.size() - qint64(sizeof(quint32)))
    return QVector<QPointF>();
  QVector<QPointF> polygon;
  polygon.reserve(int(count));
  for (quint32 i = 0; i < count; ++i) {
    QPointF p;
    stream >> p;
    polygon.append(p);
  }
  if (stream.status() != QDataStream::Ok)
    return QVector<QPointF>();
  return polygon;
}

} // namespace Kalvor
