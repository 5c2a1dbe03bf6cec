// The section walk against a plain reference: a straightforward copy of the
// walk (a std::deque window, one sorted list of claimed times per trace)
// must give the same horizons bit for bit (every point's position, time,
// amplitude and type) and leave the same times claimed, on a table of
// awkward sections, every snap mode and a table of criteria. Also the
// claimed-times lookup against a sorted list under random operations.

#include "EventSection.h"
#include "HuxSectionTracker.h"
#include "HuxSnapMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace Kalvor;

namespace {

// Claimed times as one sorted list per trace.
class ReferenceClaims {
public:
  // Drops all claims as well as setting the number of traces; a negative number counts as none.
  void setNTraces(int n)
  {
    m_times.assign(size_t(std::max(n, 0)), {});
  }
  // Keeps the list sorted and free of repeats, which the searches in hasTime and delTime rely on.
  // Equality is that of float, so 0 and -0 are one claim. A trace out of range is ignored.
  void addTime(int trace, float time)
  {
    if (trace < 0 || trace >= int(m_times.size()))
      return;
    std::vector<float>& times = m_times[size_t(trace)];
    const auto it = std::lower_bound(times.begin(), times.end(), time);
    if (it == times.end() || *it != time)
      times.insert(it, time);
  }
  // The time must match exactly; there is no tolerance, so callers have to round a time in the
  // same way when they claim it and when they ask for it.
  bool hasTime(int trace, float time) const
  {
    if (trace < 0 || trace >= int(m_times.size()))
      return false;
    const std::vector<float>& times = m_times[size_t(trace)];
    return std::binary_search(times.begin(), times.end(), time);
  }
  // lower_bound gives the first time not below the one sought, so a time that was not claimed
  // leaves its larger neighbour in place.
  void delTime(int trace, float time)
  {
    if (trace < 0 || trace >= int(m_times.size()))
      return;
    std::vector<float>& times = m_times[size_t(trace)];
    const auto it = std::lower_bound(times.begin(), times.end(), time);
    if (it != times.end() && *it == time)
      times.erase(it);
  }

private:
  std::vector<std::vector<float>> m_times;
};

using Family = HuxSeisLookup::Family;

// Chooses the events a horizon may step onto. Without camels only the lobe extrema count for modes
// 1 and 2. Any mode other than 1, 2, 4 and 5 gives FamilyCount, which stands for no family.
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

// The wider family that supplies the second-nearest extremum: even if only lobe extrema are
// followed, a smaller extremum close by can make the choice doubtful. For the zero crossings it is
// the same as the followed family.
Family allFamily(int mode)
{
  switch (mode) {
  case 1: return HuxSeisLookup::Minima;
  case 2: return HuxSeisLookup::Maxima;
  default: return followedFamily(mode, true);
  }
}

// Times and slopes that differ by less than this are taken as equal.
constexpr double Tiny = 1e-6;

// The walk as it was written first: a deque window refilled per seed, a
// horizon grown point by point, the way back joined at the end.
class ReferenceTracker {
public:
  using DipGuide = HuxSectionTracker::DipGuide;

  // The lookup, the claims and both criteria are held by reference and must outlive the tracker.
  // The families are fixed here, so a later change of camels has no effect. An interval of zero or
  // less becomes 1, because positionOf divides by it.
  ReferenceTracker(HuxSeisLookup& lookup, ReferenceClaims& claimed, const HuxTrackCriteria& track,
                   const HuxStopCriteria& stop, int snapMode, double timeOffset, double sampleInterval)
      : m_lookup(lookup), m_claimed(claimed), m_track(track), m_stop(stop), m_mode(snapMode),
        m_timeOffset(timeOffset), m_interval(sampleInterval > 0.0 ? sampleInterval : 1.0),
        m_family(followedFamily(snapMode, track.camels)), m_allFamily(allFamily(snapMode))
  {
  }
  void setDipGuide(DipGuide guide) { m_guide = std::move(guide); }

  void load(const std::vector<float>& amplitudes, int samples, int traces)
  {
    m_lookup.setAmpGrid(amplitudes, samples, traces, INT_MAX, DBL_MAX, -DBL_MAX);
    m_claimed.setNTraces(traces);
  }
  // Forgets the claims but keeps the loaded amplitudes, so that another pass can follow the same
  // events afresh.
  void resetClaims() { m_claimed.setNTraces(m_lookup.traces()); }

  // The order of the seeds decides the result: a horizon claims its events, and later seeds on
  // those events are passed over. Direction 1 therefore also starts from the last trace, and every
  // other direction from the first.
  void trackPass(QList<HuxHorizon>& out)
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

