/*
 * Follows events of one family from trace to trace and makes horizons of them. load fills the
 * lookup and sizes the claims, and must come first; trackPass then seeds a horizon at free events,
 * while trackHorizon extends an existing one. Both put their starting points into m_out and call
 * walk, which takes one step per trace and ends with the length rules in keep. Horizons share the
 * claims, so an event taken earlier stops a later horizon that reaches it, and the order of the
 * seeds affects the result.
 */
#include "HuxSectionTracker.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Kalvor {

namespace {

using Family = HuxSeisLookup::Family;

Family followedFamily(int mode, bool camels)
{
  switch (mode) {
  case 1: return camels ? HuxSeisLookup::Minima : HuxSeisLookup::LobeMinima;
  case 2: return camels ? HuxSeisLookup::Maxima : HuxSeisLookup::LobeMaxima;
  case 4: return HuxSeisLookup::RisingZeros;
  case 5: return HuxSeisLookup::FallingZeros;
  default: return HuxSeisLookup::FamilyCount;
  }
}

// The wider family from which nearestTwo takes the second choice. It differs from the followed one
// only in modes 1 and 2 without camels, where lobe extrema are followed among all extrema.
Family allFamily(int mode)
{
  switch (mode) {
  case 1: return HuxSeisLookup::Minima;
  case 2: return HuxSeisLookup::Maxima;
  default: return followedFamily(mode, true);
  }
}

constexpr double Tiny = 1e-6;

void setWalked(HuxPoint& point, const HuxPointWindow::Point& q)
{
  point.setCrossline(q.trace);
  point.setAmplitude(q.amp);
  point.setTime(q.t);
}

} // namespace

HuxSectionTracker::HuxSectionTracker(HuxSeisLookup& lookup, HuxTraceTimeLookup& claimed,
                                     const HuxTrackCriteria& track, const HuxStopCriteria& stop, int snapMode,
                                     double timeOffset, double sampleInterval)
    : m_lookup(lookup), m_claimed(claimed), m_track(track), m_stop(stop), m_mode(snapMode),
      m_timeOffset(timeOffset), m_interval(sampleInterval > 0.0 ? sampleInterval : 1.0),
      m_family(followedFamily(snapMode, track.camels)), m_allFamily(allFamily(snapMode))
{
}

// Both families are needed: mode 1 without camels follows LobeMinima, but nearestTwo also looks in
// Minima.
HuxSeisLookup::Families HuxSectionTracker::families(int snapMode, bool camels)
{
  return (HuxSeisLookup::familyBit(followedFamily(snapMode, camels)) | HuxSeisLookup::familyBit(allFamily(snapMode))) &
         HuxSeisLookup::AllFamilies;
}

void HuxSectionTracker::load(const std::vector<float>& amplitudes, int samples, int traces,
                             HuxSeisLookup::Families families)
{
  m_lookup.setAmpGrid(amplitudes, samples, traces, INT_MAX, DBL_MAX, -DBL_MAX, families);
  // The claims take their size from the lookup, so the grid has to be set before this.
  resetClaims();
}

void HuxSectionTracker::resetClaims()
{
  // Claimed times are event times: one slot per sample holds them.
  m_claimed.setSampling(m_lookup.traces(), m_lookup.samples(), m_timeOffset, m_interval);
}

void HuxSectionTracker::trackPass(QList<HuxHorizon>& out)
{
  const int traces = m_lookup.traces();
  // Direction 1 walks only towards trace 0, so seeding starts at the last trace to give the first
  // horizons the longest way.
  if (m_track.direction == 1) {
    for (int t = traces - 1; t >= 0; --t)
      seedTrace(t, traces, out);
  } else {
    for (int t = 0; t < traces; ++t)
      seedTrace(t, traces, out);
  }
}

