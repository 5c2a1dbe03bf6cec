#pragma once
// One generated surface: a named set of tracked points on the inline and
// crossline lattice of a cube, with the snap mode it was tracked with.
// Searches by position go through an index by (inline, crossline), so that
// building a surface point by point stays linear however large it grows.

#include "HuxSeismicObject.h"

#include "HuxDataSet.h"
#include "HuxPoint.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

#include <vector>

namespace Kalvor {

class HuxSurface : public HuxDataSet {
public:
  static constexpr int Kind = 3;

  HuxSurface();
  HuxSurface(const HuxSurface& other);
  // Keeps this surface's own painter.
  HuxSurface& operator=(const HuxSurface& other);

  int deltaInline = 1;
  int deltaCrossline = 1;
  int snapMode = 1;

  const HuxPointList& points() const { return m_points; }
  int pointCount() const { return m_points.size(); }
  // Replaces the point at index (time, amplitude or position).
  void setPoint(int index, const HuxPoint& point);

  // Index of the first point at (inline, crossline), -1 when there is none.
  // Every point is searched whatever fromStart says.
  int findPoint(int iline, int crossline, bool fromStart) const;
  // The index of the point already at p's position, else p appended.
  int addPoint(const HuxPoint& p);
  // Not found: p appended. Found at i: mode 1 moves it to the end as p,
  // mode 2 removes it, other modes keep it; i is returned when found.
  int updatePoint(const HuxPoint& p, int mode);
  void appendPoint(const HuxPoint& p);
  void removePoint(int index);
  void setPoints(HuxPointList points);
  int indexOf(const HuxPoint& p) const;
  int indexAtWorld(double x, double y, const HuxSeismicObject& cube, bool fullSearch) const;
  bool isLargerThanNine() const { return m_points.size() > 9; }

  // Minimum and maximum inline, crossline, time and amplitude; -1 marks a
  // value not yet set. Returns the point count.
  int bounds(double out[8]) const;
  int borderPoints(std::vector<HuxPoint>& out, const int inlineLimits[2], const int crosslineLimits[2],
                   const double timeLimits[2]) const;
  QMap<int, HuxPoint> pointsByLine(bool byInline) const;
  double neighbourAverageTime(const HuxPoint& p) const;

  // Name (QString form), snap mode, point count, points.
  QByteArray toByteArray() const;
  // Empty bytes change nothing. Damaged bytes throw std::runtime_error and
  // leave the surface unchanged. Deltas and painter are not in the bytes.
  void fromByteArray(QByteArray bytes);

  // The surface grid on a cube's geometry: TIME, AMP, ABSAMP; nodes without
  // a point hold positive infinity. An empty grid for other objects.
  vtkSmartPointer<vtkStructuredPoints> toStructuredPoints(const HuxSeismicObject& cube) const;
  // Appends the defined nodes of such a grid that lie inside the cube's ranges.
  void fromGrid(vtkSmartPointer<vtkImageData> grid, const HuxSeismicObject& cube);

  friend QDataStream& operator>>(QDataStream& stream, HuxSurface& surface);

private:
  void rebuildIndex();
  void indexAppended();

  // Position -> index of its first point: open addressing in one block, so
  // that a search on a surface of many points reads one slot, not a node.
  class PositionIndex {
  public:
    // Empty, with room for n; a block of the right size is kept (a rebuild
    // after each removal would otherwise allocate and fault in a new one).
    void clear(int n);
    void reserve(int n);
    int value(quint64 key) const;
    // Keeps an index already there unless replace.
    void insert(quint64 key, int index, bool replace);

  private:
    struct Slot {
      quint64 key;
      int index; // -1: empty
    };
    static std::size_t slotsFor(int n);
    std::vector<Slot> m_slots;
    int m_count = 0;
    int m_shift = 64;
  };

  HuxPointList m_points;
  PositionIndex m_firstIndex;
};

QDataStream& operator<<(QDataStream& stream, const HuxSurface& surface);
// Throws std::runtime_error on a damaged stream; the surface is then unchanged.
QDataStream& operator>>(QDataStream& stream, HuxSurface& surface);

} // namespace Kalvor
