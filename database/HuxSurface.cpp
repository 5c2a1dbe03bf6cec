/*
 * Holds a surface's points in a list, together with a hash index that maps a position to the place
 * of its first point in that list. Searches by position go through findPoint and the index instead
 * of walking the list. Whatever changes the list must bring the index up to date before the next
 * search: an append adds one entry, while a removal, a move or a replaced list rebuilds it.
 * Streaming writes the points without the index, which setPoints rebuilds on reading.
 */
#include "HuxSurface.h"

#include "DataStreamVersion.h"
#include "HuxRunningBounds.h"
#include "HuxUtf8.h"
#include "StreamChecks.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

// One key per position; an odd multiplier keeps the keys distinct and spreads
// the positions of a grid over the top bits, which pick the index's slot.
quint64 positionKey(int iline, int crossline)
{
  // The casts to 32 bits keep a negative crossline out of the inline's half: -1 fills the low 32
  // bits and no more, where a sign-extended value would overwrite the upper ones.
  return ((quint64(quint32(iline)) << 32) | quint32(crossline)) * 0x9E3779B97F4A7C15ull;
}

quint64 positionKey(const HuxPoint& p) { return positionKey(p.iline(), p.crossline()); }

} // namespace

HuxSurface::HuxSurface() : HuxDataSet(Kind) {}

HuxSurface::HuxSurface(const HuxSurface& other) = default;

HuxSurface& HuxSurface::operator=(const HuxSurface& other)
{
  setKind(Kind);
  if (this == &other)
    return *this;
  setName(other.name());
  deltaInline = other.deltaInline;
  deltaCrossline = other.deltaCrossline;
  snapMode = other.snapMode;
  m_points = other.m_points;
  // The index holds places in the list, so it can be copied along with an identical list and needs
  // no rebuild.
  m_firstIndex = other.m_firstIndex;
  return *this;
}

void HuxSurface::setPoint(int index, const HuxPoint& point)
{
  if (index < 0 || index >= m_points.size())
    return;
  // Compared before the assignment, while the old point is still there.
  const bool moved = !(m_points[index] == point);
  m_points[index] = point;
  if (moved)
    rebuildIndex();
}

int HuxSurface::findPoint(int iline, int crossline, bool /*fromStart*/) const
{
  return m_firstIndex.value(positionKey(iline, crossline));
}

int HuxSurface::addPoint(const HuxPoint& p)
{
  const int found = findPoint(p.iline(), p.crossline(), false);
  if (found >= 0)
    return found;
  appendPoint(p);
  return m_points.size() - 1;
}

// The returned index is where the point was found, not where it is now. With five points and a
// match at 1, mode 1 shifts points 2 to 4 down to 1 to 3, puts p at 4 and returns 1.
int HuxSurface::updatePoint(const HuxPoint& p, int mode)
{
  const int found = findPoint(p.iline(), p.crossline(), true);
  if (found < 0) {
    appendPoint(p);
    return m_points.size() - 1;
  }
  if (mode == 1 || mode == 2) {
    removePoint(found);
    if (mode == 1)
      appendPoint(p);
  }
  return found;
}

void HuxSurface::appendPoint(const HuxPoint& p)
{
  m_points.append(p);
  indexAppended();
}

void HuxSurface::removePoint(int index)
{
  if (index < 0 || index >= m_points.size())
    return;
  m_points.removeAt(index);
  // Points after the removed one move down by one, so their stored places are stale. The index
  // also has no way to delete a single entry, so each removal costs a pass over the list.
  rebuildIndex();
}

void HuxSurface::setPoints(HuxPointList points)
{
  m_points = std::move(points);
  rebuildIndex();
}

int HuxSurface::indexOf(const HuxPoint& p) const { return findPoint(p.iline(), p.crossline(), true); }

int HuxSurface::indexAtWorld(double x, double y, const HuxSeismicObject& cube, bool fullSearch) const
{
  const HuxCubeGeometry& g = cube.cubeGeometry();
  return findPoint(g.inL(x, y), g.crL(x, y), fullSearch);
}

