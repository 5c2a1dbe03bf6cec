#include "HuxSlice.h"

#include "StreamChecks.h"

#include "DataStreamVersion.h"
#include "kvVtkDataPainter.h"

#include <QtEndian>

#include <vtkCellType.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {
// Smallest stored horizon: snap mode, empty name, point count.
constexpr int MinHorizonBytes = 4 + 4 + 4;
// Coordinate type of drawn horizons.
constexpr int HorizonCoordinateType = 3;
} // namespace

QByteArray HuxSlice::toByteArray() const
{
  QByteArray bytes;
  writeBytes(bytes);
  return bytes;
}

// The layout of the stream operators, written field by field into one block
// of the exact size: big-endian integers, floats as their bits.
void HuxSlice::writeBytes(QByteArray& bytes) const
{
  qint64 size = 4 * 4;
  for (const HuxHorizon& h : m_horizons)
    size += 4 + 4 + qint64(h.name().size()) + 4 + qint64(h.size()) * HuxPoint::StreamSize;
  if (size > qint64(std::numeric_limits<int>::max()))
    throw std::runtime_error("A slice is too large to be stored.");
  bytes.resize(int(size));
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  const auto put32 = [&out](quint32 v) {
    qToBigEndian(v, out);
    out += 4;
  };
  put32(quint32(m_id));
  put32(quint32(m_secondId));
  put32(quint32(m_trackingType));
  put32(quint32(m_horizons.size()));
  for (const HuxHorizon& h : m_horizons) {
    put32(quint32(h.snapMode()));
    const std::string& name = h.name();
    put32(quint32(name.size()));
    std::memcpy(out, name.data(), name.size());
    out += name.size();
    put32(quint32(h.size()));
    for (const HuxPoint& p : h.points()) {
      put32(quint32(p.iline()));
      put32(quint32(p.crossline()));
      const double time = p.time();
      quint64 timeBits;
      std::memcpy(&timeBits, &time, sizeof timeBits);
      qToBigEndian(timeBits, out);
      out += 8;
      const float amplitude = p.amplitude();
      quint32 amplitudeBits;
      std::memcpy(&amplitudeBits, &amplitude, sizeof amplitudeBits);
      put32(amplitudeBits);
      put32(quint32(p.type()));
    }
  }
}

void HuxSlice::fromByteArray(const QByteArray& bytes)
{
  if (bytes.isEmpty()) {
    setIds(-1, -1);
    clear();
    return;
  }
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  HuxSlice read;
  stream >> read;
  setIds(read.id(), read.secondId());
  setTrackingType(read.trackingType());
  m_horizons = std::move(read.m_horizons);
}

void HuxSlice::createDisplayData(const HuxWorldPosition& position)
{
  if (!dataPainter())
    setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(HorizonCoordinateType)));
  kvVtkDataPainter& painter = *dataPainter();
  for (const HuxHorizon& horizon : m_horizons) {
    for (const HuxPoint& point : horizon.points()) {
      double x = 0.0, y = 0.0;
      position(point, x, y);
      painter.appendPoint(x, y, point.time(), point.amplitude(), VTK_POLY_LINE);
    }
    painter.endCell(-1);
  }
}

QDataStream& operator<<(QDataStream& stream, const HuxSlice& slice)
{
  stream << qint32(slice.id()) << qint32(slice.secondId()) << qint32(slice.trackingType())
         << qint32(slice.size());
  for (const HuxHorizon& horizon : slice.horizons())
    stream << horizon;
  return stream;
}

QDataStream& operator>>(QDataStream& stream, HuxSlice& slice)
{
  qint32 id = 0, secondId = 0, type = 0;
  stream >> id >> secondId >> type;
  requireStreamOk(stream, "slice");
  const int count = readCount(stream, MinHorizonBytes, "slice horizons");
  QList<HuxHorizon> horizons;
  horizons.reserve(count);
  for (int i = 0; i < count; ++i) {
    HuxHorizon horizon;
    stream >> horizon;
    horizons.append(std::move(horizon));
  }
  slice.setIds(id, secondId);
  slice.setTrackingType(type);
  slice.horizons() = std::move(horizons);
  return stream;
}

} // namespace Kalvor