  // Tries each event of the trace as a seed. An event that an earlier horizon has taken is turned
  // away in trackHorizon.
  void seedTrace(int trace, int traceCount, QList<HuxHorizon>& out)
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
      // The ends are marked only now, because walking back puts points in front of the seed. A
      // kept horizon grown from a single seed has at least two points, so the two marks fall on
      // different ones.
      horizon.points().first().setType(HuxPoint::First);
      horizon.points().last().setType(HuxPoint::Last);
      out.append(horizon);
    }
  }

  // Grows the horizon from its first point and says whether it is to be kept. Directions 0 and 2
  // walk towards higher traces, 1 towards lower ones, and 2 then adds the lower side in front.
  // With any other value no step is taken.
  bool trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon)
  {
    // A copy, because the first point of the horizon changes as soon as something is put in front
    // of it.
    const HuxPoint seed = horizon.points().first();
    if (m_track.met(m_mode, seed.amplitude()) || m_stop.met(m_mode, seed.amplitude()) ||
        claimed(seedTrace, seed.time()))
      return false;
    // The seed is claimed before the walk, and keep releases it again if nothing joins it.
    claim(seedTrace, seed.time());
    Walk walk;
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
      // The way back starts from the seed again, with a window taken from the points already
      // found, so it begins with the slope known there and not with a flat one.
      fillWindow(walk, horizon, true);
      for (int i = seedTrace - 1; i >= 0; --i)
        if (!step(i, walk, horizon, true))
          break;
    }
    return keep(horizon);
  }