int HuxSurface::bounds(double out[8]) const
{
  for (int i = 0; i < 8; ++i)
    out[i] = -1.0;
  for (const HuxPoint& p : m_points) {
    const double values[4] = {double(p.iline()), double(p.crossline()), p.time(), double(p.amplitude())};
    // Value v fills a pair of slots: time, with v = 2, goes to out[4] as minimum and out[5] as
    // maximum.
    for (int v = 0; v < 4; ++v) {
      widenMin(out[2 * v], values[v]);
      widenMax(out[2 * v + 1], values[v]);
    }
  }
  return m_points.size();
}

// A point counts as border when its line equals a limit, or its time is at or beyond one. The
// result is the surface's point count; out.size() gives the number of border points.
int HuxSurface::borderPoints(std::vector<HuxPoint>& out, const int inlineLimits[2], const int crosslineLimits[2],
                             const double timeLimits[2]) const
{
  out.clear();
  for (const HuxPoint& p : m_points) {
    const bool onInline = p.iline() == inlineLimits[0] || p.iline() == inlineLimits[1];
    const bool onCrossline = p.crossline() == crosslineLimits[0] || p.crossline() == crosslineLimits[1];
    const bool onTime = p.time() <= timeLimits[0] || p.time() >= timeLimits[1];
    if (onInline || onCrossline || onTime)
      out.push_back(p);
  }
  return m_points.size();
}

QMap<int, HuxPoint> HuxSurface::pointsByLine(bool byInline) const
{
  // Multi-insertion puts the newest entry of a key first.
  QMultiMap<int, HuxPoint> byLine;
  for (const HuxPoint& p : m_points)
    byLine.insert(byInline ? p.iline() : p.crossline(), p);
  // Slicing to QMap keeps several points under one line, so readers need values(line) or iteration
  // to see them all.
  return byLine;
}

double HuxSurface::neighbourAverageTime(const HuxPoint& p) const
{
  // A lattice without spacing has no neighbours (and would never end).
  if (deltaInline == 0 || deltaCrossline == 0)
    return 0.0;
  // The position index answers each of the eight positions at once; a
  // position outside the surface's bounds simply holds no point.
  double sum = 0.0;
  int count = 0;
  // For a point at (100, 200) with spacings 2 and 4, this visits inlines 98, 100, 102 and
  // crosslines 196, 200, 204, nine positions less the centre.
  for (int il = p.iline() - deltaInline; il <= p.iline() + deltaInline; il += deltaInline)
    for (int xl = p.crossline() - deltaCrossline; xl <= p.crossline() + deltaCrossline; xl += deltaCrossline) {
      if (il == p.iline() && xl == p.crossline())
        continue;
      const int found = findPoint(il, xl, true);
      if (found >= 0) {
        sum += m_points[found].time();
        ++count;
      }
    }
  // Neighbours at 1000 and 1010 give 1005. A result of 0.0 also stands for no neighbours at all.
  return count > 0 ? sum / count : 0.0;
}

QByteArray HuxSurface::toByteArray() const
{
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(qdatastream_version());
  stream << *this;
  return bytes;
}

void HuxSurface::fromByteArray(QByteArray bytes)
{
  if (bytes.isEmpty())
    return;
  QDataStream stream(bytes);
  stream.setVersion(qdatastream_version());
  stream >> *this;
}

void HuxSurface::rebuildIndex()
{
  // Sized for all the points at once, so the inserts below never have to grow the block.
  m_firstIndex.clear(m_points.size());
  // Backwards, so that the first of several points at one position wins.
  for (int i = m_points.size() - 1; i >= 0; --i)
    m_firstIndex.insert(positionKey(m_points[i]), i, true);
}

void HuxSurface::indexAppended()
{
  const int last = m_points.size() - 1;
  // Without replace, an earlier point at the same position keeps its entry, so the first one still
  // wins. The point must already be in the list.
  m_firstIndex.insert(positionKey(m_points[last]), last, false);
}

