#pragma once
// The points of one kind's horizon list indexed by trace position, so that
// finding a point costs the few points tracked at its trace, not a scan of
// every horizon on its line. The index keeps answering as findPointInHorizons
// (HuxHorizonLookup.h) would on the list after horizons are removed from it,
// as long as each removal is told to it; the points' positions and times must
// not change while it is in use.

#include "HuxHorizon.h"
#include "HuxLineGrid.h"

#include <QList>

#include <set>
#include <vector>

namespace Kalvor {

class HuxHorizonIndex {
public:
  HuxHorizonIndex() = default;
  HuxHorizonIndex(int kind, const QList<HuxHorizon>& horizons, const HuxLineGrid& grid);

  // findPointInHorizons(kind, ...) on the list as it now stands.
  int find(int iline, int crossline, double time, const QList<HuxHorizon>& horizons, int* horizon) const;
  // To be called with the indices removeHorizonsByIndex is given, before it runs.
  void remove(const std::set<int>& indices);
  // The current index of the horizon that was at index id when the index
  // was built, or -1 once it is removed.
  int currentIndexOf(int id) const;

private:
  struct Entry {
    int id;
    int point;
    double time;
  };
  int cellOf(int iline, int crossline) const;
  // The first entry in [begin, end) with a time above low (entries by time).
  int firstAfter(int begin, int end, double low) const;
  int currentIndex(int id) const;
  void markRemoved(int id);

  int m_kind = 0;
  HuxLineGrid m_grid;
  int m_il0 = 0, m_xl0 = 0, m_nIl = 0, m_nXl = 0;
  std::vector<int> m_start;    // per cell, into m_entries; one more at the end
  std::vector<Entry> m_entries; // per cell by horizon, then point
  std::vector<unsigned char> m_alive;
  std::vector<int> m_tree; // counts of removed ids (Fenwick)
  int m_size = 0;          // horizons left
};

} // namespace Kalvor
