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

Family allFamily(int mode)
{
  switch (mode) {
  case 1: return HuxSeisLookup::Minima;
  case 2: return HuxSeisLookup::Maxima;
  default: return followedFamily(mode, true);
  }
}

constexpr double Tiny = 1e-6;

} // namespace

HuxSectionTracker::HuxSectionTracker(HuxSeisLookup& lookup, HuxTraceTimeLookup& claimed,
                                     const HuxTrackCriteria& track, const HuxStopCriteria& stop, int snapMode,
                                     double timeOffset, double sampleInterval)
    : m_lookup(lookup), m_claimed(claimed), m_track(track), m_stop(stop), m_mode(snapMode),
      m_timeOffset(timeOffset), m_interval(sampleInterval > 0.0 ? sampleInterval : 1.0),
      m_family(followedFamily(snapMode, track.camels)), m_allFamily(allFamily(snapMode))
{
}

HuxSeisLookup::Families HuxSectionTracker::families(int snapMode, bool camels)
{
  return (HuxSeisLookup::familyBit(followedFamily(snapMode, camels)) | HuxSeisLookup::familyBit(allFamily(snapMode))) &
         HuxSeisLookup::AllFamilies;
}

void HuxSectionTracker::load(const std::vector<float>& amplitudes, int samples, int traces,
                             HuxSeisLookup::Families families)
{
  m_lookup.setAmpGrid(amplitudes, samples, traces, INT_MAX, DBL_MAX, -DBL_MAX, families);
  m_claimed.setNTraces(traces);
}

void HuxSectionTracker::resetClaims()
{
  m_claimed.setNTraces(m_lookup.traces());
}

void HuxSectionTracker::trackPass(QList<HuxHorizon>& out)
{
  const int traces = m_lookup.traces();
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
    HuxHorizon horizon(m_mode);
    horizon.append(HuxPoint(HuxPoint().iline(), trace, timeOf(e.first), e.second));
    if (!trackHorizon(trace, traceCount, horizon))
      continue;
    horizon.points().first().setType(HuxPoint::First);
    horizon.points().last().setType(HuxPoint::Last);
    out.append(horizon);
  }
}

bool HuxSectionTracker::trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon)
{
  const HuxPoint seed = horizon.points().first();
  if (m_track.met(m_mode, seed.amplitude()) || m_stop.met(m_mode, seed.amplitude()) ||
      claimed(seedTrace, seed.time()))
    return false;
  claim(seedTrace, seed.time());
  // One walk serves every seed: its window keeps its storage.
  Walk& walk = m_walk;
  fillWindow(walk, horizon, false);
  const unsigned direction = m_track.direction;
  if (direction == 0 || direction == 2) {
    for (int i = seedTrace + 1; i < traceCount; ++i)
      if (!step(i, walk, horizon))
        break;
  } else if (direction == 1) {
    walk.back = true;
    for (int i = seedTrace - 1; i >= 0; --i)
      if (!step(i, walk, horizon))
        break;
  }
  if (direction == 2 && seedTrace > 0) {
    fillWindow(walk, horizon, true);
    walk.before.clear();
    for (int i = seedTrace - 1; i >= 0; --i)
      if (!step(i, walk, horizon))
        break;
    // The points of the way back go before the others at once.
    if (!walk.before.empty()) {
      HuxPointList& points = horizon.points();
      HuxPointList joined;
      joined.reserve(int(walk.before.size()) + points.size());
      for (auto it = walk.before.rbegin(); it != walk.before.rend(); ++it)
        joined.append(*it);
      joined += points;
      points = std::move(joined);
    }
  }
  return keep(horizon);
}

// The window for the way out holds copies of the seed; for the way back of
// direction 2 the seed and the points after it, padded with the last one.
void HuxSectionTracker::fillWindow(Walk& walk, const HuxHorizon& horizon, bool back) const
{
  const int size = std::max(2, m_stop.averageSamples);
  const HuxPointList& points = horizon.points();
  walk.window.clear();
  for (int k = 0; k < size; ++k)
    walk.window.push_back(back ? points[std::min(k, points.size() - 1)] : points.first());
  walk.remaining = m_stop.lookAheadTraces;
  walk.back = back;
}

// End rule: one point is no horizon; deletion drops by length.
bool HuxSectionTracker::keep(HuxHorizon& horizon)
{
  const int k = horizon.size();
  if (k == 0)
    return false;
  if (k == 1) {
    release(horizon.points().first().crossline(), horizon.points().first().time());
    return false;
  }
  if (!m_track.deletion)
    return true;
  if (m_track.deleteLonger == 0 && k < m_track.deletionLimit) {
    for (const HuxPoint& p : horizon.points())
      release(p.crossline(), p.time());
    return false;
  }
  if (m_track.deleteLonger == 1 && k > m_track.deletionLimit)
    return false;
  return true;
}

bool HuxSectionTracker::search(int trace, HuxPoint& best, HuxPoint& second) const
{
  return m_stop.useDT2 ? nearestTwoExtrema(trace, best, second) : nearestExtremum(trace, best);
}