private:
  struct Walk {
    // The newest point is at the front and the oldest at the back.
    std::deque<HuxPoint> window;
    // The number of traces that may still be missed before the walk ends.
    int remaining = 0;
    bool back = false;
  };

  // Narrowed to float because the lookup works with float positions. With an offset of 1234.5 and
  // an interval of 2.5 the time 1244.5 is position 4, and timeOf leads back to it.
  float positionOf(double time) const { return float((time - m_timeOffset) / m_interval); }
  double timeOf(float position) const { return m_timeOffset + double(position) * m_interval; }
  // Claiming, asking and releasing all narrow the time to float in the same way, which is what
  // makes the exact comparison in the claims work.
  void claim(int trace, double time) { m_claimed.addTime(trace, float(time)); }
  bool claimed(int trace, double time) const { return m_claimed.hasTime(trace, float(time)); }
  void release(int trace, double time) { m_claimed.delTime(trace, float(time)); }

  void fillWindow(Walk& walk, const HuxHorizon& horizon, bool back) const
  {
    // At least two points are needed, since the slope takes a difference and the backtrack check
    // reads window[1].
    const int size = std::max(2, m_stop.averageSamples);
    const HuxPointList& points = horizon.points();
    walk.window.clear();
    // Forward, the seed fills every place, so the first slope is zero. Backward, the window takes
    // the horizon's first points and repeats the last if there are too few: a size of 5 and points
    // a, b, c give a, b, c, c, c.
    for (int k = 0; k < size; ++k)
      walk.window.push_back(back ? points[std::min(k, points.size() - 1)] : points.first());
    walk.remaining = m_stop.lookAheadTraces;
    walk.back = back;
  }

  // Decides on the finished horizon and on what becomes of its claims.
  bool keep(HuxHorizon& horizon)
  {
    const int k = horizon.size();
    if (k == 0)
      return false;
    // A lone point is not a horizon. Its claim is released so that another horizon can still pass
    // through the event.
    if (k == 1) {
      release(horizon.points().first().crossline(), horizon.points().first().time());
      return false;
    }
    if (!m_track.deletion)
      return true;
    // Horizons that are too short give their events back: with a limit of 10, nine points are
    // dropped and released, and ten are kept.
    if (m_track.deleteLonger == 0 && k < m_track.deletionLimit) {
      for (const HuxPoint& p : horizon.points())
        release(p.crossline(), p.time());
      return false;
    }
    // Horizons that are too long are dropped but their claims stay, so later seeds do not pick the
    // same events again. With a limit of 5 six points are dropped, and with -1 every horizon that
    // gets this far.
    if (m_track.deleteLonger == 1 && k > m_track.deletionLimit)
      return false;
    return true;
  }

  bool search(int trace, HuxPoint& best, HuxPoint& second) const
  {
    return m_stop.useDT2 ? nearestTwoExtrema(trace, best, second) : nearestExtremum(trace, best);
  }

  // The expected change of time from one trace to the next in the direction of the walk. A guide
  // takes precedence over the gradient setting; its dip is for rising trace numbers, so its sign
  // is turned on the way back.
  double slope(const Walk& walk) const
  {
    if (m_guide) {
      const HuxPoint& front = walk.window.front();
      const double dip = m_guide(front.crossline(), front.time());
      return walk.back ? -dip : dip;
    }
    if (!m_track.gradient || walk.window.size() < 2)
      return 0.0;
    // The mean over the whole window: three points with 108 at the front and 100 at the back give
    // 8 / 2 = 4 per trace.
    return (walk.window.front().time() - walk.window.back().time()) / double(walk.window.size() - 1);
  }

  // Tries to carry the horizon onto trace i. True means that the walk may go on, which includes a
  // trace that was missed and only used up look-ahead; false ends the walk in this direction.
  bool step(int i, Walk& walk, HuxHorizon& horizon, bool before = false)
  {
    const int skipped = m_stop.useLookAhead ? m_stop.lookAheadTraces - walk.remaining : 0;
    // The trace of the last accepted point. With a look-ahead of 3 of which 1 remains, two traces
    // were missed, so at i = 10 going forward p is 10 - 1 - 2 = 7.
    const int p = walk.back ? i + 1 + skipped : i - 1 - skipped;
    // Kept so that the window can be put back as it was if the candidate is refused further down.
    const HuxPoint oldest = walk.window.back();
    // The candidate starts with the time of the newest point, and the first search looks for the
    // event nearest to that time, as if the horizon ran flat.
    HuxPoint cand = walk.window.front();
    cand.setCrossline(i);
    HuxPoint second = cand, proj = cand;
    bool found = search(i, cand, second);
    const double s = slope(walk);
    // Handed to the stop criteria below: the projected time if there is a slope, otherwise the
    // slope itself, which is then practically zero.
    double value = s;
    if (std::fabs(s) >= Tiny) {
      value = proj.time() + s;
      proj.setTime(value);
      HuxPoint proj2 = proj;
      // The search round the projected time replaces the result of the flat one, whether or not it
      // finds anything.
      found = search(i, proj, proj2);
      // The flat and the projected search ended on different events. The projected one is taken
      // only if the flat one and those between are free, and these are then claimed as well, so
      // that no later horizon can run through the gap. The flat event stays claimed even if
      // claimBetween refuses.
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
    // Nothing was found here. The window is left alone, so the next trace is searched from the
    // same last point.
    if (!found) {
      if (!mayLookAhead)
        return false;
      --walk.remaining;
      return true;
    }
    walk.window.pop_back();
    walk.window.push_front(cand);
    // Meeting an event that is already taken ends the walk even if look-ahead remains.
    if (claimed(i, cand.time()))
      return false;
    // Looks back from the candidate to the trace of the last accepted point. The nearest event
    // there must be that very point, now at window[1]; otherwise the candidate belongs to a
    // neighbouring event.
    if (m_track.backtrack) {
      HuxPoint back = cand;
      if (!nearestExtremum(p, back) || std::fabs(back.time() - walk.window[1].time()) >= Tiny)
        return false;
    }
    // The criteria are judged with the candidate already in the window, so it counts in any
    // average taken over it. If look-ahead remains, the candidate is taken out and the oldest
    // point put back, and the walk goes on as if this trace had held nothing.
    if (m_track.met(m_mode, cand.amplitude()) || m_stop.met(m_mode, walk.window, value, second)) {
      if (!mayLookAhead)
        return false;
      walk.window.pop_front();
      walk.window.push_back(oldest);
      --walk.remaining;
      return true;
    }
    // An accepted point restores the full look-ahead, so the limit applies to traces missed in a
    // row.
    walk.remaining = m_stop.lookAheadTraces;
    // Points found on the way back go in front, which keeps the horizon in order of rising traces
    // when both directions are walked.
    if (before)
      horizon.points().prepend(cand);
    else
      horizon.append(cand);
    claim(i, cand.time());
    return true;
  }

  // The time in point is where the search starts and is then replaced by the event found. If there
  // is none, point stays as it was.
  bool nearestExtremum(int trace, HuxPoint& point) const
  {
    const HuxSeisLookup::TimeAmplitude e = m_lookup.near(m_family, trace, positionOf(point.time()));
    if (HuxSeisLookup::invalidTimeAmplitude(e))
      return false;
    point.setCrossline(trace);
    point.setAmplitude(e.second);
    point.setTime(timeOf(e.first));
    return true;
  }

  bool nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second) const
  {
    if (m_family == HuxSeisLookup::FamilyCount)
      return false;
    const float position = positionOf(best.time());
    const std::pair<HuxSeisLookup::TimeAmplitude, HuxSeisLookup::TimeAmplitude> all =
        m_lookup.twoNear(m_allFamily, trace, position);
    HuxSeisLookup::TimeAmplitude b = all.first, c = all.second;
    if (m_family != m_allFamily) {
      // The nearest followed event can be either of the two nearest overall, or neither. If the
      // two overall are at 10.2 and 14.0 and the lobe is the one at 14.0, the second becomes 10.2;
      // otherwise the second-nearest overall is used.
      b = m_lookup.near(m_family, trace, position);
      c = std::fabs(all.second.first - b.first) < Tiny ? all.first : all.second;
    }
    if (HuxSeisLookup::invalidTimeAmplitude(b))
      return false;
    // Without a distinct second event, second is set to the same event as best, so it holds usable
    // values in any case.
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

  // All or nothing: every event is checked before the first is claimed, so a refusal leaves no new
  // claims from here. No events between the two points counts as success.
  bool claimBetween(int trace, const HuxPoint& a, const HuxPoint& b)
  {
    if (m_family == HuxSeisLookup::FamilyCount)
      return false;
    const std::vector<HuxSeisLookup::TimeAmplitude> events =
        m_lookup.between(m_family, trace, positionOf(a.time()), positionOf(b.time()));
    for (const HuxSeisLookup::TimeAmplitude& e : events)
      if (claimed(trace, timeOf(e.first)))
        return false;
    for (const HuxSeisLookup::TimeAmplitude& e : events)
      claim(trace, timeOf(e.first));
    return true;
  }

  HuxSeisLookup& m_lookup;
  ReferenceClaims& m_claimed;
  const HuxTrackCriteria& m_track;
  const HuxStopCriteria& m_stop;
  int m_mode;
  double m_timeOffset;
  double m_interval;
  Family m_family;
  Family m_allFamily;
  DipGuide m_guide;
};

