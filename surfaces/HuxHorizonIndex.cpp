#include "HuxHorizonIndex.h"

#include "HuxHorizonLookup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace Kalvor {

HuxHorizonIndex::HuxHorizonIndex(int kind, const QList<HuxHorizon>& horizons, const HuxLineGrid& grid)
    : m_kind(kind), m_grid(grid), m_size(horizons.size())
{
  int il0 = INT_MAX, il1 = INT_MIN, xl0 = INT_MAX, xl1 = INT_MIN;
  for (const HuxHorizon& h : horizons)
    for (const HuxPoint& p : h.points()) {
      il0 = std::min(il0, p.iline());
      il1 = std::max(il1, p.iline());
      xl0 = std::min(xl0, p.crossline());
      xl1 = std::max(xl1, p.crossline());
    }
  if (il0 <= il1) {
    m_il0 = il0;
    m_xl0 = xl0;
    m_nIl = il1 - il0 + 1;
    m_nXl = xl1 - xl0 + 1;
  }
  std::vector<int> start(std::size_t(m_nIl) * std::size_t(m_nXl) + 1, 0); // per cell, one more at the end
  for (const HuxHorizon& h : horizons)
    for (const HuxPoint& p : h.points())
      if (std::isfinite(p.time())) // no time matches one that is not finite
        ++start[std::size_t(cellOf(p.iline(), p.crossline())) + 1];
  for (std::size_t c = 1; c < start.size(); ++c)
    start[c] += start[c - 1];
  m_entries.resize(std::size_t(start.back()));
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (int id = 0; id < horizons.size(); ++id) {
    const HuxPointList& pts = horizons[id].points();
    for (int i = 0; i < pts.size(); ++i)
      if (std::isfinite(pts[i].time()))
        m_entries[std::size_t(fill[std::size_t(cellOf(pts[i].iline(), pts[i].crossline()))]++)] =
            Entry{id, i, pts[i].time()};
  }
  // By time within a cell, so a lookup costs the points near its time, not every point at the trace.
  for (std::size_t c = 0; c + 1 < start.size(); ++c)
    std::sort(m_entries.begin() + start[c], m_entries.begin() + start[c + 1],
              [](const Entry& a, const Entry& b) {
                if (a.time != b.time)
                  return a.time < b.time;
                return a.id != b.id ? a.id < b.id : a.point < b.point;
              });
  m_cells.resize(start.size() - 1);
  for (std::size_t c = 0; c < m_cells.size(); ++c) {
    Cell& cell = m_cells[c];
    cell.begin = start[c];
    cell.end = start[c + 1];
    if (cell.begin < cell.end) {
      cell.first = m_entries[std::size_t(cell.begin)].time;
      cell.last = m_entries[std::size_t(cell.end - 1)].time;
      const double span = cell.last - cell.first;
      cell.scale = span > 0.0 && std::isfinite(span) ? double(cell.end - cell.begin - 2) / span : 0.0;
    }
  }
  m_alive.assign(std::size_t(horizons.size()), 1);
  m_tree.assign(std::size_t(horizons.size()) + 1, 0);
  for (int i = 1; i < int(m_tree.size()); ++i) { // every horizon counts once
    ++m_tree[std::size_t(i)];
    const int up = i + (i & -i);
    if (up < int(m_tree.size()))
      m_tree[std::size_t(up)] += m_tree[std::size_t(i)];
  }
}

int HuxHorizonIndex::idOfRank(int rank) const
{
  // Descends the tree: the largest prefix of ids holding at most rank horizons ends just before it.
  int at = 0;
  int step = 1;
  while (step * 2 < int(m_tree.size()))
    step *= 2;
  for (; step > 0; step /= 2)
    if (at + step < int(m_tree.size()) && m_tree[std::size_t(at + step)] <= rank) {
      at += step;
      rank -= m_tree[std::size_t(at)];
    }
  return at;
}

