#pragma once
// The horizons a pass of surface generation defers for side branches, in the
// order they were deferred, each at most once at a time. Taking a horizon
// out anywhere costs the same as taking out the first: its slot is only
// forgotten, and the front skips slots whose horizon left or was queued again
// further back.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Kalvor {

class HuxBranchQueue {
public:
  bool contains(int h) const { return m_slot.count(h) != 0; }
  bool isEmpty() const { return m_slot.empty(); }
  // Appends h unless it is queued already.
  void enqueue(int h)
  {
    if (m_slot.emplace(h, m_items.size()).second)
      m_items.push_back(h);
  }
  // Takes h out wherever it is; nothing when it is not queued.
  void remove(int h)
  {
    if (m_slot.erase(h) == 0)
      return;
    while (m_front < m_items.size() && !isLive(m_front))
      ++m_front;
    if (m_front == m_items.size()) { // nothing queued: reuse the storage
      m_items.clear();
      m_front = 0;
    }
  }
  // The horizon queued longest; the queue must not be empty.
  int first() const { return m_items[m_front]; }
  void clear()
  {
    m_items.clear();
    m_slot.clear();
    m_front = 0;
  }

private:
  bool isLive(std::size_t at) const
  {
    const auto it = m_slot.find(m_items[at]);
    return it != m_slot.end() && it->second == at;
  }

  std::vector<int> m_items;
  std::unordered_map<int, std::size_t> m_slot; // where each queued horizon sits in m_items
  std::size_t m_front = 0;
};

} // namespace Kalvor
