#include "HuxBrickTracking.h"

#include "DataStreamVersion.h"
#include "StreamChecks.h"
#include "kvVtkDataPainter.h"

namespace Kalvor {

namespace {
// Slice id plus the smallest slice: ids, tracking type, horizon count.
constexpr int MinEntryBytes = 4 + 4 * 4;
// Coordinate type of drawn horizons.
constexpr int HorizonCoordinateType = 3;
} // namespace

QByteArray HuxBrickTracking::toByteArray() const
{
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(qdatastream_version());
  stream << qint32(m_brickId) << qint32(m_trackingType) << qint32(m_slices.size());
  for (const auto& entry : m_slices)
    stream << qint32(entry.first) << *entry.second;
  return bytes;
}

void HuxBrickTracking::fromByteArray(const QByteArray& bytes)
{
  if (bytes.isEmpty()) {
    m_brickId = m_trackingType = 0;
    m_slices.clear();
    return;
  }
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  qint32 brickId = 0, trackingType = 0;
  stream >> brickId >> trackingType;
  requireStreamOk(stream, "brick tracking");
  const int count = readCount(stream, MinEntryBytes, "brick tracking slices");
  std::map<int, boost::shared_ptr<HuxSlice>> slices;
  for (int i = 0; i < count; ++i) {
    qint32 sliceId = 0;
    stream >> sliceId;
    requireStreamOk(stream, "brick tracking slice id");
    boost::shared_ptr<HuxSlice> slice(new HuxSlice(-1, -1));
    stream >> *slice;
    slices.emplace(sliceId, slice);
  }
  m_brickId = brickId;
  m_trackingType = trackingType;
  m_slices = std::move(slices);
}

vtkSmartPointer<vtkPolyData> HuxBrickTracking::displayData(const HuxSeismicObject& cube)
{
  boost::shared_ptr<kvVtkDataPainter> painter(new kvVtkDataPainter(HorizonCoordinateType));
  const HuxWorldPosition position = cube.worldPosition();
  for (auto& entry : m_slices) {
    entry.second->setDataPainter(painter);
    entry.second->createDisplayData(position);
  }
  return painter->getVtkPolyData(true);
}

vtkSmartPointer<vtkPolyData> HuxBrickTracking::sliceDisplayData(const HuxSeismicObject& cube, int sliceId)
{
  boost::shared_ptr<kvVtkDataPainter> painter(new kvVtkDataPainter(HorizonCoordinateType));
  const auto it = m_slices.find(sliceId);
  if (it != m_slices.end()) {
    it->second->setDataPainter(painter);
    it->second->createDisplayData(cube.worldPosition());
  }
  return painter->getVtkPolyData(true);
}

void HuxBrickTracking::horizons(QList<HuxHorizon>& out) const
{
  for (const auto& entry : m_slices)
    out += entry.second->horizons();
}

} // namespace Kalvor