void HuxHorizonIndex::remove(const std::set<int>& ids)
{
  for (int id : ids) {
    if (!contains(id))
      continue;
    m_alive[std::size_t(id)] = 0;
    for (int i = id + 1; i < int(m_tree.size()); i += i & -i)
      --m_tree[std::size_t(i)];
    --m_size;
  }
  while (m_first < int(m_alive.size()) && !m_alive[std::size_t(m_first)])
    ++m_first;
}

inline int HuxHorizonIndex::guess(const Cell& cell, double low)
{
  // Any entry of the cell would do (the search after it is exact); this one
  // is where the time would lie were the times spread evenly.
  const int lo = cell.begin, hi = cell.end - 1;
  double at = (low - cell.first) * cell.scale;
  if (!(at >= 0.0 && at < double(hi - lo - 1)))
    at = 0.5 * double(hi - lo - 1);
  return std::min(hi, lo + 1 + int(at));
}

void HuxHorizonIndex::prefetch(int iline, int crossline, double time) const
{
  const int c = cellOf(iline, crossline);
  if (c < 0 || !std::isfinite(time))
    return;
  const Cell& cell = m_cells[std::size_t(c)];
  const double low = time - HorizonTimeTolerance;
  if (cell.begin == cell.end || low >= cell.last)
    return;
  // The line a find reads first and, as the search around it widens, the ones beside it.
  const int at = low < cell.first ? cell.begin : guess(cell, low);
  __builtin_prefetch(&m_entries[std::size_t(at)]);
  if (at > cell.begin)
    __builtin_prefetch(&m_entries[std::size_t(at - 1)]);
  if (at + 1 < cell.end)
    __builtin_prefetch(&m_entries[std::size_t(at + 1)]);
}

inline int HuxHorizonIndex::firstAfter(const Cell& cell, double low) const
{
  const int begin = cell.begin, end = cell.end;
  // std::upper_bound's answer. Times at a trace spread fairly evenly, so a
  // guess from the first and last time lands near it, and a widening search
  // from there reads few cache lines where a plain halving reads one per step.
  if (begin == end || low < cell.first)
    return begin;
  if (low >= cell.last)
    return end;
  int lo = begin, hi = end - 1; // times: at lo not above low, at hi above
  auto above = [this, low](int at) { return m_entries[std::size_t(at)].time > low; };
  const int start = guess(cell, low);
  if (above(start)) {
    hi = start;
    for (int step = 1; hi - step > lo; step *= 2) {
      if (!above(hi - step)) {
        lo = hi - step;
        break;
      }
      hi -= step;
    }
  } else {
    lo = start;
    for (int step = 1; lo + step < hi; step *= 2) {
      if (above(lo + step)) {
        hi = lo + step;
        break;
      }
      lo += step;
    }
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (above(mid) ? hi : lo) = mid;
  }
  return hi;
}

int HuxHorizonIndex::find(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                          int* horizon) const
{
  if (m_size == 0 || horizons[m_first].size() == 0 || !std::isfinite(time))
    return -1;
  const int cell = cellOf(iline, crossline);
  if (cell < 0)
    return -1;
  // The times sameHorizonTime accepts, computed as it computes them.
  const double low = time - HorizonTimeTolerance, high = time + HorizonTimeTolerance;
  const Cell& at = m_cells[std::size_t(cell)];
  const auto end = m_entries.begin() + at.end;
  auto e = m_entries.begin() + firstAfter(at, low);
  int id = -1, point = -1;
  for (; e != end && e->time < high; ++e) {
    if (!m_alive[std::size_t(e->id)])
      continue;
    if (id < 0) {
      id = e->id;
      point = e->point;
    } else if (e->id != id) { // which of several the scan meets first depends on where its search lands
      const std::function<int(int)> at = [this](int rank) { return idOfRank(rank); };
      int rank = 0;
      const int found = findPointInSelectedHorizons(m_kind, iline, crossline, time, horizons, m_size, at, &rank, m_grid);
      if (found >= 0)
        *horizon = idOfRank(rank);
      return found;
    } else {
      point = std::min(point, e->point); // a horizon answers with its first matching point
    }
  }
  if (id < 0)
    return -1;
  *horizon = id;
  return point;
}

} // namespace Kalvor