double HuxSectionTracker::slope(const Walk& walk) const
{
  if (m_guide) {
    const HuxPoint& front = walk.window.front();
    const double dip = m_guide(front.crossline(), front.time());
    return walk.back ? -dip : dip;
  }
  if (!m_track.gradient || walk.window.size() < 2)
    return 0.0;
  return (walk.window.front().time() - walk.window.back().time()) / double(walk.window.size() - 1);
}

int HuxSectionTracker::previousTrace(int trace, const Walk& walk) const
{
  const int skipped = m_stop.useLookAhead ? m_stop.lookAheadTraces - walk.remaining : 0;
  return walk.back ? trace + 1 + skipped : trace - 1 - skipped;
}

// One step onto trace i; false ends the horizon.
bool HuxSectionTracker::step(int i, Walk& walk, HuxHorizon& horizon)
{
  const int p = previousTrace(i, walk);
  const HuxPoint oldest = walk.window.back();
  HuxPoint cand = walk.window.front();
  cand.setCrossline(i);
  HuxPoint second = cand, proj = cand;
  bool found = search(i, cand, second);

  const double s = slope(walk);
  double value = s;
  if (std::fabs(s) >= Tiny) {
    value = proj.time() + s;
    proj.setTime(value);
    HuxPoint proj2 = proj;
    found = search(i, proj, proj2);
    if (found && std::fabs(proj.time() - cand.time()) >= Tiny) {
      if (claimed(i, cand.time())) {
        found = false;
      } else {
        claim(i, cand.time());
        found = claimBetween(i, cand, proj);
        if (found) {
          cand = proj;
          second = proj2;
        }
      }
    }
  }

  const bool mayLookAhead = m_stop.useLookAhead && walk.remaining >= 1;
  if (!found) {
    if (!mayLookAhead)
      return false;
    --walk.remaining;
    return true;
  }
  walk.window.pop_back();
  walk.window.push_front(cand);
  if (claimed(i, cand.time()))
    return false;
  if (m_track.backtrack) {
    HuxPoint back = cand;
    if (!nearestExtremum(p, back) || std::fabs(back.time() - walk.window[1].time()) >= Tiny)
      return false;
  }
  if (refused(walk, cand, value, second)) {
    if (!mayLookAhead)
      return false;
    walk.window.pop_front();
    walk.window.push_back(oldest);
    --walk.remaining;
    return true;
  }
  accept(i, walk, horizon, cand);
  return true;
}

bool HuxSectionTracker::refused(const Walk& walk, const HuxPoint& cand, double value, const HuxPoint& second) const
{
  return m_track.met(m_mode, cand.amplitude()) || m_stop.met(m_mode, walk.window, value, second);
}

void HuxSectionTracker::accept(int trace, Walk& walk, HuxHorizon& horizon, const HuxPoint& cand)
{
  walk.remaining = m_stop.lookAheadTraces;
  if (walk.back && m_track.direction == 2)
    walk.before.push_back(cand);
  else
    horizon.append(cand);
  claim(trace, cand.time());
}

bool HuxSectionTracker::nearestExtremum(int trace, HuxPoint& point) const
{
  const HuxSeisLookup::TimeAmplitude e = m_lookup.near(m_family, trace, positionOf(point.time()));
  if (HuxSeisLookup::invalidTimeAmplitude(e))
    return false;
  point.setCrossline(trace);
  point.setAmplitude(e.second);
  point.setTime(timeOf(e.first));
  return true;
}

// With no second choice the second is the best itself.
bool HuxSectionTracker::nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second) const
{
  if (m_family == HuxSeisLookup::FamilyCount)
    return false;
  const float position = positionOf(best.time());
  const auto all = m_lookup.twoNear(m_allFamily, trace, position);
  HuxSeisLookup::TimeAmplitude b = all.first, c = all.second;
  if (m_family != m_allFamily) {
    b = m_lookup.near(m_family, trace, position);
    c = std::fabs(all.second.first - b.first) < Tiny ? all.first : all.second;
  }
  if (HuxSeisLookup::invalidTimeAmplitude(b))
    return false;
  if (HuxSeisLookup::invalidTimeAmplitude(c) || std::fabs(c.first - b.first) < Tiny)
    c = b;
  best.setCrossline(trace);
  best.setAmplitude(b.second);
  best.setTime(timeOf(b.first));
  second.setCrossline(trace);
  second.setAmplitude(c.second);
  second.setTime(timeOf(c.first));
  return true;
}

bool HuxSectionTracker::claimBetween(int trace, const HuxPoint& a, const HuxPoint& b)
{
  if (m_family == HuxSeisLookup::FamilyCount)
    return false;
  const auto events = m_lookup.range(m_family, trace, positionOf(a.time()), positionOf(b.time()));
  for (auto e = events.first; e != events.second; ++e)
    if (claimed(trace, timeOf(e->first)))
      return false;
  for (auto e = events.first; e != events.second; ++e)
    claim(trace, timeOf(e->first));
  return true;
}

} // namespace Kalvor
