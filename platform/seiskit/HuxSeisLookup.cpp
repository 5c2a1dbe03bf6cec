#include "HuxSeisLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {

using TA = HuxSeisLookup::TimeAmplitude;

struct TraceEvents {
  std::vector<TA> minima, maxima, rising, falling;
};

bool dead(float v, double highest, double lowest)
{
  return std::isnan(v) || v > highest || v < lowest;
}

// Vertex of the parabola through (k-1, a), (k, b), (k+1, c).
TA parabolaVertex(int k, float a, float b, float c)
{
  const double curvature = double(a) - 2.0 * b + double(c);
  if (curvature == 0.0)
    return {float(k), b};
  const double offset = 0.5 * (double(a) - double(c)) / curvature;
  const double value = b - 0.25 * (double(a) - double(c)) * offset;
  return {float(k + offset), float(value)};
}

void findExtrema(const float* s, int n, double highest, double lowest, TraceEvents& out)
{
  int k = 1;
  while (k < n - 1) {
    int m = k;
    while (m + 1 < n - 1 && s[m + 1] == s[k])
      ++m;
    const float left = s[k - 1], v = s[k], right = s[m + 1];
    if (!dead(left, highest, lowest) && !dead(v, highest, lowest) && !dead(right, highest, lowest)) {
      const bool isMin = left > v && right > v;
      const bool isMax = left < v && right < v;
      if (isMin || isMax) {
        const TA event = k == m ? parabolaVertex(k, left, v, right) : TA{0.5f * float(k + m), v};
        (isMin ? out.minima : out.maxima).push_back(event);
      }
    }
    k = m + 1;
  }
}

void findZeros(const float* s, int n, double highest, double lowest, TraceEvents& out)
{
  for (int k = 0; k + 1 < n; ++k) {
    const float a = s[k], b = s[k + 1];
    if (dead(a, highest, lowest) || dead(b, highest, lowest))
      continue;
    const bool rising = a < 0.0f && b >= 0.0f;
    const bool falling = a >= 0.0f && b < 0.0f;
    if (!rising && !falling)
      continue;
    const float position = float(k + double(a) / (double(a) - double(b)));
    (rising ? out.rising : out.falling).push_back({position, 0.0f});
  }
}

// The strongest extremum of each stretch between zero crossings, when it lies
// on the stretch's side of zero (negative for minima, positive for maxima).
std::vector<TA> lobeExtrema(const std::vector<TA>& extrema, const std::vector<float>& zeros, bool minima)
{
  std::vector<TA> out;
  int lastStretch = -1;
  for (const TA& e : extrema) {
    if (minima ? e.second >= 0.0f : e.second <= 0.0f)
      continue;
    const int stretch = int(std::upper_bound(zeros.begin(), zeros.end(), e.first) - zeros.begin());
    if (stretch != lastStretch) {
      out.push_back(e);
      lastStretch = stretch;
    } else if (minima ? e.second < out.back().second : e.second > out.back().second) {
      out.back() = e;
    }
  }
  return out;
}

void keepStrongest(std::vector<TA>& events, int maxPerTrace)
{
  if (maxPerTrace < 0 || int(events.size()) <= maxPerTrace)
    return;
  std::stable_sort(events.begin(), events.end(),
                   [](const TA& a, const TA& b) { return std::fabs(a.second) > std::fabs(b.second); });
  events.resize(size_t(maxPerTrace));
  std::sort(events.begin(), events.end());
}

float distance(const TA& e, float position)
{
  return std::fabs(e.first - position);
}

} // namespace

void HuxSeisLookup::setAmpGrid(const std::vector<float>& amplitudes, int samples, int traces, int maxPerTrace,
                               double highest, double lowest)
{
  clear();
  if (samples < 0 || traces < 0 || amplitudes.size() < size_t(samples) * size_t(traces))
    throw std::invalid_argument("Amplitude grid is smaller than its samples times traces");
  m_samples = samples;
  m_traces = traces;
  for (int f = 0; f < FamilyCount; ++f)
    m_offsets[f].push_back(0);
  for (int t = 0; t < traces; ++t)
    addTrace(amplitudes.data() + size_t(t) * size_t(samples), maxPerTrace, highest, lowest);
}