void HuxSectionTracker::seedTrace(int trace, int traceCount, QList<HuxHorizon>& out)
{
  const int count = m_lookup.count(m_family, trace);
  for (int i = 0; i < count; ++i) {
    const HuxSeisLookup::TimeAmplitude e = m_lookup.point(m_family, trace, i);
    if (HuxSeisLookup::invalidTimeAmplitude(e))
      continue;
    const double time = timeOf(e.first);
    // Most events are taken by then: walk would refuse them first thing.
    if (claimed(trace, time))
      continue;
    m_out.clear();
    m_out.push_back(Point{time, e.second, trace});
    if (!walk(trace, traceCount))
      continue;
    out.append(HuxHorizon(m_mode));
    HuxPointList& points = out.last().points();
    // The walk sets every point's trace, time and amplitude.
    points = walkedPoints(HuxPoint(HuxPoint().iline(), trace), nullptr);
    // walk returns true only for two points or more, so first and last exist and differ.
    points.first().setType(HuxPoint::First);
    points.last().setType(HuxPoint::Last);
  }
}

bool HuxSectionTracker::trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon)
{
  HuxPointList& points = horizon.points();
  if (points.isEmpty())
    return false;
  m_out.clear();
  for (const HuxPoint& p : points)
    m_out.push_back(pointOf(p));
  const bool kept = walk(seedTrace, traceCount);
  // This does not depend on kept: a horizon that grew but fell under the deletion limit returns
  // false and still holds its new points. A refused seed leaves the points alone.
  if (!m_before.empty() || m_out.size() > size_t(points.size()))
    points = walkedPoints(points.first(), &points);
  return kept;
}

HuxPointList HuxSectionTracker::walkedPoints(const HuxPoint& seed, const HuxPointList* original) const
{
  const int kept = original ? original->size() : 0;
  const size_t walked = m_out.size() - size_t(kept);
  // One block of copies of the seed, then each point's own parts.
  HuxPointList points(int(m_before.size() + size_t(kept) + walked), seed);
  HuxPoint* p = points.data();
  // The way back was stored moving away from the seed, so it is written in reverse: from seed
  // trace 10, the stored 9, 8, 7 become 7, 8, 9 ahead of the original points.
  for (auto it = m_before.rbegin(); it != m_before.rend(); ++it)
    setWalked(*p++, *it);
  for (int k = 0; k < kept; ++k)
    *p++ = (*original)[k];
  for (size_t k = size_t(kept); k < m_out.size(); ++k)
    setWalked(*p++, m_out[k]);
  return points;
}

bool HuxSectionTracker::walk(int seedTrace, int traceCount)
{
  // Cleared before the seed can be refused, because trackHorizon reads m_before even then.
  m_before.clear();
  const Point seed = m_out.front();
  // Most seeds are taken already: that test first (all three are pure).
  if (claimed(seedTrace, seed.t) || m_track.met(m_mode, seed.amp) || m_stop.met(m_mode, seed.amp))
    return false;
  claim(seedTrace, seed.t);
  // The window for the way out holds copies of the seed; for the way back of
  // direction 2 the seed and the points after it, padded with the last one.
  const int size = std::max(2, m_stop.averageSamples);
  // Two slots are the least that work: slope divides by size - 1 and the backtrack test reads
  // m_window[1].
  m_window.fill(size, seed);
  m_remaining = m_stop.lookAheadTraces;
  m_back = false;
  const unsigned direction = m_track.direction;
  if (direction == 0 || direction == 2) {
    for (int i = seedTrace + 1; i < traceCount; ++i)
      if (!step(i))
        break;
  } else if (direction == 1) {
    m_back = true;
    for (int i = seedTrace - 1; i >= 0; --i)
      if (!step(i))
        break;
  }
  if (direction == 2 && seedTrace > 0) {
    // With size 4 and points on traces 10, 11 and 12, the window becomes 10, 11, 12, 12, so the
    // slope on the way back starts from the points already found.
    m_window.fillFrom(size, m_out, int(m_out.size()));
    m_remaining = m_stop.lookAheadTraces;
    m_back = true;
    for (int i = seedTrace - 1; i >= 0; --i)
      if (!step(i))
        break;
  }
  return keep();
}

