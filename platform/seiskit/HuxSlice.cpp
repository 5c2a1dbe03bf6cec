/*
 * Stores a slice of horizons as bytes, reads it back, and prepares it for display. writeBytes and
 * the stream operators share one layout, and fromByteArray reads through the operator, so a change
 * to one must be made in the others. For display there are two routes: writeDisplayBytes writes a
 * VTK file image directly, while createDisplayData fills a painter. Once a painter exists, the
 * direct route declines.
 */
#include "HuxSlice.h"

#include "StreamChecks.h"

#include "DataStreamVersion.h"
#include "kvVtkDataPainter.h"

#include <QtEndian>

#include <vtkCellType.h>

#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>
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
  // The fixed head is two ids, the tracking type and the horizon count, 4 bytes each. A horizon
  // adds 12 bytes besides its name and points. The loop below writes 4 + 4 + 8 + 4 + 4 = 24 bytes
  // per point, which HuxPoint::StreamSize has to equal, because out advances without a bounds
  // check.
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
  // The casts to unsigned keep the bit pattern, so an id of -1 is stored as FF FF FF FF and reads
  // back as -1 through a qint32.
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
  // An empty array is accepted as a slice without ids or horizons, not treated as a read error.
  if (bytes.isEmpty()) {
    setIds(-1, -1);
    clear();
    return;
  }
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  // Reading goes into a local slice first, so an exception while reading leaves this one as it
  // was.
  HuxSlice read;
  stream >> read;
  setIds(read.id(), read.secondId());
  setTrackingType(read.trackingType());
  m_horizons = std::move(read.m_horizons);
}

namespace {

class BigEndianWriter {
public:
  explicit BigEndianWriter(QByteArray& bytes) : m_bytes(bytes) { m_bytes.clear(); }
  void text(const char* t) { m_bytes.append(t); }
  void text(const QByteArray& t) { m_bytes.append(t); }
  // Room for count values of size bytes each, written by the caller.
  uchar* block(qint64 count, int size)
  {
    // The returned pointer holds only until the next text or block call, since growing the array
    // may move its data. Fill each block before appending more.
    const int at = m_bytes.size();
    m_bytes.resize(int(at + count * size));
    return reinterpret_cast<uchar*>(m_bytes.data()) + at;
  }

private:
  QByteArray& m_bytes;
};

// Writes the bits of a 4- or 8-byte value, high byte first, and returns the position after it so
// that calls can be chained. The float 1.0f becomes 3F 80 00 00.
template <class T>
uchar* putBigEndian(uchar* out, T value)
{
  typename std::conditional<sizeof(T) == 8, quint64, quint32>::type bits;
  static_assert(sizeof bits == sizeof value, "4 or 8 bytes");
  std::memcpy(&bits, &value, sizeof bits);
  qToBigEndian(bits, out);
  return out + sizeof bits;
}

// One cell array (offsets, then connectivity) of cells of consecutive point ids.
void writeCells(BigEndianWriter& w, const char* name, const std::vector<qint64>& sizes, const std::vector<qint64>& firsts)
{
  if (sizes.empty())
    return;
  qint64 connectivity = 0;
  for (qint64 n : sizes)
    connectivity += n;
  // The first number is the count of offsets, one more than the cells, because the offsets start
  // with 0 and end with the connectivity length. Sizes 3 and 2 with first points 0 and 4 give the
  // header numbers 3 and 5, offsets 0, 3, 5 and connectivity 0, 1, 2, 4, 5.
  w.text(QByteArray(name) + ' ' + QByteArray::number(qint64(sizes.size()) + 1) + ' ' +
         QByteArray::number(connectivity) + "\nOFFSETS vtktypeint64\n");
  uchar* out = w.block(qint64(sizes.size()) + 1, 8);
  qint64 offset = 0;
  out = putBigEndian(out, offset);
  for (qint64 n : sizes)
    out = putBigEndian(out, offset += n);
  w.text("\nCONNECTIVITY vtktypeint64\n");
  out = w.block(connectivity, 8);
  for (size_t c = 0; c < sizes.size(); ++c)
    for (qint64 k = 0; k < sizes[c]; ++k)
      out = putBigEndian(out, firsts[c] + k);
  w.text("\n");
}

} // namespace

bool HuxSlice::writeDisplayBytes(const HuxWorldPosition& position, QByteArray& bytes) const
{
  // The legacy binary form the VTK writer gives a painter's poly data: field
  // data, points, vertices (one-point horizons), lines, point scalars.
  qint64 points = 0;
  std::vector<qint64> vertexSizes, vertexFirsts, lineSizes, lineFirsts;
  // Point ids number the points of all horizons in sequence, so the loops below must visit the
  // horizons in this same order. Horizons of 3, 1 and 2 points give lines starting at 0 and 4 and
  // a vertex at 3. An empty horizon makes no cell and uses no id.
  for (const HuxHorizon& h : m_horizons) {
    if (h.size() == 1) {
      vertexSizes.push_back(1);
      vertexFirsts.push_back(points);
    } else if (h.size() >= 2) {
      lineSizes.push_back(h.size());
      lineFirsts.push_back(points);
    }
    points += h.size();
  }
  // This test comes before the writer is created, because the writer clears the array; on false
  // the caller's bytes are untouched.
  if (dataPainter() || points == 0)
    return false;
  BigEndianWriter w(bytes);
  w.text("# vtk DataFile Version 5.1\nvtk output\nBINARY\nDATASET POLYDATA\nFIELD FieldData 1\nCoordinateType 1 1 int\n");
  putBigEndian(w.block(1, 4), qint32(HorizonCoordinateType));
  w.text("\nPOINTS " + QByteArray::number(points) + " double\n");
  uchar* out = w.block(points * 3, 8);
  for (const HuxHorizon& h : m_horizons)
    for (const HuxPoint& p : h.points()) {
      double x = 0.0, y = 0.0;
      position(p, x, y);
      out = putBigEndian(out, x);
      out = putBigEndian(out, y);
      out = putBigEndian(out, p.time());
    }
  w.text("\n");
  writeCells(w, "VERTICES", vertexSizes, vertexFirsts);
  writeCells(w, "LINES", lineSizes, lineFirsts);
  w.text("POINT_DATA " + QByteArray::number(points) + "\nSCALARS Scalars float\nLOOKUP_TABLE default\n");
  // One float per point, in the order of the coordinates above, since the scalars are matched to
  // points by position alone.
  out = w.block(points, 4);
  for (const HuxHorizon& h : m_horizons)
    for (const HuxPoint& p : h.points())
      out = putBigEndian(out, static_cast<float>(double(p.amplitude())));
  w.text("\n");
  return true;
}

void HuxSlice::createDisplayData(const HuxWorldPosition& position)
{
  // A painter that is already set is kept, and the points below are added to it.
  if (!dataPainter())
    setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(HorizonCoordinateType)));
  kvVtkDataPainter& painter = *dataPainter();
  for (const HuxHorizon& horizon : m_horizons) {
    for (const HuxPoint& point : horizon.points()) {
      double x = 0.0, y = 0.0;
      position(point, x, y);
      painter.appendPoint(x, y, point.time(), point.amplitude(), VTK_POLY_LINE);
    }
    // Closing the cell after each horizon keeps its last point from being joined to the first
    // point of the next.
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
  // The slice is changed only after all horizons have been read, so an exception before this
  // leaves the caller's slice intact.
  slice.setIds(id, secondId);
  slice.setTrackingType(type);
  slice.horizons() = std::move(horizons);
  return stream;
}

} // namespace Kalvor
