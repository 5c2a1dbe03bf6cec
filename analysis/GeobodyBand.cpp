/*
 * Hands out voxel indexes by time, then index. push files an entry in the heap for the current
 * time or in a bucket relative to m_last; when that heap runs dry, pop has refill move m_last
 * forward and redistribute one bucket.
 */
#include "GeobodyBand.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Kalvor {

int GeobodyBand::bucketOf(std::uint32_t time) const
{
  // With m_last 5 (binary 101) and time 12 (1100) the XOR is 9 (1001), giving bucket 4.
  const std::uint32_t diff = time ^ m_last;
  return diff == 0 ? 0 : 32 - __builtin_clz(diff);
}

void GeobodyBand::pushCurrent(std::int64_t index)
{
  m_current.push_back(index);
  std::push_heap(m_current.begin(), m_current.end(), std::greater<std::int64_t>());
}

void GeobodyBand::push(std::int32_t time, std::int64_t index)
{
  const std::uint32_t t = static_cast<std::uint32_t>(time);
  if (time < 0 || t < m_last)
    throw std::logic_error("geobody band: a time below the last one taken");
  ++m_size;
  if (t == m_last)
    pushCurrent(index);
  else
    m_buckets[bucketOf(t)].push_back(Stored{t, index});
}

void GeobodyBand::refill()
{
  // Needs an empty m_current and at least one stored entry, or the search finds nothing.
  int b = 1;
  while (m_buckets[b].empty())
    ++b;
  std::vector<Stored> moving;
  moving.swap(m_buckets[b]);
  std::uint32_t least = moving.front().time;
  for (const Stored& s : moving)
    least = std::min(least, s.time);
  // These entries now match m_last in the old differing bit, so they land in lower buckets.
  m_last = least;
  for (const Stored& s : moving) {
    if (s.time == m_last)
      pushCurrent(s.index);
    else
      m_buckets[bucketOf(s.time)].push_back(s);
  }
  // Keep the bucket's memory for its next use.
  moving.clear();
  if (m_buckets[b].empty())
    m_buckets[b].swap(moving);
}

GeobodyBand::Entry GeobodyBand::pop()
{
  if (m_size == 0)
    throw std::logic_error("geobody band: pop from an empty band");
  if (m_current.empty())
    refill();
  std::pop_heap(m_current.begin(), m_current.end(), std::greater<std::int64_t>());
  const std::int64_t index = m_current.back();
  m_current.pop_back();
  --m_size;
  return Entry{static_cast<std::int32_t>(m_last), index};
}

} // namespace Kalvor
