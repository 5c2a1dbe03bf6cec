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
  QVector<QPointF> polygon;
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  stream >> polygon;
  if (stream.status() != QDataStream::Ok)
    return QVector<QPointF>();
  return polygon;
}

} // namespace Kalvor