// End rule: one point is no horizon; deletion drops by length.
inline bool HuxSectionTracker::keep()
{
  const int k = int(m_before.size() + m_out.size());
  if (k == 0)
    return false;
  if (k == 1) {
    // Frees the lone seed so that another horizon may still pass through it.
    release(m_out.front().trace, m_out.front().t);
    return false;
  }
  if (!m_track.deletion)
    return true;
  // Too short a horizon gives its events back for later seeds. One dropped below for being too
  // long keeps them claimed, so they are not tracked again. A length equal to the limit passes
  // both tests.
  if (m_track.deleteLonger == 0 && k < m_track.deletionLimit) {
    for (const Point& p : m_before)
      release(p.trace, p.t);
    for (const Point& p : m_out)
      release(p.trace, p.t);
    return false;
  }
  if (m_track.deleteLonger == 1 && k > m_track.deletionLimit)
    return false;
  return true;
}

inline bool HuxSectionTracker::search(int trace, Point& best, Point& second) const
{
  return m_stop.useDT2 ? nearestTwo(trace, best, second) : nearest(trace, best);
}

inline double HuxSectionTracker::slope() const
{
  if (m_guide) {
    const Point& front = m_window.front();
    const double dip = m_guide(front.trace, front.t);
    // The guide's dip is per step to the next higher trace, so it changes sign on the way back.
    return m_back ? -dip : dip;
  }
  if (!m_track.gradient || m_window.size() < 2)
    return 0.0;
  // Mean time change per trace over the window: front 1.020 and back 1.000 in a window of 5 give
  // 0.005. A window of seed copies gives 0.
  return (m_window.front().t - m_window.back().t) / double(m_window.size() - 1);
}

inline int HuxSectionTracker::previousTrace(int trace) const
{
  // The look-ahead used up since the last accepted point is the number of traces passed over. With
  // lookAheadTraces 3 and 1 remaining, a forward step onto trace 20 has its previous point on
  // trace 17.
  const int skipped = m_stop.useLookAhead ? m_stop.lookAheadTraces - m_remaining : 0;
  return m_back ? trace + 1 + skipped : trace - 1 - skipped;
}

// One step onto trace i; false ends the horizon.
bool HuxSectionTracker::step(int i)
{
  const int p = previousTrace(i);
  Point cand = m_window.front();
  cand.trace = i;
  Point second = cand, proj = cand;
  bool found = search(i, cand, second);

  const double s = slope();
  double value = s;
  if (std::fabs(s) >= Tiny) {
    value = proj.t + s;
    proj.t = value;
    Point proj2 = proj;
    found = search(i, proj, proj2);
    // The projection chose another event than the level search. It may replace that one only if
    // the level event and the range between them are free, which keeps a horizon from jumping
    // across one already tracked.
    if (found && std::fabs(proj.t - cand.t) >= Tiny) {
      if (claimed(i, cand.t)) {
        found = false;
      } else {
        claim(i, cand.t);
        found = claimRange(i, cand.t, proj.t);
        if (found) {
          cand = proj;
          second = proj2;
        }
      }
    }
  }

  const bool mayLookAhead = m_stop.useLookAhead && m_remaining >= 1;
  if (!found) {
    if (!mayLookAhead)
      return false;
    // The trace is passed over: the window stays as it is, and the next step searches again from
    // the last accepted point.
    --m_remaining;
    return true;
  }
  // Pushed before the tests because the stop criteria read the candidate at the window's front. A
  // horizon that ends below needs no undo, as walk refills the window for the way back.
  m_window.pushFront(cand);
  if (claimed(i, cand.t))
    return false;
  if (m_track.backtrack) {
    Point back = cand;
    // The way back from the candidate must land on the previous point. If that was at 1.000 but
    // trace p has an event at 1.008, a candidate at 1.010 returns to 1.008 and the horizon ends,
    // even with look-ahead left.
    if (!nearest(p, back) || std::fabs(back.t - m_window[1].t) >= Tiny)
      return false;
  }
  if (m_track.met(m_mode, cand.amp) || m_stop.met(m_mode, m_window, value, second.t)) {
    if (!mayLookAhead)
      return false;
    m_window.undoPush();
    --m_remaining;
    return true;
  }
  accept(i, cand);
  return true;
}

