/*
 * Walks a stored record's bytes once, passing over the name and snap mode, and fills a flat list
 * of points with their line bounds. Each length is checked against the bytes left before it is
 * used, and all these checks come before the first point is stored, so a record refused as damaged
 * leaves an empty list and bounds of -1. The bounds come from plain extremes where possible and
 * otherwise from a second pass in record order.
 */
#include "HuxSurfaceRecordPoints.h"

#include "HuxPoint.h"
#include "HuxRunningBounds.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Kalvor {

namespace {

// The layout HuxSurface writes: name (QString: byte count, UTF-16), snap
// mode, point count, then per point inline, crossline, time bits, amplitude
// bits, type; all big-endian.
class Reader {
public:
  Reader(const char* bytes, std::size_t size) : m_bytes(reinterpret_cast<const uchar*>(bytes)), m_size(size) {}

  // Subtracting keeps the test free of overflow for a huge n, and relies on the position never
  // passing the size. u32 and skip do not check for themselves, so callers ask here first.
  bool has(std::size_t n) const { return m_size - m_pos >= n; }
  std::size_t left() const { return m_size - m_pos; }
  quint32 u32()
  {
    const quint32 v = qFromBigEndian<quint32>(m_bytes + m_pos);
    m_pos += 4;
    return v;
  }
  void skip(std::size_t n) { m_pos += n; }
  const uchar* here() const { return m_bytes + m_pos; }

private:
  const uchar* m_bytes;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

[[noreturn]] void damaged(const std::string& what) { throw std::runtime_error("Damaged record: " + what); }

} // namespace

void readSurfaceRecordPoints(const char* bytes, std::size_t size, HuxSurfaceRecordPoints& out)
{
  out.points.clear();
  for (double& b : out.bounds)
    b = -1.0;
  if (size == 0)
    return;
  Reader in(bytes, size);
  // The name: a null string, or an even byte count that the bytes hold.
  if (!in.has(4))
    damaged("surface ends early");
  const quint32 nameBytes = in.u32();
  // A length of 0xffffffff marks a null string, with no characters after it. An odd length cannot
  // be UTF-16, whose units take two bytes.
  if (nameBytes != 0xffffffffu) {
    if ((nameBytes & 1u) || !in.has(nameBytes))
      damaged("surface ends early");
    in.skip(nameBytes);
  }
  if (!in.has(4))
    damaged("surface ends early");
  in.skip(4); // snap mode
  if (!in.has(4))
    damaged("surface points ends early");
  const qint32 count = static_cast<qint32>(in.u32());
  if (count < 0)
    damaged("negative count in surface points");
  // The product is formed in 64 bits so that a large count cannot wrap round to a small size, and
  // it is tested before reserve so that a damaged count does not ask for a huge block. Bytes left
  // over after the points are accepted.
  if (static_cast<std::uint64_t>(count) * HuxPoint::StreamSize > in.left())
    damaged("count exceeds data in surface points");
  out.points.reserve(static_cast<std::size_t>(count));
  const uchar* p = in.here();
  int minInline = 0, maxInline = 0, minCrossline = 0, maxCrossline = 0;
  bool minusOne = false;
  for (qint32 k = 0; k < count; ++k, p += HuxPoint::StreamSize) {
    HuxRecordPoint point;
    point.iline = qFromBigEndian<qint32>(p);
    point.crossline = qFromBigEndian<qint32>(p + 4);
    // Time and amplitude are swapped to native byte order as integers and only then copied bit for
    // bit into the floating-point fields. The type that follows at offset 20 is not read.
    const quint64 timeBits = qFromBigEndian<quint64>(p + 8);
    const quint32 amplitudeBits = qFromBigEndian<quint32>(p + 16);
    std::memcpy(&point.time, &timeBits, sizeof point.time);
    std::memcpy(&point.amplitude, &amplitudeBits, sizeof point.amplitude);
    out.points.push_back(point);
    if (k == 0) {
      minInline = maxInline = point.iline;
      minCrossline = maxCrossline = point.crossline;
    }
    minInline = std::min(minInline, point.iline);
    maxInline = std::max(maxInline, point.iline);
    minCrossline = std::min(minCrossline, point.crossline);
    maxCrossline = std::max(maxCrossline, point.crossline);
    minusOne = minusOne || point.iline == -1 || point.crossline == -1;
  }
  if (count == 0)
    return;
  if (!minusOne) {
    // No line is -1: HuxSurface's "not yet set" marker never reappears and
    // its bounds are the plain extremes.
    out.bounds[0] = minInline;
    out.bounds[1] = maxInline;
    out.bounds[2] = minCrossline;
    out.bounds[3] = maxCrossline;
    return;
  }
  // A real line -1 looks just like the marker, so the result can depend on the order of the
  // points. They are replayed in record order, starting from the -1 bounds set at the top.
  for (const HuxRecordPoint& point : out.points) {
    widenMin(out.bounds[0], point.iline);
    widenMax(out.bounds[1], point.iline);
    widenMin(out.bounds[2], point.crossline);
    widenMax(out.bounds[3], point.crossline);
  }
}

} // namespace Kalvor
