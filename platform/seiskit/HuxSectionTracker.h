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
#include "HuxPointWindow.h"
#include "HuxSeisLookup.h"
#include "HuxStopCriteria.h"
#include "HuxTraceTimeLookup.h"
#include "HuxTrackCriteria.h"

#include <QList>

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
  using Point = HuxPointWindow::Point;
  // The small steps below are defined inline in the source, so that the
  // walk inlines them although the library exports its symbols.

  // Walks from the first point of m_out (after any points it holds) and
  // applies the end rule; the way back of direction 2 goes into m_before.
  bool walk(int seedTrace, int traceCount);
  bool keep();
  // The walked points, the way back first; the parts a walk does not change
  // are the seed's. original, when given, stands for the first points of m_out.
  HuxPointList walkedPoints(const HuxPoint& seed, const HuxPointList* original) const;
  bool step(int trace);
  bool nearest(int trace, Point& point) const;
  bool nearestTwo(int trace, Point& best, Point& second) const;
  bool search(int trace, Point& best, Point& second) const;
  bool claimRange(int trace, double from, double to);
  double slope() const;
  int previousTrace(int trace) const;
  void accept(int trace, const Point& cand);
  void claim(int trace, double time) { m_claimed.addTime(trace, float(time)); }
  bool claimed(int trace, double time) const { return m_claimed.hasTime(trace, float(time)); }
  void release(int trace, double time) { m_claimed.delTime(trace, float(time)); }
  static Point pointOf(const HuxPoint& p) { return Point{p.time(), p.amplitude(), p.crossline()}; }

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
  // The walk: kept from seed to seed so that it allocates nothing per point.
  HuxPointWindow m_window;
  int m_remaining = 0;
  bool m_back = false;
  // The points from the seed on, in walking order, and those of direction 2's
  // way back, nearest the seed first.
  std::vector<Point> m_out;
  std::vector<Point> m_before;
};

} // namespace Kalvor
