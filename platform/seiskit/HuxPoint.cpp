/*
 * Streams points in a fixed binary layout of StreamSize bytes. The two operators must keep the
 * same field order and widths; connections and name are not written, so a point read back has
 * none.
 */
#include "HuxPoint.h"

#include <cstring>

namespace Kalvor {

namespace {

// Floats travel as their IEEE bits so that the stream's floating-point
// precision setting cannot change the layout.
quint32 floatBits(float value)
{
  quint32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bitsFloat(quint32 bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

quint64 doubleBits(double value)
{
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double bitsDouble(quint64 bits)
{
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const HuxPoint& point)
{
  stream << qint32(point.iline()) << qint32(point.crossline()) << doubleBits(point.time())
         << floatBits(point.amplitude()) << qint32(point.type());
  return stream;
}

QDataStream& operator>>(QDataStream& stream, HuxPoint& point)
{
  qint32 iline = 0, crossline = 0, type = 0;
  quint64 time = 0;
  quint32 amplitude = 0;
  stream >> iline >> crossline >> time >> amplitude >> type;
  // A short or failed read leaves the caller's point as it was, since the fields go to locals
  // first and the point is replaced only here.
  if (stream.status() != QDataStream::Ok)
    return stream;
  point = HuxPoint(iline, crossline, bitsDouble(time), bitsFloat(amplitude), type);
  return stream;
}

} // namespace Kalvor