// A section and its time axis.
struct Section {
  std::string name;
  // Stored trace after trace: sample k of trace t is at t * samples + k.
  std::vector<float> values;
  int samples;
  int traces;
  double timeOffset;
  double interval;
};

// Each value keeps the fraction smooth of the one before it in the trace, so a higher fraction
// gives wider lobes. Traces start again from zero and are independent of each other, and the fixed
// seed makes every run with the same library use the same section.
std::vector<float> noise(int samples, int traces, unsigned seed, double smooth)
{
  std::mt19937 rng(seed);
  std::normal_distribution<double> n(0.0, 1.0);
  std::vector<float> v(size_t(samples) * size_t(traces));
  for (int t = 0; t < traces; ++t) {
    double a = 0.0;
    for (int k = 0; k < samples; ++k) {
      a = smooth * a + n(rng);
      v[size_t(t) * samples + k] = float(a);
    }
  }
  return v;
}

// Correlated traces: layers that dip and cross, with noise between.
std::vector<float> layered(int samples, int traces, unsigned seed)
{
  std::vector<float> v = noise(samples, traces, seed, 0.3);
  for (int t = 0; t < traces; ++t)
    for (int k = 0; k < samples; ++k) {
      const double x = double(k);
      // The first sine rises by about 0.05 / 0.45 = 0.11 samples per trace and the second falls by
      // about 0.11 / 0.21 = 0.52, so the layers cross. On every seventh trace the second changes
      // sign, which breaks the events there.
      v[size_t(t) * samples + k] = float(0.3 * v[size_t(t) * samples + k] + 2.0 * std::sin(0.45 * x + 0.05 * t) +
                                         1.2 * std::sin(0.21 * x - 0.11 * t) * (t % 7 == 3 ? -1.0 : 1.0));
    }
  return v;
}