inline void HuxSectionTracker::accept(int trace, const Point& cand)
{
  // Restoring the full allowance makes the limit count consecutive skipped traces, not all gaps of
  // a horizon.
  m_remaining = m_stop.lookAheadTraces;
  if (m_back && m_track.direction == 2)
    m_before.push_back(cand);
  else
    m_out.push_back(cand);
  claim(trace, cand.t);
}

inline bool HuxSectionTracker::nearest(int trace, Point& point) const
{
  const HuxSeisLookup::TimeAmplitude e = m_lookup.near(m_family, trace, positionOf(point.t));
  if (HuxSeisLookup::invalidTimeAmplitude(e))
    return false;
  point.trace = trace;
  point.amp = e.second;
  point.t = timeOf(e.first);
  return true;
}

// With no second choice the second is the best itself.
inline bool HuxSectionTracker::nearestTwo(int trace, Point& best, Point& second) const
{
  if (m_family == HuxSeisLookup::FamilyCount)
    return false;
  const float position = positionOf(best.t);
  const auto all = m_lookup.twoNear(m_allFamily, trace, position);
  HuxSeisLookup::TimeAmplitude b = all.first, c = all.second;
  if (m_family != m_allFamily) {
    b = m_lookup.near(m_family, trace, position);
    // If the followed event is the second of the two nearest, the other choice is the first.
    // Minima at 10 and 12 with a lobe only at 12, searched from 10.4, give best 12 and second 10.
    c = std::fabs(all.second.first - b.first) < Tiny ? all.first : all.second;
  }
  if (HuxSeisLookup::invalidTimeAmplitude(b))
    return false;
  if (HuxSeisLookup::invalidTimeAmplitude(c) || std::fabs(c.first - b.first) < Tiny)
    c = b;
  best = Point{timeOf(b.first), b.second, trace};
  second = Point{timeOf(c.first), c.second, trace};
  return true;
}

inline bool HuxSectionTracker::claimRange(int trace, double from, double to)
{
  if (m_family == HuxSeisLookup::FamilyCount)
    return false;
  // Checks the whole range before claiming anything, so a refusal leaves no part of it claimed.
  const auto events = m_lookup.range(m_family, trace, positionOf(from), positionOf(to));
  for (auto e = events.first; e != events.second; ++e)
    if (claimed(trace, timeOf(e->first)))
      return false;
  for (auto e = events.first; e != events.second; ++e)
    claim(trace, timeOf(e->first));
  return true;
}

bool HuxSectionTracker::nearestExtremum(int trace, HuxPoint& point) const
{
  Point q = pointOf(point);
  if (!nearest(trace, q))
    return false;
  setWalked(point, q);
  return true;
}

// The search starts at the time of best alone; the incoming time of second is not used. Both
// points stay unchanged on failure, and nothing is claimed.
bool HuxSectionTracker::nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second) const
{
  Point b = pointOf(best), c = pointOf(second);
  if (!nearestTwo(trace, b, c))
    return false;
  setWalked(best, b);
  setWalked(second, c);
  return true;
}

bool HuxSectionTracker::claimBetween(int trace, const HuxPoint& a, const HuxPoint& b)
{
  return claimRange(trace, a.time(), b.time());
}

} // namespace Kalvor
