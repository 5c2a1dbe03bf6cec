#include "HuxSlice.h"

#include "StreamChecks.h"

#include "DataStreamVersion.h"
#include "kvVtkDataPainter.h"

#include <vtkCellType.h>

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
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(qdatastream_version());
  stream << *this;
  return bytes;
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