std::vector<Section> sections()
{
  std::vector<Section> out;
  out.push_back({"noise", noise(70, 45, 11, 0.6), 70, 45, 0.0, 4.0});
  out.push_back({"layers, late start, 2.5 ms", layered(90, 50, 12), 90, 50, 1234.5, 2.5});
  out.push_back({"layers, fine 0.3 ms", layered(80, 40, 13), 80, 40, 17.0, 0.3});
  {
    // Plateaus and exact zeros: amplitudes rounded to a few levels.
    std::vector<float> v = layered(64, 36, 14);
    // Rounds to steps of 2/3: 0.5 becomes 0.667 and 0.3 becomes exactly 0. Neighbouring samples
    // then often agree, which makes flat extrema and zeros that lie on a sample.
    for (float& a : v)
      a = std::round(a * 1.5f) / 1.5f;
    out.push_back({"flat runs and zeros", v, 64, 36, 8.0, 4.0});
  }
  {
    // Dead samples: NaN holes on some traces and a dead trace.
    std::vector<float> v = layered(60, 40, 15);
    // Samples 21 to 29 are dead on every fifth trace from trace 2, sample 44 on every third, and
    // trace 17 throughout, so a walk meets gaps inside a trace as well as a trace with no events.
    for (int t = 0; t < 40; ++t)
      for (int k = 0; k < 60; ++k)
        if ((t % 5 == 2 && k > 20 && k < 30) || t == 17 || (k == 44 && t % 3 == 0))
          v[size_t(t) * 60 + k] = std::numeric_limits<float>::quiet_NaN();
    out.push_back({"dead samples", v, 60, 40, 0.0, 4.0});
  }
  {
    // The last two events almost meet between traces 14 and 15, at 40.0 and 40.3, while others
    // begin or end inside the section or cross.
    EventSection s(50, 30);
    s.event(0, 29, 10.0, -1.0f, 0.4).event(0, 29, 30.0, 1.0f, -0.5).event(3, 20, 22.0, -0.8f, 0.1)
        .event(5, 25, 15.0, 0.3f).event(0, 14, 40.0, -0.2f).event(15, 29, 40.3, -0.25f);
    out.push_back({"crossing events", s.values(), 50, 30, 100.0, 4.0});
  }
  // The smallest sections: a single trace leaves no step to take, two leave one, and three samples
  // leave hardly any room for an extremum.
  out.push_back({"one trace", noise(40, 1, 16, 0.5), 40, 1, 0.0, 4.0});
  out.push_back({"two traces", noise(40, 2, 17, 0.5), 40, 2, 0.0, 1.0});
  out.push_back({"three samples", noise(3, 12, 18, 0.5), 3, 12, 0.0, 4.0});
  return out;
}

struct Criteria {
  std::string name;
  // Changes only what differs from the default criteria, so each entry tries one rule or one
  // combination.
  std::function<void(HuxTrackCriteria&, HuxStopCriteria&)> set;
  bool guide = false;
};

std::vector<Criteria> criteria()
{
  using T = HuxTrackCriteria;
  using S = HuxStopCriteria;
  // Limits are also tried at their edges: a look-ahead of 0 though it is switched on, a window of
  // 1 that has to be treated as 2, a deletion limit of -1, and a direction and a deletion kind
  // that select none of the branches.
  return {
      {"defaults", [](T&, S&) {}},
      {"direction 0", [](T& t, S&) { t.direction = 0; }},
      {"direction 1", [](T& t, S&) { t.direction = 1; }},
      {"direction 3", [](T& t, S&) { t.direction = 3; }},
      {"no camels", [](T& t, S&) { t.camels = false; }},
      {"no gradient, wide dT", [](T& t, S& s) { t.gradient = false; s.maxDT = 20.0; }},
      {"backtrack", [](T& t, S&) { t.backtrack = true; }},
      {"backtrack with look-ahead 3", [](T& t, S& s) { t.backtrack = true; s.useLookAhead = true; s.lookAheadTraces = 3; }},
      {"look-ahead 3, tight dT", [](T&, S& s) { s.useLookAhead = true; s.lookAheadTraces = 3; s.maxDT = 2.0; }},
      {"look-ahead 0", [](T&, S& s) { s.useLookAhead = true; s.lookAheadTraces = 0; }},
      {"delete shorter than 10", [](T& t, S&) { t.deletion = true; t.deleteLonger = 0; t.deletionLimit = 10; }},
      {"delete longer than 5", [](T& t, S&) { t.deletion = true; t.deleteLonger = 1; t.deletionLimit = 5; }},
      {"delete longer than -1", [](T& t, S&) { t.deletion = true; t.deleteLonger = 1; t.deletionLimit = -1; }},
      {"deletion kind 2", [](T& t, S&) { t.deletion = true; t.deleteLonger = 2; }},
      {"dT2", [](T&, S& s) { s.useDT2 = true; s.minDT2 = 2.0; }},
      {"dT2 without camels, direction 1", [](T& t, S& s) { s.useDT2 = true; s.minDT2 = 1.0; t.camels = false; t.direction = 1; }},
      {"d(dT)", [](T&, S& s) { s.useDDT = true; s.maxDDT = 1.0; }},
      {"average of 5, dA/A 20%", [](T&, S& s) { s.useAverage = true; s.averageSamples = 5; s.useRelativeAmplitude = true; s.relativeAmplitudeLimit = 20; }},
      {"window 2, dA/A 30%", [](T&, S& s) { s.averageSamples = 2; s.useRelativeAmplitude = true; s.relativeAmplitudeLimit = 30; }},
      {"window 9 with look-ahead", [](T&, S& s) { s.averageSamples = 9; s.useLookAhead = true; s.lookAheadTraces = 2; s.useRelativeAmplitude = true; s.relativeAmplitudeLimit = 25; }},
      {"window 1", [](T&, S& s) { s.averageSamples = 1; }},
      {"deviation 60%", [](T&, S& s) { s.useDeviation = true; s.deviationPercent = 60.0; }},
      {"MinMax, delete shorter than 10, dT 8 ms + 1.5 ms/s, dA/A 30%",
       [](T& t, S& s) {
         s.useMinMax = true; s.minTrough = -1e30; s.maxTrough = -0.2; s.minPeak = 0.2; s.maxPeak = 1e30;
         t.deletion = true; t.deleteLonger = 0; t.deletionLimit = 10;
         s.maxDT = 8.0; s.dTIncrease = 0.0015; s.useRelativeAmplitude = true; s.relativeAmplitudeLimit = 30;
       }},
      {"dip guide", [](T&, S&) {}, true},
      {"dip guide, direction 1, look-ahead", [](T& t, S& s) { t.direction = 1; s.useLookAhead = true; s.lookAheadTraces = 2; }, true},
  };
}

