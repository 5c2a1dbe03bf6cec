#pragma once
// The points of one kind's horizon list indexed by trace position, so that
// finding a point costs the few points tracked at its trace, not a scan of
// every horizon on its line. Horizons are taken out of the index, not out of
// the list: the list stays as it was built and horizons keep their numbers
// in it, so nothing has to be renumbered while horizons go. The index answers
// as findPointInHorizons (HuxHorizonLookup.h) would on the list of the
// horizons still in it; the points' positions and times must not change
// while it is in use.

#include "HuxHorizon.h"
#include "HuxHugePageAllocator.h"
#include "HuxLineGrid.h"

#include <QList>

#include <set>
#include <vector>

namespace Kalvor {

class HuxHorizonIndex {
public:
  HuxHorizonIndex() = default;
  HuxHorizonIndex(int kind, const QList<HuxHorizon>& horizons, const HuxLineGrid& grid);

  // findPointInHorizons(kind, ...) on the horizons of the list (the one the
  // index was built from) still in the index; *horizon receives the
  // horizon's number in the whole list.
  int find(int iline, int crossline, double time, const QList<HuxHorizon>& horizons, int* horizon) const;
  // Takes the horizons with these numbers out; numbers outside the list or
  // out already are ignored.
  void remove(const std::set<int>& ids);
  bool contains(int id) const { return id >= 0 && id < int(m_alive.size()) && m_alive[std::size_t(id)] != 0; }

  // Hints that a find at the trace (and time) follows soon: the first asks
  // for the trace's cell, the second for the entries a find would read
  // first, which costs a read of the cell. Called a few finds ahead, the
  // reads of the trace's memory overlap instead of waiting one by one.
  void prefetch(int iline, int crossline) const
  {
    const int cell = cellOf(iline, crossline);
    if (cell >= 0)
      __builtin_prefetch(&m_cells[std::size_t(cell)]);
  }
  void prefetch(int iline, int crossline, double time) const;

private:
  struct Entry {
    int id;
    int point;
    double time;
  };
  int cellOf(int iline, int crossline) const
  {
    const int a = iline - m_il0, b = crossline - m_xl0;
    if (a < 0 || a >= m_nIl || b < 0 || b >= m_nXl)
      return -1;
    return a * m_nXl + b;
  }
  // A trace's entries and their first and last times side by side: a lookup
  // starts from one cache line, not from three far apart.
  struct alignas(32) Cell {
    int begin = 0, end = 0; // into m_entries
    double first = 0.0, last = 0.0;
    double scale = 0.0; // entries per unit of time between the second and the last, for the guess
  };
  // The first entry of the cell with a time above low (entries by time).
  int firstAfter(const Cell& cell, double low) const;
  // Where firstAfter starts reading when low lies within the cell's times.
  static int guess(const Cell& cell, double low);
  // The number of the rank-th horizon still in the index.
  int idOfRank(int rank) const;

  int m_kind = 0;
  HuxLineGrid m_grid;
  int m_il0 = 0, m_xl0 = 0, m_nIl = 0, m_nXl = 0;
  std::vector<Cell, HuxHugePageAllocator<Cell>> m_cells;
  std::vector<Entry, HuxHugePageAllocator<Entry>> m_entries; // per cell by time
  std::vector<unsigned char> m_alive;
  std::vector<int> m_tree; // counts of horizons left (Fenwick), for the ambiguous lookups
  int m_size = 0;          // horizons left
  int m_first = 0;         // the first horizon left
};

} // namespace Kalvor