void HuxSeisLookup::addTrace(const float* s, int maxPerTrace, double highest, double lowest)
{
  TraceEvents e;
  findExtrema(s, m_samples, highest, lowest, e);
  findZeros(s, m_samples, highest, lowest, e);
  std::vector<TA> crossings(e.rising.size() + e.falling.size());
  std::merge(e.rising.begin(), e.rising.end(), e.falling.begin(), e.falling.end(), crossings.begin());
  std::vector<float> zeros(crossings.size());
  std::transform(crossings.begin(), crossings.end(), zeros.begin(), [](const TA& z) { return z.first; });
  std::vector<TA> lobeMinima = lobeExtrema(e.minima, zeros, true);
  std::vector<TA> lobeMaxima = lobeExtrema(e.maxima, zeros, false);
  std::vector<TA>* families[FamilyCount] = {&e.minima, &e.maxima, &lobeMinima, &lobeMaxima, &e.rising, &e.falling};
  for (int f = 0; f < FamilyCount; ++f) {
    keepStrongest(*families[f], maxPerTrace);
    m_events[f].insert(m_events[f].end(), families[f]->begin(), families[f]->end());
    m_offsets[f].push_back(int(m_events[f].size()));
  }
}

void HuxSeisLookup::clear()
{
  m_samples = m_traces = 0;
  for (int f = 0; f < FamilyCount; ++f) {
    m_events[f].clear();
    m_offsets[f].clear();
  }
}

HuxSeisLookup::TimeAmplitude HuxSeisLookup::invalid()
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return {nan, nan};
}

bool HuxSeisLookup::invalidTimeAmplitude(const TimeAmplitude& answer)
{
  return std::isnan(answer.first);
}

const HuxSeisLookup::TimeAmplitude* HuxSeisLookup::begin(Family family, int trace) const
{
  return m_events[family].data() + m_offsets[family][size_t(trace)];
}

const HuxSeisLookup::TimeAmplitude* HuxSeisLookup::end(Family family, int trace) const
{
  return m_events[family].data() + m_offsets[family][size_t(trace) + 1];
}

int HuxSeisLookup::count(Family family, int trace) const
{
  if (trace < 0 || trace >= m_traces || family < 0 || family >= FamilyCount)
    return 0;
  return int(end(family, trace) - begin(family, trace));
}

HuxSeisLookup::TimeAmplitude HuxSeisLookup::point(Family family, int trace, int n) const
{
  if (n < 0 || n >= count(family, trace))
    return invalid();
  return begin(family, trace)[n];
}

HuxSeisLookup::TimeAmplitude HuxSeisLookup::near(Family family, int trace, float position) const
{
  if (count(family, trace) == 0 || std::isnan(position))
    return invalid();
  const TimeAmplitude* first = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* it = std::lower_bound(first, last, position,
                                             [](const TimeAmplitude& e, float p) { return e.first < p; });
  if (it == last)
    return *(it - 1);
  if (it == first)
    return *it;
  // On a tie the earlier one wins.
  return distance(*(it - 1), position) <= distance(*it, position) ? *(it - 1) : *it;
}

std::pair<HuxSeisLookup::TimeAmplitude, HuxSeisLookup::TimeAmplitude>
HuxSeisLookup::twoNear(Family family, int trace, float position) const
{
  std::pair<TimeAmplitude, TimeAmplitude> result{invalid(), invalid()};
  if (count(family, trace) == 0 || std::isnan(position))
    return result;
  const TimeAmplitude* first = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* it = std::lower_bound(first, last, position,
                                             [](const TimeAmplitude& e, float p) { return e.first < p; });
  // The two nearest lie among the two on either side of the position; on a
  // tie the earlier one wins.
  const TimeAmplitude* candidates[4] = {it - 2 >= first ? it - 2 : nullptr, it - 1 >= first ? it - 1 : nullptr,
                                        it < last ? it : nullptr, it + 1 < last ? it + 1 : nullptr};
  const TimeAmplitude* best = nullptr;
  const TimeAmplitude* second = nullptr;
  for (const TimeAmplitude* c : candidates) {
    if (!c)
      continue;
    if (!best || distance(*c, position) < distance(*best, position)) {
      second = best;
      best = c;
    } else if (!second || distance(*c, position) < distance(*second, position)) {
      second = c;
    }
  }
  result.first = *best;
  if (second)
    result.second = *second;
  return result;
}

std::vector<HuxSeisLookup::TimeAmplitude> HuxSeisLookup::between(Family family, int trace, float from,
                                                                 float to) const
{
  std::vector<TimeAmplitude> out;
  if (count(family, trace) == 0)
    return out;
  if (from > to)
    std::swap(from, to);
  const TimeAmplitude* it = std::upper_bound(begin(family, trace), end(family, trace), from,
                                             [](float p, const TimeAmplitude& e) { return p < e.first; });
  for (; it < end(family, trace) && it->first < to; ++it)
    if (it->first > from)
      out.push_back(*it);
  return out;
}

} // namespace Kalvor