// A guide with real dips, dips below the projection threshold and exact zeros.
double guideDip(int trace, double time)
{
  switch (trace % 4) {
  case 0: return 0.0;
  // Below Tiny, so the walk does not project with it, but the value still reaches the stop
  // criteria as it is.
  case 1: return 1e-7;
  case 2: return 0.8 * std::sin(0.01 * time);
  default: return -1.7;
  }
}

// Stricter than ==: 0 and -0 differ, and a NaN equals another with the same bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first difference between two lists of horizons, or "".
std::string difference(const QList<HuxHorizon>& want, const QList<HuxHorizon>& got)
{
  // Horizons are compared pair by pair in the order they were found, so the counts have to agree
  // first.
  if (want.size() != got.size())
    return "horizon count " + std::to_string(want.size()) + " against " + std::to_string(got.size());
  for (int h = 0; h < want.size(); ++h) {
    const HuxPointList& a = want[h].points();
    const HuxPointList& b = got[h].points();
    const std::string at = "horizon " + std::to_string(h);
    // Equal point counts are needed before the loop below may index both lists with k.
    if (want[h].snapMode() != got[h].snapMode() || a.size() != b.size())
      return at + ": mode or point count";
    for (int k = 0; k < a.size(); ++k)
      if (a[k].iline() != b[k].iline() || a[k].crossline() != b[k].crossline() || !sameBits(a[k].time(), b[k].time()) ||
          !sameBits(a[k].amplitude(), b[k].amplitude()) || a[k].type() != b[k].type() ||
          a[k].connections() != b[k].connections())
        return at + ", point " + std::to_string(k) + " (trace " + std::to_string(a[k].crossline()) + ")";
  }
  return {};
}

// Every event time of every family, claimed in one and not the other.
std::string claimDifference(const HuxSeisLookup& lookup, const ReferenceClaims& want, const HuxTraceTimeLookup& got,
                            double timeOffset, double interval)
{
  // The two kinds of claims store their times differently, so they are compared by asking both
  // about each event time. The time is computed as timeOf does and then narrowed, or the exact
  // lookup would miss it.
  for (int f = 0; f < HuxSeisLookup::FamilyCount; ++f)
    for (int t = 0; t < lookup.traces(); ++t)
      for (int i = 0; i < lookup.count(Family(f), t); ++i) {
        const float time = float(timeOffset + double(lookup.point(Family(f), t, i).first) * interval);
        if (want.hasTime(t, time) != got.hasTime(t, time))
          return "claim of " + std::to_string(time) + " on trace " + std::to_string(t);
      }
  return {};
}

} // namespace

