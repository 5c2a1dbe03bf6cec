#pragma once
// The tracking rules shared by the preview's slice tracker and the picks of
// the tracking runs: seeds on every event of a trace, steps from trace to
// trace under the criteria, claims the events a horizon passes through so
// that no two horizons of one pass share one, and drops horizons by length.
//
// Points carry the trace number in the crossline field and the time
// timeOffset + position * sampleInterval (the time offset is part of every
// time from the start, so the dT limit sees the real time). The followed
// events are: snap mode 1 troughs (all minima with camels, else minima
// between zero crossings), 2 peaks likewise, 4 rising and 5 falling zero
// crossings; any other mode follows nothing. Modes 3 and 6 are two passes
// that the caller runs. The tracker borrows its lookups and criteria; one
// tracker serves one thread.

#include "HuxHorizon.h"
#include "HuxSeisLookup.h"
#include "HuxStopCriteria.h"
#include "HuxTraceTimeLookup.h"
#include "HuxTrackCriteria.h"

#include <QList>

#include <deque>
#include <vector>
#include <functional>

namespace Kalvor {

class HuxSectionTracker {
public:
  // Time dip, in ms per trace towards higher traces, at (trace, time).
  using DipGuide = std::function<double(int trace, double time)>;

  HuxSectionTracker(HuxSeisLookup& lookup, HuxTraceTimeLookup& claimed, const HuxTrackCriteria& track,
                    const HuxStopCriteria& stop, int snapMode, double timeOffset, double sampleInterval);

  // With a guide, the projection follows it instead of the horizon's gradient.
  void setDipGuide(DipGuide guide) { m_guide = std::move(guide); }

  // Loads the lookup with the section (samples fastest) and clears the claims.
  void load(const std::vector<float>& amplitudes, int samples, int traces,
            HuxSeisLookup::Families families = HuxSeisLookup::AllFamilies);
  // The lookup's families a pass of the mode reads.
  static HuxSeisLookup::Families families(int snapMode, bool camels);
  // Clears the claims for another pass over the section already loaded.
  void resetClaims();
  // Seeds every trace in the direction's order; appends the kept horizons.
  void trackPass(QList<HuxHorizon>& out);

  // The steps of a pass. seedTrace sets the first point's type to 1 and the
  // last one's to 2 on every kept horizon.
  void seedTrace(int trace, int traceCount, QList<HuxHorizon>& out);
  bool trackHorizon(int seedTrace, int traceCount, HuxHorizon& horizon);
  bool nearestExtremum(int trace, HuxPoint& point) const;
  bool nearestTwoExtrema(int trace, HuxPoint& best, HuxPoint& second) const;
  bool claimBetween(int trace, const HuxPoint& a, const HuxPoint& b);

  float positionOf(double time) const { return float((time - m_timeOffset) / m_interval); }
  double timeOf(float position) const { return m_timeOffset + double(position) * m_interval; }

private:
  using Window = std::deque<HuxPoint>;
  struct Walk {
    Window window;
    int remaining = 0;
    bool back = false;
    // The points of direction 2's way back, nearest the seed first.
    std::vector<HuxPoint> before;
  };

  bool step(int trace, Walk& walk, HuxHorizon& horizon);
  bool search(int trace, HuxPoint& best, HuxPoint& second) const;
  double slope(const Walk& walk) const;
  int previousTrace(int trace, const Walk& walk) const;
  bool refused(const Walk& walk, const HuxPoint& cand, double value, const HuxPoint& second) const;
  void accept(int trace, Walk& walk, HuxHorizon& horizon, const HuxPoint& cand);
  void fillWindow(Walk& walk, const HuxHorizon& horizon, bool back) const;
  bool keep(HuxHorizon& horizon);
  void claim(int trace, double time) { m_claimed.addTime(trace, float(time)); }
  bool claimed(int trace, double time) const { return m_claimed.hasTime(trace, float(time)); }
  void release(int trace, double time) { m_claimed.delTime(trace, float(time)); }

  HuxSeisLookup& m_lookup;
  HuxTraceTimeLookup& m_claimed;
  const HuxTrackCriteria& m_track;
  const HuxStopCriteria& m_stop;
  int m_mode;
  double m_timeOffset;
  double m_interval;
  // The followed family and the family of all events of that sign (for the
  // second best choice); FamilyCount when the mode follows nothing.
  HuxSeisLookup::Family m_family;
  HuxSeisLookup::Family m_allFamily;
  DipGuide m_guide;
  Walk m_walk;
};

} // namespace Kalvor
