#pragma once
// The section tracker's window of recent points: a ring of fixed size whose
// front is the newest point. Pushing a point at the front drops the back but
// keeps it in a spare slot, so that the push can be undone without a copy.
// The storage is kept from horizon to horizon.

#include <cassert>
#include <vector>

namespace Kalvor {

class HuxPointWindow {
public:
  // What the walk knows of a point: the rest of a point is its seed's.
  struct Point {
    double t = 0.0;
    float amp = 0.0f;
    int trace = 0;
    double time() const { return t; }
    float amplitude() const { return amp; }
  };

  // size copies of p (size at least 1).
  void fill(int size, const Point& p)
  {
    resize(size);
    for (Point& slot : m_slots)
      slot = p;
  }
  // The window's k-th point (0 the front) becomes points[min(k, count - 1)].
  template <class List>
  void fillFrom(int size, const List& points, int count)
  {
    assert(count >= 1);
    resize(size);
    for (int k = 0; k < size; ++k)
      m_slots[size_t(k)] = points[k < count ? k : count - 1];
  }

  int size() const { return m_size; }
  const Point& operator[](int k) const { return m_slots[index(k)]; }
  const Point& front() const { return m_slots[size_t(m_head)]; }
  const Point& back() const { return (*this)[m_size - 1]; }

  void pushFront(const Point& p)
  {
    m_head = m_head == 0 ? m_size : m_head - 1;
    m_slots[size_t(m_head)] = p;
  }
  // Undoes the last pushFront: the dropped back point returns.
  void undoPush() { m_head = m_head == m_size ? 0 : m_head + 1; }

private:
  void resize(int size)
  {
    assert(size >= 1);
    m_size = size;
    m_head = 0;
    m_slots.resize(size_t(size) + 1);
  }
  size_t index(int k) const
  {
    const int i = m_head + k;
    return size_t(i > m_size ? i - m_size - 1 : i);
  }

  int m_size = 0;
  int m_head = 0;
  // m_size + 1 slots: the window and the spare.
  std::vector<Point> m_slots;
};

} // namespace Kalvor
