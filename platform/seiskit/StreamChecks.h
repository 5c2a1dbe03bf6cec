#pragma once
// Guards for reading counts out of stored bytes: a count is only trusted when
// the bytes it announces are really there.

#include <QDataStream>
#include <QIODevice>

#include <stdexcept>

namespace Kalvor {

inline void requireStreamOk(const QDataStream& stream, const char* what)
{
  if (stream.status() != QDataStream::Ok)
    throw std::runtime_error(std::string("Damaged record: ") + what + " ends early");
}

// Reads a qint32 count of items of at least minItemBytes each and checks it
// against the bytes left in the stream's device.
inline int readCount(QDataStream& stream, int minItemBytes, const char* what)
{
  qint32 count = 0;
  stream >> count;
  requireStreamOk(stream, what);
  if (count < 0)
    throw std::runtime_error(std::string("Damaged record: negative count in ") + what);
  const QIODevice* device = stream.device();
  if (device && !device->isSequential() && minItemBytes > 0 &&
      static_cast<qint64>(count) * minItemBytes > device->bytesAvailable())
    throw std::runtime_error(std::string("Damaged record: count exceeds data in ") + what);
  return count;
}

} // namespace Kalvor
