#include "GeobodyBand.h"

namespace Kalvor {

void GeobodyBand::push(std::int32_t time, std::int64_t index)
{
  const Key k = key(time, index);
  std::size_t at = m_heap.size();
  m_heap.push_back(k);
  while (at > 0) {
    const std::size_t parent = (at - 1) / 4;
    if (m_heap[parent] <= k)
      break;
    m_heap[at] = m_heap[parent];
    at = parent;
  }
  m_heap[at] = k;
}

GeobodyBand::Entry GeobodyBand::pop()
{
  const Key top = m_heap.front();
  const Key last = m_heap.back();
  m_heap.pop_back();
  const std::size_t n = m_heap.size();
  if (n > 0) {
    std::size_t at = 0;
    for (;;) {
      const std::size_t first = 4 * at + 1;
      if (first >= n)
        break;
      std::size_t best = first;
      const std::size_t end = first + 4 < n ? first + 4 : n;
      for (std::size_t c = first + 1; c < end; ++c)
        if (m_heap[c] < m_heap[best])
          best = c;
      if (last <= m_heap[best])
        break;
      m_heap[at] = m_heap[best];
      at = best;
    }
    m_heap[at] = last;
  }
  return Entry{static_cast<std::int32_t>(static_cast<std::uint32_t>(top >> 64)),
               static_cast<std::int64_t>(static_cast<std::uint64_t>(top))};
}

} // namespace Kalvor