// At least 16 slots and twice n, a power of two; the keys are spread by their
// multiplier, so that their top bits pick the slot.
std::size_t HuxSurface::PositionIndex::slotsFor(int n)
{
  // Up to 8 points give 16 slots; 9 points need 18 and so give 32.
  std::size_t size = 16;
  while (size < 2 * std::size_t(std::max(n, 1)))
    size *= 2;
  return size;
}

void HuxSurface::PositionIndex::clear(int n)
{
  const std::size_t size = slotsFor(n);
  if (m_slots.size() == size)
    std::fill(m_slots.begin(), m_slots.end(), Slot{0, -1});
  else
    m_slots.assign(size, Slot{0, -1});
  // With 16 slots the shift is 60, which leaves the key's top four bits as a slot from 0 to 15.
  m_shift = 64 - __builtin_ctzll(size);
  m_count = 0;
}

void HuxSurface::PositionIndex::reserve(int n)
{
  const std::size_t size = slotsFor(n);
  if (size <= m_slots.size())
    return;
  std::vector<Slot> old(size, Slot{0, -1});
  // After the swap m_slots is the new empty block and old holds the entries. They are inserted
  // anew because a different shift sends their keys to different slots.
  old.swap(m_slots);
  m_shift = 64 - __builtin_ctzll(size);
  m_count = 0;
  for (const Slot& slot : old)
    if (slot.index >= 0)
      insert(slot.key, slot.index, true);
}

int HuxSurface::PositionIndex::value(quint64 key) const
{
  // Before the first insert there is no block and the shift is still 64, which is undefined for a
  // 64-bit key.
  if (m_slots.empty())
    return -1;
  const std::size_t mask = m_slots.size() - 1;
  // Searches onward from the key's own slot and wraps at the end: in 16 slots, 15 is followed by
  // 0. An empty slot proves the key absent, because entries are never taken out singly.
  for (std::size_t i = std::size_t(key >> m_shift);; i = (i + 1) & mask) {
    const Slot& slot = m_slots[i];
    if (slot.index < 0)
      return -1;
    if (slot.key == key)
      return slot.index;
  }
}

void HuxSurface::PositionIndex::insert(quint64 key, int index, bool replace)
{
  // At most half full, so that a search ends on an empty slot soon.
  if (2 * std::size_t(m_count + 1) > m_slots.size())
    reserve(2 * (m_count + 1));
  // Taken after the possible growth, which changes the size. With 16 slots the eighth entry still
  // fits; the ninth calls reserve(18), which gives 64 slots.
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = std::size_t(key >> m_shift);; i = (i + 1) & mask) {
    Slot& slot = m_slots[i];
    if (slot.index < 0) {
      slot = Slot{key, index};
      ++m_count;
      return;
    }
    if (slot.key == key) {
      if (replace)
        slot.index = index;
      return;
    }
  }
}

QDataStream& operator<<(QDataStream& stream, const HuxSurface& surface)
{
  // Never the null form, whose length reads 0xffffffff.
  const QString name = huxFromUtf8(surface.name());
  // The reader takes the fields in this same order, so the two operators must change together.
  stream << name << qint32(surface.snapMode)
         << qint32(surface.pointCount());
  for (const HuxPoint& p : surface.points())
    stream << p;
  return stream;
}

QDataStream& operator>>(QDataStream& stream, HuxSurface& surface)
{
  // The stream is read into locals and checked as it goes; the surface is assigned after the last
  // point has been read, so a throw on the way leaves it untouched.
  QString name;
  qint32 snapMode = 0;
  stream >> name >> snapMode;
  requireStreamOk(stream, "surface");
  const int count = readCount(stream, HuxPoint::StreamSize, "surface points");
  HuxPointList points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) {
    HuxPoint p;
    stream >> p;
    requireStreamOk(stream, "surface point");
    points.append(p);
  }
  surface.setName(name.toUtf8().toStdString());
  surface.snapMode = snapMode;
  surface.setPoints(std::move(points));
  return stream;
}

} // namespace Kalvor