TEST(HuxSectionWalk, SameHorizonsAsThePlainWalk)
{
  int horizons = 0;
  // 9 sections, 25 sets of criteria and 8 modes make 1800 combinations.
  for (const Section& section : sections())
    for (const Criteria& c : criteria())
      for (int snapMode = 0; snapMode <= 7; ++snapMode) {
        HuxTrackCriteria track;
        HuxStopCriteria stop(section.timeOffset + 40.0);
        // The criteria are completed before the trackers are made, because the reference reads the
        // families from them in its constructor.
        c.set(track, stop);
        stop.setAmplitudeRange(-2.5f, 3.0f);
        // Each walk has its own lookup and claims, so neither can profit from or be disturbed by
        // what the other leaves behind.
        HuxSeisLookup wantLookup, gotLookup;
        ReferenceClaims wantClaims;
        HuxTraceTimeLookup gotClaims;
        // Both lists gather the horizons of all passes, so the comparison after the second pass
        // also covers the first.
        QList<HuxHorizon> want, got;
        bool loaded = false;
        const std::string where = section.name + ", " + c.name + ", mode " + std::to_string(snapMode);
        // Two-pass modes share one load and clear only the claims, as the picks do.
        for (int pass : snapPasses(snapMode)) {
          ReferenceTracker reference(wantLookup, wantClaims, track, stop, pass, section.timeOffset, section.interval);
          HuxSectionTracker tracker(gotLookup, gotClaims, track, stop, pass, section.timeOffset, section.interval);
          if (c.guide) {
            reference.setDipGuide(guideDip);
            tracker.setDipGuide(guideDip);
          }
          // Only the first pass loads. The trackers are new in each pass, but the amplitudes stay
          // in the lookups that they share.
          if (loaded) {
            reference.resetClaims();
            tracker.resetClaims();
          } else {
            reference.load(section.values, section.samples, section.traces);
            tracker.load(section.values, section.samples, section.traces);
          }
          loaded = true;
          reference.trackPass(want);
          tracker.trackPass(got);
          // An empty string means no difference; otherwise the failure message names the first
          // horizon and point that disagree.
          ASSERT_EQ(difference(want, got), "") << where << ", pass " << pass;
          ASSERT_EQ(claimDifference(gotLookup, wantClaims, gotClaims, section.timeOffset, section.interval), "")
              << where << ", pass " << pass;
        }
        horizons += want.size();
      }
  // The table must reach the walk at all.
  EXPECT_GT(horizons, 1000);
}

// trackHorizon on a horizon that is given (its seed's inline, type and name
// go with every point the walk adds; points already there stay as they are).
TEST(HuxSectionWalk, GivenHorizonsAsThePlainWalk)
{
  const Section section = sections()[1];
  for (const Criteria& c : criteria()) {
    HuxTrackCriteria track;
    HuxStopCriteria stop(section.timeOffset);
    c.set(track, stop);
    HuxSeisLookup wantLookup, gotLookup;
    ReferenceClaims wantClaims;
    HuxTraceTimeLookup gotClaims;
    ReferenceTracker reference(wantLookup, wantClaims, track, stop, 2, section.timeOffset, section.interval);
    HuxSectionTracker tracker(gotLookup, gotClaims, track, stop, 2, section.timeOffset, section.interval);
    reference.load(section.values, section.samples, section.traces);
    tracker.load(section.values, section.samples, section.traces);
    // The first and the last trace leave only one direction to walk. The claims stay from seed to
    // seed, so later seeds also meet events that are already taken.
    for (int trace : {0, 7, 24, section.traces - 1})
      for (int i = 0; i < gotLookup.count(HuxSeisLookup::Maxima, trace); i += 3) {
        const HuxSeisLookup::TimeAmplitude e = gotLookup.point(HuxSeisLookup::Maxima, trace, i);
        // Inline 5 and the type Last stand out from the values of a fresh point, so it shows
        // whether the walk passes them on to the points it adds.
        HuxPoint seed(5, trace, section.timeOffset + double(e.first) * section.interval, e.second, HuxPoint::Last);
        seed.setName(QStringLiteral("seed"));
        HuxHorizon a(2), b(2);
        a.append(seed);
        b.append(seed);
        // Applies to events 3, 9, 15 and so on. The horizon then has two points at the start, so
        // it is not dropped as a lone point even if no step succeeds.
        if (i % 2 == 1) {
          // A point of another trace already in the horizon.
          const HuxPoint extra(9, trace + 1, seed.time() + 1.0, 0.5f);
          a.append(extra);
          b.append(extra);
        }
        const bool kept = reference.trackHorizon(trace, section.traces, a);
        EXPECT_EQ(tracker.trackHorizon(trace, section.traces, b), kept) << c.name << ", trace " << trace;
        QList<HuxHorizon> want{a}, got{b};
        // Compared even if the horizon was not kept, since both walks must leave it in the same
        // state.
        ASSERT_EQ(difference(want, got), "") << c.name << ", trace " << trace << ", event " << i;
        // Names are compared here because difference does not look at them.
        for (int k = 0; k < a.size(); ++k)
          ASSERT_EQ(a.points()[k].name(), b.points()[k].name());
      }
    EXPECT_EQ(claimDifference(gotLookup, wantClaims, gotClaims, section.timeOffset, section.interval), "") << c.name;
  }
}

