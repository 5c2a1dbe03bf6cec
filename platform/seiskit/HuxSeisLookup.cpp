#include "HuxSeisLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {

using TA = HuxSeisLookup::TimeAmplitude;

// The largest float f with f <= limit (NaN for NaN), so that v <= limit and
// v <= floatAtMost(limit) agree for every float v.
float floatAtMost(double limit)
{
  if (std::isnan(limit) || limit >= double(std::numeric_limits<float>::infinity()))
    return float(limit);
  if (limit >= double(std::numeric_limits<float>::max()))
    return std::numeric_limits<float>::max();
  if (limit < -double(std::numeric_limits<float>::max()))
    return -std::numeric_limits<float>::infinity();
  float f = float(limit);
  if (double(f) > limit)
    f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

// Vertex of the parabola through (k-1, a), (k, b), (k+1, c).
inline TA parabolaVertex(int k, float a, float b, float c)
{
  const double curvature = double(a) - 2.0 * b + double(c);
  if (curvature == 0.0)
    return {float(k), b};
  const double offset = 0.5 * (double(a) - double(c)) / curvature;
  const double value = b - 0.25 * (double(a) - double(c)) * offset;
  return {float(k + offset), float(value)};
}

// The strongest extremum of each stretch between zero crossings, when it lies
// on the stretch's side of zero (negative for minima, positive for maxima).
// Both lists are sorted, so one walk over each finds every stretch. Returns
// the end of what was written to out.
TA* lobeExtrema(const TA* first, const TA* last, const float* zeros, const float* zerosEnd, bool minima, TA* out)
{
  TA* const start = out;
  const float* lastStretch = nullptr;
  for (const TA* e = first; e != last; ++e) {
    if (minima ? e->second >= 0.0f : e->second <= 0.0f)
      continue;
    while (zeros != zerosEnd && *zeros <= e->first)
      ++zeros;
    if (out == start || zeros != lastStretch) {
      *out++ = *e;
      lastStretch = zeros;
    } else if (minima ? e->second < out[-1].second : e->second > out[-1].second) {
      out[-1] = *e;
    }
  }
  return out;
}

// Keeps the maxPerTrace strongest events of [first, last), in position order;
// returns the new end.
TA* keepStrongest(TA* first, TA* last, int maxPerTrace)
{
  if (maxPerTrace < 0 || last - first <= maxPerTrace)
    return last;
  std::stable_sort(first, last, [](const TA& a, const TA& b) { return std::fabs(a.second) > std::fabs(b.second); });
  last = first + maxPerTrace;
  std::sort(first, last);
  return last;
}

// std::lower_bound by position without a branch per step: the walk's
// searches land anywhere, so a predicted branch would miss half the time.
const TA* firstNotBefore(const TA* first, const TA* last, float position)
{
  size_t n = size_t(last - first);
  if (n == 0)
    return first;
  while (n > 1) {
    const size_t half = n / 2;
    first = first[half - 1].first < position ? first + half : first;
    n -= half;
  }
  return first + (first->first < position ? 1 : 0);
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
  for (int f = 0; f < FamilyCount; ++f) {
    m_offsets[f].resize(size_t(traces) + 1);
    m_offsets[f][0] = 0;
  }
  // One trace never has more events of a family than samples.
  m_live.resize(size_t(samples) + 1);
  m_zeros.resize(size_t(samples) + 1);
  m_extremumStart.resize(size_t(samples) + 1);
  m_extremumEnd.resize(size_t(samples) + 1);
  m_crossings.resize(size_t(samples) + 1);
  for (int t = 0; t < traces; ++t)
    addTrace(t, amplitudes.data() + size_t(t) * size_t(samples), maxPerTrace, highest, lowest);
}

// One pass over the trace's samples finds the candidates of extrema (a run
// of equal samples counts as one) and of zero crossings without a branch per
// sample; the events then come from the candidates alone, and the lobes from
// one walk over those. Every array keeps its capacity from trace to trace.
void HuxSeisLookup::addTrace(int trace, const float* s, int maxPerTrace, double highest, double lowest)
{
  const int n = m_samples;
  unsigned char* live = m_live.data();
  // NaN fails both comparisons: dead. Float bounds give the same answers as
  // the double ones and let the loop run on vectors.
  const float top = floatAtMost(highest), bottom = -floatAtMost(-lowest);
  for (int k = 0; k < n; ++k)
    live[k] = (s[k] <= top) & (s[k] >= bottom);

  // A sample inside or at the end of a run of equal samples has an equal left
  // neighbour and is no extremum; a run is judged once, from its first sample.
  int* extremumStart = m_extremumStart.data();
  int* extremumEnd = m_extremumEnd.data();
  int* crossings = m_crossings.data();
  int extrema = 0, zeroCount = 0;
  const auto crossing = [&](int k) {
    const float a = s[k], b = s[k + 1];
    crossings[zeroCount] = k;
    zeroCount += live[k] & live[k + 1] & ((a < 0.0f) != (b < 0.0f));
  };
  if (n >= 2)
    crossing(0);
  for (int k = 1; k + 1 < n; ++k) {
    crossing(k);
    const float left = s[k - 1], v = s[k];
    int m = k;
    float right = s[k + 1];
    if (right == v && left != v) {
      while (m + 1 < n - 1 && s[m + 1] == v)
        ++m;
      right = s[m + 1];
    }
    extremumStart[extrema] = k;
    extremumEnd[extrema] = m;
    extrema += live[k - 1] & live[k] & live[m + 1] & (((left > v) & (right > v)) | ((left < v) & (right < v)));
  }

  TA* minima = room(Minima, trace, n);
  TA* maxima = room(Maxima, trace, n);
  TA* rising = room(RisingZeros, trace, n);
  TA* falling = room(FallingZeros, trace, n);
  TA* const minimaStart = minima;
  TA* const maximaStart = maxima;
  TA* const risingStart = rising;
  TA* const fallingStart = falling;
  float* zeros = m_zeros.data();
  for (int i = 0; i < zeroCount; ++i) {
    const int k = crossings[i];
    const float a = s[k], b = s[k + 1];
    const float position = float(k + double(a) / (double(a) - double(b)));
    zeros[i] = position;
    *rising = *falling = TA{position, 0.0f};
    rising += a < 0.0f;
    falling += a >= 0.0f;
  }
  for (int i = 0; i < extrema; ++i) {
    const int k = extremumStart[i], m = extremumEnd[i];
    const float a = s[k - 1], b = s[k], c = s[m + 1];
    const TA event = k == m ? parabolaVertex(k, a, b, c) : TA{0.5f * float(k + m), b};
    *minima = *maxima = event;
    minima += a > b;
    maxima += a < b;
  }

  TA* const lobeMinima = room(LobeMinima, trace, n);
  TA* const lobeMaxima = room(LobeMaxima, trace, n);
  TA* starts[FamilyCount] = {minimaStart, maximaStart, lobeMinima, lobeMaxima, risingStart, fallingStart};
  TA* ends[FamilyCount] = {minima, maxima,
                           lobeExtrema(minimaStart, minima, zeros, zeros + zeroCount, true, lobeMinima),
                           lobeExtrema(maximaStart, maxima, zeros, zeros + zeroCount, false, lobeMaxima),
                           rising, falling};
  for (int f = 0; f < FamilyCount; ++f) {
    ends[f] = keepStrongest(starts[f], ends[f], maxPerTrace);
    m_offsets[f][size_t(trace) + 1] = m_offsets[f][size_t(trace)] + int(ends[f] - starts[f]);
  }
}

// Room for `count` more events of a family after the trace's first one,
// plus one for the writes that are not kept.
HuxSeisLookup::TimeAmplitude* HuxSeisLookup::room(Family family, int trace, int count)
{
  std::vector<TimeAmplitude>& events = m_events[family];
  const size_t used = size_t(m_offsets[family][size_t(trace)]);
  const size_t needed = used + size_t(count) + 1;
  if (events.size() < needed)
    events.resize(std::max(needed, events.size() * 2));
  return events.data() + used;
}

void HuxSeisLookup::clear()
{
  m_samples = m_traces = 0;
  // The event arrays keep their storage for the next grid.
  for (int f = 0; f < FamilyCount; ++f)
    m_offsets[f].clear();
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
  const TimeAmplitude* it = firstNotBefore(first, last, position);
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
  const TimeAmplitude* it = firstNotBefore(first, last, position);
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
  const auto r = range(family, trace, from, to);
  return std::vector<TimeAmplitude>(r.first, r.second);
}

std::pair<const HuxSeisLookup::TimeAmplitude*, const HuxSeisLookup::TimeAmplitude*>
HuxSeisLookup::range(Family family, int trace, float from, float to) const
{
  if (count(family, trace) == 0)
    return {nullptr, nullptr};
  if (from > to)
    std::swap(from, to);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* first = std::upper_bound(begin(family, trace), last, from,
                                                [](float p, const TimeAmplitude& e) { return p < e.first; });
  const TimeAmplitude* stop = first;
  while (stop < last && stop->first < to)
    ++stop;
  return {first, stop};
}

} // namespace Kalvor