// Random operations against sorted lists, with many times in one sample's
// slot, times outside the section, signed zeros and infinities, traces out
// of range, and the sampling changed between rounds.
TEST(HuxTraceTimeLookup, SameAnswersAsSortedListsWithAnySampling)
{
  struct Sampling {
    int traces, samples;
    double offset, interval;
  };
  // The last three are the limits: a single sample, no samples at all, and an interval of zero,
  // for which a time cannot be turned into a sample number by division.
  const Sampling samplings[] = {{7, 20, 0.0, 4.0}, {3, 50, -12.5, 0.5}, {9, 5, 1000.0, 2.0},
                                {4, 1, 0.0, 4.0},  {5, 0, 0.0, 4.0},    {6, 30, 0.0, 0.0}};
  std::mt19937 rng(5);
  // One lookup serves all rounds, so each new sampling has to clear the claims of the round
  // before; the reference starts empty each time.
  HuxTraceTimeLookup got;
  for (int round = 0; round < 40; ++round) {
    const Sampling& s = samplings[round % 6];
    // Every seventh round sets only the number of traces. Seven and the six samplings do not fall
    // into step, so these rounds 6, 13, 20, 27 and 34 each meet another sampling.
    const bool lists = round % 7 == 6;
    if (lists)
      got.setNTraces(s.traces);
    else
      got.setSampling(s.traces, s.samples, s.offset, s.interval);
    ReferenceClaims want;
    want.setNTraces(s.traces);
    ASSERT_EQ(got.nTraces(), s.traces);
    // A pool of times: each sample's start, a few within it, its neighbours
    // in float, and some awkward ones.
    std::vector<float> pool;
    // Runs two samples beyond either end, so that claims outside the section are tried too.
    for (int k = -2; k <= s.samples + 2; ++k) {
      const float t = float(s.offset + k * s.interval);
      // The neighbours one float step away fall next to a sample's start, where rounding could put
      // a time in the wrong slot, and they must still count as separate times.
      pool.insert(pool.end(), {t, std::nextafter(t, -1e30f), std::nextafter(t, 1e30f), float(t + 0.3 * s.interval),
                               float(t + 0.7 * s.interval)});
    }
    pool.insert(pool.end(), {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f,
                             std::numeric_limits<float>::denorm_min()});
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    // Traces run from -1 to the trace count, so one on either side is out of range and must be
    // ignored by both.
    std::uniform_int_distribution<int> traceOf(-1, s.traces), op(0, 2);
    for (int n = 0; n < 3000; ++n) {
      const int trace = traceOf(rng);
      const float time = pool[pick(rng)];
      // One third each of adding, removing and leaving alone, so that the claims neither pile up
      // nor run out and removals often meet times that are not there.
      switch (op(rng)) {
      case 0: want.addTime(trace, time); got.addTime(trace, time); break;
      case 1: want.delTime(trace, time); got.delTime(trace, time); break;
      default: break;
      }
      const int probeTrace = traceOf(rng);
      const float probe = pool[pick(rng)];
      ASSERT_EQ(got.hasTime(probeTrace, probe), want.hasTime(probeTrace, probe))
          << "round " << round << ", operation " << n << ", trace " << probeTrace << ", time " << probe;
    }
    // After the random probes, every time in the pool is asked for on every trace, which finds
    // damage that no probe happened to touch.
    for (int t = -1; t <= s.traces; ++t)
      for (float time : pool)
        ASSERT_EQ(got.hasTime(t, time), want.hasTime(t, time)) << "round " << round << ", trace " << t;
  }
  // NaN equals no time: it is neither kept nor found, and disturbs nothing.
  got.setSampling(2, 10, 0.0, 1.0);
  // A valid claim is placed on the same trace so that the NaN calls have something they could
  // disturb.
  got.addTime(1, 3.0f);
  got.addTime(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(got.hasTime(1, std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(got.hasTime(1, 3.0f));
  got.delTime(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(got.hasTime(1, 3.0f));
}
