// The extremum lookup (refinement, families, searches) and the claimed-time lookup.

#include "HuxSectionTracker.h"
#include "HuxSeisLookup.h"
#include "HuxTraceTimeLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace Kalvor;

namespace {

// The event rules written the plain way, family by family, one search per
// extremum: what the lookup's single pass must give bit for bit.
struct ReferenceEvents {
  // Indexed by the lookup's family numbers. Each list is in time order when it is returned.
  std::vector<HuxSeisLookup::TimeAmplitude> family[HuxSeisLookup::FamilyCount];
};

// Works in four steps whose order matters: peaks and troughs, zero crossings, lobe extrema picked
// out of the first two, and last the cut to maxPerTrace. Cutting earlier would take candidates and
// lobe limits away from the third step.
ReferenceEvents referenceEvents(const float* s, int n, int maxPerTrace, double highest, double lowest)
{
  using TA = HuxSeisLookup::TimeAmplitude;
  // NaN needs its own test because it compares false with both limits. The comparison is made in
  // double, so 0.1f, slightly more than 0.1, is dead under a highest value of 0.1.
  const auto dead = [&](float v) { return std::isnan(v) || v > highest || v < lowest; };
  ReferenceEvents r;
  auto& minima = r.family[HuxSeisLookup::Minima];
  auto& maxima = r.family[HuxSeisLookup::Maxima];
  for (int k = 1; k < n - 1;) {
    int m = k;
    // The run of equal samples k to m stops at n - 2 at the latest, so s[m + 1] can be read. A
    // plateau that reaches the last sample then has its own value as right neighbour and gives no
    // event: in 0 2 2 2 the run is samples 1 to 2 and c is 2.
    while (m + 1 < n - 1 && s[m + 1] == s[k])
      ++m;
    const float a = s[k - 1], b = s[k], c = s[m + 1];
    if (!dead(a) && !dead(b) && !dead(c) && ((a > b && c > b) || (a < b && c < b))) {
      // The middle of the run, which for a single sample is the sample itself. In 0 2 2 2 0, k is
      // 1 and m is 3, so the event sits at 2.
      TA e{0.5f * float(k + m), b};
      const double curvature = double(a) - 2.0 * b + double(c);
      if (k == m && curvature != 0.0) {
        // Vertex of the parabola through three neighbouring samples. For 1, 3, 2 the curvature is
        // -3 and the offset 0.5 * (1 - 2) / -3 = 0.167, with an amplitude of 3 + 0.25 * 0.167 =
        // 3.042. The sums run in double and are rounded to float once at the end; another order of
        // rounding would break the comparison of bits.
        const double offset = 0.5 * (double(a) - double(c)) / curvature;
        e = {float(k + offset), float(b - 0.25 * (double(a) - double(c)) * offset)};
      }
      (a > b ? minima : maxima).push_back(e);
    }
    // Going on behind the whole run gives a plateau one event at most. A NaN equals nothing, so
    // its run is one sample long and the loop still advances.
    k = m + 1;
  }
  std::vector<float> zeros;
  for (int k = 0; k + 1 < n; ++k) {
    const float a = s[k], b = s[k + 1];
    // Zero counts as not negative, and so does -0. The pair -1, 0 therefore crosses, the pair 0, 1
    // does not, and 1, 0, 1 has no crossing at all. One dead sample rules out both pairs it
    // belongs to.
    if (dead(a) || dead(b) || (a < 0.0f) == (b < 0.0f))
      continue;
    // The signs differ here, so the divisor is not zero. The pair -1, 0 gives k + 1 and the pair
    // 0, -1 gives k, both exactly on the zero sample.
    const float position = float(k + double(a) / (double(a) - double(b)));
    r.family[a < 0.0f ? HuxSeisLookup::RisingZeros : HuxSeisLookup::FallingZeros].push_back({position, 0.0f});
    zeros.push_back(position);
  }
  for (bool lowSide : {true, false}) {
    auto& out = r.family[lowSide ? HuxSeisLookup::LobeMinima : HuxSeisLookup::LobeMaxima];
    long last = -1;
    for (const TA& e : lowSide ? minima : maxima) {
      // The refined amplitude decides, not the sample: a peak at or below zero, or a trough at or
      // above it, belongs to no lobe of its sign.
      if (lowSide ? e.second >= 0.0f : e.second <= 0.0f)
        continue;
      // The number of crossings at or before the event names its lobe. For -1 1 3 2 4 1 -1 the
      // crossings are at 0.5 and 5.5, so the peaks of 3.042 and 4.025 both get stretch 1 and only
      // the second stays. On equal amplitudes the earlier one stays, since the comparison below is
      // strict.
      const long stretch = long(std::upper_bound(zeros.begin(), zeros.end(), e.first) - zeros.begin());
      if (stretch != last)
        out.push_back(e), last = stretch;
      else if (lowSide ? e.second < out.back().second : e.second > out.back().second)
        out.back() = e;
    }
  }
  // Each family is cut on its own. The stable sort keeps the earlier of two equally strong events,
  // and the second sort restores time order. With a limit of 2, peaks of 1, 3 and 2 at samples 1,
  // 3 and 5 leave those at 3 and 5. Crossings all have amplitude 0, so the first ones in time
  // stay.
  for (auto& events : r.family) {
    if (int(events.size()) <= maxPerTrace)
      continue;
    std::stable_sort(events.begin(), events.end(),
                     [](const TA& a, const TA& b) { return std::fabs(a.second) > std::fabs(b.second); });
    events.resize(size_t(maxPerTrace));
    std::sort(events.begin(), events.end());
  }
  return r;
}

// One trace, by default with no cut and with every finite sample live. An infinite sample is dead
// even then, because it lies beyond DBL_MAX.
HuxSeisLookup lookupOf(const std::vector<float>& trace, int maxPerTrace = INT_MAX, double highest = DBL_MAX,
                       double lowest = -DBL_MAX)
{
  HuxSeisLookup l;
  l.setAmpGrid(trace, int(trace.size()), 1, maxPerTrace, highest, lowest);
  return l;
}

// Grids whose events fall awkwardly, shared by the tests of the events and
// of the searches.
struct GridCase {
  const char* name;
  int samples, traces, maxPerTrace;
  double highest, lowest;
  // Amplitude of sample k of trace t.
  std::function<float(std::mt19937&, int k, int t)> sample;
  std::vector<float> grid() const
  {
    // A new generator with a fixed seed on each call makes the grid repeatable. Samples run
    // fastest, so trace t starts at t * samples, the layout that setAmpGrid and the reference both
    // read.
    std::mt19937 generator(11);
    std::vector<float> out;
    for (int t = 0; t < traces; ++t)
      for (int k = 0; k < samples; ++k)
        out.push_back(sample(generator, k, t));
    return out;
  }
};

// The order of the cases counts, because tests load them one after another into the same lookup: a
// trace of 20000 samples is followed by short ones and by grids without events, where leftovers of
// the long one would show.
std::vector<GridCase> awkwardGrids()
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return {
      {"noise", 301, 7, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int, int) { return float(int(g() % 20001) - 10000) / 997.0f; }},
      // Small integers: plateaus at every level, exact zeros, runs touching the ends.
      {"plateaus and exact zeros", 200, 9, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int t) { return (k + t) % 23 < 4 ? 2.0f : float(int(g() % 5) - 2); }},
      {"dead samples, NaN and limits", 250, 5, INT_MAX, 3.0, -2.5,
       [nan](std::mt19937& g, int, int) {
         // About one sample in forty is NaN and one in forty is 1e30. The others spread from -4 to
         // 4, so many of them also fall outside the limits of -2.5 and 3.
         const unsigned r = g() % 40;
         return r == 0 ? nan : r == 1 ? 1e30f : float(int(g() % 801) - 400) / 100.0f;
       }},
      {"strongest only", 180, 6, 3, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) { return std::sin(0.7f * float(k)) * float(1 + g() % 9); }},
      {"seismic-like", 500, 4, 40, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int t) {
         return std::sin(0.21f * float(k) + 0.3f * float(t)) + 0.2f * float(int(g() % 1001) - 500) / 500.0f;
       }},
      {"short traces", 3, 5, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int, int) { return float(int(g() % 3) - 1); }},
      {"two samples", 2, 3, INT_MAX, DBL_MAX, -DBL_MAX, [](std::mt19937&, int k, int) { return k ? 1.0f : -1.0f; }},
      // Traces are read 64 samples at a time, in place except near their end:
      // lengths around those blocks, with runs and events across them.
      {"block edges", 67, 6, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int t) { return k % 64 > 60 - t ? 1.0f : float(int(g() % 7) - 3); }},
      {"one block and a bit", 129, 4, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) { return k >= 60 && k < 70 ? -0.5f : float(int(g() % 2001) - 1000) / 311.0f; }},
      {"runs to the end of the grid", 66, 3, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) { return k > 50 ? 4.0f : float(int(g() % 9) - 4); }},
      {"one block", 64, 3, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int t) { return k == 63 - t ? 9.0f : float(int(g() % 5) - 2); }},
      // Signed zeros (-0 is not negative), subnormals, and limits between
      // two floats (0.1f lies above 0.1).
      {"signed zeros and tiny values", 240, 4, INT_MAX, 0.1, -0.1,
       [](std::mt19937& g, int, int) {
         // The hundredths run from -0.1f to 0.1f and both ends are dead, as each lies just outside
         // its limit in double. The value -1e-40f is negative and makes a crossing next to a zero,
         // which -0.0f does not.
         const unsigned r = g() % 6;
         return r == 0 ? -0.0f : r == 1 ? 0.0f : r == 2 ? 0.1f : r == 3 ? -1e-40f : float(int(g() % 21) - 10) / 100.0f;
       }},
      // Neighbours far apart put the parabola's vertex past the linear zero
      // crossing, in the next lobe.
      {"vertices past the zero crossing", 300, 5, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) {
         // Take -1000, 1, -2: the vertex lies 0.5 * -998 / -1004 = 0.497 samples after the middle
         // one, but the line from 1 to -2 crosses zero after 0.333. The peak is thus counted in
         // the stretch behind its own lobe.
         const unsigned r = g() % 4;
         const float size = r == 0 ? 1000.0f : r == 1 ? 1.0f : r == 2 ? 2.0f : 30.0f;
         return (k % 2 ? -size : size) * float(1 + g() % 3);
       }},
      {"unbounded limits", 200, 3, INT_MAX, std::numeric_limits<double>::infinity(),
       -std::numeric_limits<double>::infinity(),
       [](std::mt19937& g, int, int) { return float(int(g() % 4001) - 2000) / 113.0f; }},
      {"long trace", 20000, 1, 500, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) {
         return std::sin(0.13f * float(k)) + 0.3f * float(int(g() % 1001) - 500) / 500.0f;
       }},
      {"after a long one", 70, 2, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int, int) { return float(int(g() % 3) - 1); }},
      // Flat traces and a dead one: no events at all.
      {"no events", 100, 3, INT_MAX, DBL_MAX, -DBL_MAX,
       [nan](std::mt19937&, int, int t) { return t == 1 ? nan : 1.5f; }},
      {"one sample", 1, 4, INT_MAX, DBL_MAX, -DBL_MAX, [](std::mt19937& g, int, int) { return float(g() % 3); }},
      {"no traces", 50, 0, INT_MAX, DBL_MAX, -DBL_MAX, [](std::mt19937&, int, int) { return 0.0f; }},
      // Symmetric peaks: events exactly on whole samples, on trace 0 on every
      // eighth sample, zeros on samples.
      {"events on whole samples", 90, 3, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937&, int k, int t) {
         const float pattern[8] = {2, 1, 0, -1, -2, -1, 0, 1};
         return pattern[(k + t) % 8];
       }},
  };
}

// The longest traces that the searches index, and one too long for that.
std::vector<GridCase> longGrids()
{
  return {
      {"longest trace with a block index", 32767, 1, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) { return std::sin(0.16f * float(k)) + 0.01f * float(int(g() % 101) - 50); }},
      {"too long for a block index", 70000, 1, 300, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int, int) { return float(int(g() % 2001) - 1000) / 77.0f; }},
  };
}

std::vector<GridCase> awkwardAndLongGrids()
{
  std::vector<GridCase> out = awkwardGrids();
  for (const GridCase& c : longGrids())
    out.push_back(c);
  return out;
}

// The searches as they were before the block index: a binary search over
// the trace's events, given here as the lookup's own events.
struct BinarySearches {
  using TA = HuxSeisLookup::TimeAmplitude;
  std::vector<TA> events;

  // Index of the first event at or after the position, or the number of events if there is none.
  // With events at 1, 3, 5, 7 and position 4.2, the first half ends at 3 and is skipped, the next
  // half ends at 5 and is kept, and the result is 2.
  size_t notBefore(float position) const
  {
    const TA* first = events.data();
    size_t n = events.size();
    if (n == 0)
      return 0;
    while (n > 1) {
      const size_t half = n / 2;
      // Where events are out of order, the answer depends on which of them are probed. This exact
      // halving is therefore part of the expected result, and std::lower_bound could give another
      // one.
      first = first[half - 1].first < position ? first + half : first;
      n -= half;
    }
    return size_t(first - events.data()) + (first->first < position ? 1 : 0);
  }
  static float distance(const TA& e, float position) { return std::fabs(e.first - position); }
  // Outside the events the first or last one answers, however far away. Between two, an equal
  // distance goes to the earlier: 4.0 between 3 and 5 gives 3. No events or a NaN position gives
  // the invalid mark.
  TA near(float position) const
  {
    if (events.empty() || std::isnan(position))
      return HuxSeisLookup::invalid();
    const size_t it = notBefore(position);
    if (it == events.size())
      return events[it - 1];
    if (it == 0)
      return events[0];
    return distance(events[it - 1], position) <= distance(events[it], position) ? events[it - 1] : events[it];
  }
  std::pair<TA, TA> twoNear(float position) const
  {
    std::pair<TA, TA> result{HuxSeisLookup::invalid(), HuxSeisLookup::invalid()};
    if (events.empty() || std::isnan(position))
      return result;
    const long it = long(notBefore(position)), size = long(events.size());
    const TA* best = nullptr;
    const TA* second = nullptr;
    // In ordered events the two nearest lie among the two before the position and the two from it
    // on. For 5.4 in 1, 3, 5, 7 the index is 3 and the candidates are 3, 5 and 7: 5 takes first
    // place from 3, then 7 at distance 1.6 takes second place from 3 at 2.4.
    for (long c = it - 2; c <= it + 1; ++c) {
      if (c < 0 || c >= size)
        continue;
      const TA* e = &events[size_t(c)];
      if (!best || distance(*e, position) < distance(*best, position)) {
        second = best;
        best = e;
      } else if (!second || distance(*e, position) < distance(*second, position)) {
        second = e;
      }
    }
    // There is a best one here, since the window reaches at least one event even when the index is
    // 0 or one past the last. With a single event the second answer stays invalid.
    result.first = *best;
    if (second)
      result.second = *second;
    return result;
  }
  // The ends may come in either order and are themselves left out, so equal ends give nothing. A
  // NaN end gives nothing either, because each comparison with it is false.
  std::vector<TA> between(float from, float to) const
  {
    if (events.empty())
      return {};
    if (from > to)
      std::swap(from, to);
    auto first = std::upper_bound(events.begin(), events.end(), from,
                                  [](float p, const TA& e) { return p < e.first; });
    auto stop = first;
    while (stop != events.end() && stop->first < to)
      ++stop;
    return std::vector<TA>(first, stop);
  }
};

// Comparing bits tells -0 from 0 and lets a NaN match the same NaN, which == would do neither of.
bool sameBits(const HuxSeisLookup::TimeAmplitude& a, const HuxSeisLookup::TimeAmplitude& b)
{
  return std::memcmp(&a.first, &b.first, sizeof(float)) == 0 && std::memcmp(&a.second, &b.second, sizeof(float)) == 0;
}

// Reads through count and point alone, so the expected answers do not rest on the searches under
// test. A trace outside the grid gives an empty list.
std::vector<HuxSeisLookup::TimeAmplitude> eventsOf(const HuxSeisLookup& l, HuxSeisLookup::Family f, int trace)
{
  std::vector<HuxSeisLookup::TimeAmplitude> out;
  for (int i = 0; i < l.count(f, trace); ++i)
    out.push_back(l.point(f, trace, i));
  return out;
}

// Positions where a search can go wrong: on, just before and just after
// every event and every block start, between events, outside the trace,
// infinities, NaN, signed zeros, and some at random.
std::vector<float> awkwardPositions(const std::vector<HuxSeisLookup::TimeAmplitude>& events, int samples,
                                    std::mt19937& generator)
{
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> out = {-inf, -1e30f, -1.0f, -0.0f, 0.0f, 0.5f, float(samples) - 1.0f, float(samples),
                            float(samples) + 0.5f, 1e30f, inf, std::numeric_limits<float>::quiet_NaN()};
  // The neighbouring floats on both sides catch a search that confuses < with <= at an event.
  const auto around = [&](float p) {
    out.push_back(p);
    out.push_back(std::nextafter(p, -inf));
    out.push_back(std::nextafter(p, inf));
  };
  // Long traces take each 401st sample instead of each eighth. As 401 is 50 * 8 + 1, the steps
  // still pass through every offset within a group of eight. The range runs past the last sample
  // to cover positions behind the trace.
  for (int start = 0; start <= samples + 16; start += samples > 1000 ? 401 : 8)
    around(float(start));
  const size_t stride = events.size() > 2000 ? 17 : 1;
  for (size_t i = 0; i < events.size(); i += stride) {
    around(events[i].first);
    if (i + 1 < events.size())
      out.push_back(0.5f * (events[i].first + events[i + 1].first));
  }
  // The caller's generator moves on from call to call, so each trace and family gets other random
  // positions, the same ones in each run of the test.
  std::uniform_real_distribution<float> anywhere(-2.0f, float(samples) + 2.0f);
  for (int i = 0; i < 40; ++i)
    out.push_back(anywhere(generator));
  return out;
}

} // namespace

TEST(HuxSeisLookup, ExtremaSitOnTheParabolaVertexAndZerosOnTheLine)
{
  // Samples of -(x - 3.3)^2 + 4 around a peak, then a falling crossing and a trough.
  std::vector<float> s;
  for (int k = 0; k < 7; ++k)
    s.push_back(float(-(k - 3.3) * (k - 3.3) + 4.0));
  // Sample 6 is -3.29, so the trace keeps falling to -5 at sample 8 before it turns. That makes
  // one trough, and no second rising crossing, as the last sample is still negative.
  s.push_back(-4.0f);
  s.push_back(-5.0f);
  s.push_back(-2.0f);
  const HuxSeisLookup l = lookupOf(s);
  ASSERT_EQ(l.getNumberOfMaxPoints(0), 1);
  EXPECT_NEAR(l.getMaxPoint(0, 0).first, 3.3f, 1e-5);
  EXPECT_NEAR(l.getMaxPoint(0, 0).second, 4.0f, 1e-5);
  // Between samples 1 (-1.29) and 2 (2.31); and between 5 (1.11) and 6 (-3.29).
  ASSERT_EQ(l.count(HuxSeisLookup::RisingZeros, 0), 1);
  EXPECT_NEAR(l.point(HuxSeisLookup::RisingZeros, 0, 0).first, 1.0 + 1.29 / 3.6, 1e-5);
  EXPECT_EQ(l.point(HuxSeisLookup::RisingZeros, 0, 0).second, 0.0f);
  ASSERT_EQ(l.count(HuxSeisLookup::FallingZeros, 0), 1);
  EXPECT_NEAR(l.point(HuxSeisLookup::FallingZeros, 0, 0).first, 5.0 + 1.11 / 4.4, 1e-5);
  ASSERT_EQ(l.getNumberOfMinPoints(0), 1);
  // From samples -4, -5 and -2 the offset is 0.5 * -2 / 4 = -0.25, so the trough sits at 7.75.
  EXPECT_NEAR(l.getMinPoint(0, 0).first, 8.0 + 0.5 * (-4.0 + 2.0) / (-4.0 + 10.0 - 2.0), 1e-5);
}

TEST(HuxSeisLookup, LobeExtremaLeaveOutCamels)
{
  // A positive lobe with two peaks and a positive trough between them, then a
  // negative lobe with two troughs and a negative peak between them.
  const std::vector<float> s = {-1, 1, 3, 2, 4, 1, -1, -3, -2, -5, -1, 1};
  const HuxSeisLookup l = lookupOf(s);
  // The peaks are at 3, 4 and -2 and the troughs at 2, -3 and -5. One of each has the wrong sign
  // for a lobe extremum, and one of each is the weaker in its lobe.
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 3);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 3);
  ASSERT_EQ(l.getNumberOfMaxZeroPoints(0), 1);
  EXPECT_NEAR(l.getMaxBtwZerosPoint(0, 0).first, 4.0f, 0.5f);
  ASSERT_EQ(l.getNumberOfMinZeroPoints(0), 1);
  EXPECT_NEAR(l.getMinBtwZerosPoint(0, 0).first, 9.0f, 0.5f);
  // The refined trough from -2, -5, -1 is about -5.018, deeper than the sample itself.
  EXPECT_LT(l.getMinBtwZerosPoint(0, 0).second, -5.0f + 1e-3f);
}

TEST(HuxSeisLookup, SearchesNearAndBetween)
{
  const std::vector<float> s = {0, 1, 0, 1, 0, 1, 0, 1, 0};
  const HuxSeisLookup l = lookupOf(s); // peaks at 1, 3, 5, 7
  EXPECT_FLOAT_EQ(l.getMaxNear(0, 4.2f).first, 5.0f);
  EXPECT_FLOAT_EQ(l.getMaxNear(0, 4.0f).first, 3.0f); // a tie goes to the earlier one
  const auto two = l.get2MaxNear(0, 5.4f);
  EXPECT_FLOAT_EQ(two.first.first, 5.0f);
  EXPECT_FLOAT_EQ(two.second.first, 7.0f);
  // The ends are given in falling order on purpose of the check: the answer must still run forward
  // in time.
  const auto between = l.getMaxBetween(0, 7.0f, 1.0f);
  ASSERT_EQ(between.size(), 2u); // the ends themselves are left out
  EXPECT_FLOAT_EQ(between[0].first, 3.0f);
  EXPECT_FLOAT_EQ(between[1].first, 5.0f);
  EXPECT_TRUE(l.getMaxBetween(0, 3.0f, 5.0f).empty());
}

TEST(HuxSeisLookup, EmptyAnswersAreMarked)
{
  // A trace that only rises has no inner extremum. An event index without an event and a trace
  // number outside the grid must answer with the mark or a count of 0, not fail.
  const HuxSeisLookup l = lookupOf({1, 2, 3, 4});
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMinNear(0, 1.0f)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxPoint(0, 0)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxNear(5, 1.0f)));
  EXPECT_EQ(l.getNumberOfMaxPoints(-1), 0);
  // The only peak is at 1, so the nearest exists and the second nearest is marked invalid.
  const auto two = lookupOf({0, 1, 0}).get2MaxNear(0, 0.0f);
  EXPECT_FALSE(HuxSeisLookup::invalidTimeAmplitude(two.first));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(two.second));
  HuxSeisLookup cleared = lookupOf({0, 1, 0});
  cleared.clear();
  EXPECT_EQ(cleared.getNumberOfMaxPoints(0), 0);
}

TEST(HuxSeisLookup, PlateausDeadSamplesAndTheStrongestOnly)
{
  const HuxSeisLookup flat = lookupOf({0, 2, 2, 2, 0});
  ASSERT_EQ(flat.getNumberOfMaxPoints(0), 1);
  EXPECT_FLOAT_EQ(flat.getMaxPoint(0, 0).first, 2.0f);
  EXPECT_FLOAT_EQ(flat.getMaxPoint(0, 0).second, 2.0f);
  // A dead sample (above the highest value) takes no event and breaks no line.
  const HuxSeisLookup dead = lookupOf({-1, 1, 999, 1, -1, 2, -1}, INT_MAX, 100.0, -100.0);
  ASSERT_EQ(dead.getNumberOfMaxPoints(0), 1);
  EXPECT_NEAR(dead.getMaxPoint(0, 0).first, 5.0f, 0.5f);
  // The two pairs next to 999 count for nothing. What remains is rising between samples 0 and 1
  // and between 4 and 5, falling between 3 and 4 and between 5 and 6.
  EXPECT_EQ(dead.count(HuxSeisLookup::RisingZeros, 0), 2);
  EXPECT_EQ(dead.count(HuxSeisLookup::FallingZeros, 0), 2);
  const HuxSeisLookup strongest = lookupOf({0, 1, 0, 3, 0, 2, 0}, 2);
  ASSERT_EQ(strongest.getNumberOfMaxPoints(0), 2);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 0).first, 3.0f);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 1).first, 5.0f);
  // Two values cannot fill two traces of two samples, and the load must refuse them.
  EXPECT_THROW(HuxSeisLookup().setAmpGrid({1, 2}, 2, 2, 1, 1, 1), std::invalid_argument);
}

TEST(HuxSeisLookup, TracesAreKeptApart)
{
  HuxSeisLookup l;
  l.setAmpGrid({0, 1, 0, 0, 0, 0, -1, 0}, 4, 2, INT_MAX, DBL_MAX, -DBL_MAX);
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 1);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 0);
  EXPECT_EQ(l.getNumberOfMaxPoints(1), 0);
  // Positions start again at 0 in each trace: the trough is value 6 of the grid and sample 2 of
  // trace 1.
  EXPECT_FLOAT_EQ(l.getMinPoint(1, 0).first, 2.0f);
}

TEST(HuxSeisLookup, MatchesThePlainRulesOnAwkwardTraces)
{
  const std::vector<GridCase> cases = awkwardGrids();
  // Bit for bit: -0 and 0 differ.
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // With the processor's wide lanes and bit instructions (where it has
  // them) and without: the same bits either way.
  struct Restore {
    // The switch is static and would stay off for later tests. A failed ASSERT returns from the
    // test early, and the destructor puts the switch back then too.
    ~Restore() { HuxSeisLookup::useProcessorExtensions(true); }
  } restore;
  HuxSeisLookup lookup; // reused: nothing may carry over from one grid to the next
  for (const bool extensions : {true, false}) {
    for (const GridCase& c : cases) {
      HuxSeisLookup::useProcessorExtensions(extensions);
      SCOPED_TRACE(std::string(c.name) + (extensions ? "" : ", plain instructions"));
      const std::vector<float> grid = c.grid();
      lookup.setAmpGrid(grid, c.samples, c.traces, c.maxPerTrace, c.highest, c.lowest);
      for (int t = 0; t < c.traces; ++t) {
        const ReferenceEvents expected =
            referenceEvents(grid.data() + size_t(t) * size_t(c.samples), c.samples, c.maxPerTrace, c.highest, c.lowest);
        for (int f = 0; f < HuxSeisLookup::FamilyCount; ++f) {
          const auto family = HuxSeisLookup::Family(f);
          ASSERT_EQ(lookup.count(family, t), int(expected.family[f].size())) << "trace " << t << " family " << f;
          const auto& events = expected.family[f];
          for (int i = 0; i < lookup.count(family, t); ++i) {
            EXPECT_TRUE(same(lookup.point(family, t, i).first, events[size_t(i)].first)) << "trace " << t << " family " << f << " event " << i;
            EXPECT_TRUE(same(lookup.point(family, t, i).second, events[size_t(i)].second)) << "trace " << t << " family " << f << " event " << i;
          }
          // The nearest by a plain scan, the earlier one on a tie, on and between the events.
          const float step = c.samples > 1000 ? 7.37f : 0.37f;
          // Probes start before the first sample and end behind the last, so the answers beyond
          // the outer events are checked as well.
          for (float probe = -1.0f; probe < float(c.samples) + 1.0f; probe += step) {
            size_t best = 0;
            for (size_t i = 1; i < events.size(); ++i)
              if (std::fabs(events[i].first - probe) < std::fabs(events[best].first - probe))
                best = i;
            const auto found = lookup.near(family, t, probe);
            if (events.empty()) {
              EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(found));
              continue;
            }
            ASSERT_EQ(found.first, events[best].first) << "probe " << probe;
            EXPECT_EQ(lookup.near(family, t, events[best].first).first, events[best].first);
          }
        }
      }
    }
  }
}

TEST(HuxSeisLookup, SearchesMatchTheBinarySearchOnAwkwardGrids)
{
  std::vector<GridCase> cases = awkwardAndLongGrids();
  // Live infinities give NaN positions: such traces are out of order and
  // keep the binary search.
  const float inf = std::numeric_limits<float>::infinity();
  // A parabola with infinite neighbours on both sides subtracts infinity from infinity, which
  // gives NaN. Trace 0 has finite samples only, so ordered and disordered traces sit side by side
  // in one load.
  cases.push_back({"infinite samples, unbounded limits", 120, 4, INT_MAX, std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), [inf](std::mt19937& g, int, int t) {
                     const unsigned r = g() % 9;
                     return t == 0 ? float(int(g() % 9) - 4) : r == 0 ? inf : r == 1 ? -inf : float(int(g() % 9) - 4);
                   }});
  HuxSeisLookup lookup; // reused from grid to grid
  std::mt19937 generator(5);
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    lookup.setAmpGrid(c.grid(), c.samples, c.traces, c.maxPerTrace, c.highest, c.lowest);
    // Starts one before the first trace and ends one behind the last; both must answer like a
    // trace without events.
    for (int t = -1; t <= c.traces; ++t) {
      for (int f = 0; f < HuxSeisLookup::FamilyCount; ++f) {
        const auto family = HuxSeisLookup::Family(f);
        BinarySearches old{eventsOf(lookup, family, t)};
        const std::vector<float> positions = awkwardPositions(old.events, c.samples, generator);
        for (size_t i = 0; i < positions.size(); ++i) {
          const float p = positions[i];
          SCOPED_TRACE("trace " + std::to_string(t) + " family " + std::to_string(f) + " position " +
                       std::to_string(p));
          ASSERT_TRUE(sameBits(lookup.near(family, t, p), old.near(p)));
          const auto two = lookup.twoNear(family, t, p), oldTwo = old.twoNear(p);
          ASSERT_TRUE(sameBits(two.first, oldTwo.first));
          ASSERT_TRUE(sameBits(two.second, oldTwo.second));
          // Pairs each position with two others from the list, wrapping at its end, and with
          // itself, which must give an empty interval.
          for (const float q : {positions[(i + 1) % positions.size()], positions[(i + 7) % positions.size()], p}) {
            const auto found = lookup.between(family, t, p, q), expected = old.between(p, q);
            ASSERT_EQ(found.size(), expected.size()) << "to " << q;
            for (size_t k = 0; k < found.size(); ++k)
              ASSERT_TRUE(sameBits(found[k], expected[k])) << "to " << q;
            // Asked with the ends exchanged compared with between, so both orders are covered. The
            // answer is one contiguous piece, so its length and first event are enough to check;
            // the first may be read only when the piece is not empty.
            const auto range = lookup.range(family, t, q, p);
            ASSERT_EQ(size_t(range.second - range.first), expected.size()) << "from " << q;
            if (!expected.empty()) {
              ASSERT_TRUE(sameBits(*range.first, expected.front()));
            }
          }
        }
      }
    }
  }
}

TEST(HuxSeisLookup, BuildsOnlyTheFamiliesAskedFor)
{
  const std::vector<GridCase> cases = awkwardAndLongGrids();
  HuxSeisLookup all, some;
  using TA = HuxSeisLookup::TimeAmplitude;
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> grid = c.grid();
    all.setAmpGrid(grid, c.samples, c.traces, c.maxPerTrace, c.highest, c.lowest);
    // Every set on the short grids; on the long ones none, each family alone and all.
    std::vector<HuxSeisLookup::Families> sets;
    // Families are bits, and a value with one bit set has nothing in common with the value below
    // it: 4 & 3 is 0, while 6 & 5 is 4. Zero passes that test too.
    for (HuxSeisLookup::Families families = 0; families <= HuxSeisLookup::AllFamilies; ++families)
      if (c.samples <= 1000 || families == 0 || families == HuxSeisLookup::AllFamilies ||
          (families & (families - 1)) == 0)
        sets.push_back(families);
    for (const HuxSeisLookup::Families families : sets) {
      // The same lookup loaded with every family in between: nothing of
      // that load may show in a family not built now.
      some.setAmpGrid(grid, c.samples, c.traces, c.maxPerTrace, c.highest, c.lowest);
      some.setAmpGrid(grid, c.samples, c.traces, c.maxPerTrace, c.highest, c.lowest, families);
      // Lobe extrema are defined by peaks or troughs and by crossings, yet asking for them alone
      // must not report those other families as built.
      ASSERT_EQ(some.builtFamilies(), families);
      for (int f = 0; f < HuxSeisLookup::FamilyCount; ++f) {
        const auto family = HuxSeisLookup::Family(f);
        const bool built = (families & HuxSeisLookup::familyBit(family)) != 0;
        SCOPED_TRACE("families " + std::to_string(families) + " family " + std::to_string(f));
        for (int t = 0; t < c.traces; ++t) {
          const std::vector<TA> expected = eventsOf(all, family, t);
          if (!built) {
            // A family not built answers as a trace without events.
            ASSERT_EQ(some.count(family, t), 0);
            ASSERT_TRUE(HuxSeisLookup::invalidTimeAmplitude(some.point(family, t, 0)));
            // Searching exactly where the full lookup has an event would bring out one left over
            // from the load before.
            const float p = expected.empty() ? 1.0f : expected.front().first;
            ASSERT_TRUE(HuxSeisLookup::invalidTimeAmplitude(some.near(family, t, p)));
            ASSERT_TRUE(HuxSeisLookup::invalidTimeAmplitude(some.twoNear(family, t, p).first));
            ASSERT_TRUE(some.between(family, t, -1.0f, float(c.samples) + 1.0f).empty());
            const auto range = some.range(family, t, -1.0f, float(c.samples) + 1.0f);
            ASSERT_EQ(range.first, range.second);
            continue;
          }
          const std::vector<TA> found = eventsOf(some, family, t);
          ASSERT_EQ(found.size(), expected.size()) << "trace " << t;
          for (size_t i = 0; i < found.size(); ++i) {
            ASSERT_TRUE(sameBits(found[i], expected[i])) << "trace " << t << " event " << i;
            // Halfway between two events is where the choice of the nearest is closest to a tie.
            // Behind the last event, two samples further on stands in.
            const float between = i + 1 < found.size() ? 0.5f * (found[i].first + found[i + 1].first) : found[i].first + 2.0f;
            ASSERT_TRUE(sameBits(some.near(family, t, between), all.near(family, t, between)));
            ASSERT_TRUE(sameBits(some.twoNear(family, t, between).second, all.twoNear(family, t, between).second));
            ASSERT_EQ(some.between(family, t, found[i].first - 3.0f, between).size(),
                      all.between(family, t, found[i].first - 3.0f, between).size());
          }
        }
      }
      // The VTK output of the peaks must follow the same rule and hold no points when peaks were
      // not built.
      if (!(families & HuxSeisLookup::familyBit(HuxSeisLookup::Maxima)) && c.traces > 0) {
        ASSERT_EQ(some.getMaxAsVtkData(nullptr, 4.0, 0.0)->GetNumberOfPoints(), 0);
      }
    }
  }
}

// The tracker loads only the families its passes read: the horizons are the
// same as with all six, whatever the mode and criteria.
TEST(HuxSeisLookup, TrackingWithTheFamiliesItReadsGivesTheSameHorizons)
{
  const int samples = 300, traces = 80;
  std::mt19937 generator(3);
  std::normal_distribution<float> noise(0.0f, 0.25f);
  std::vector<float> section;
  for (int t = 0; t < traces; ++t)
    for (int k = 0; k < samples; ++k)
      section.push_back(std::sin(0.19f * float(k) + 0.05f * float(t)) + 0.4f * std::sin(0.57f * float(k)) +
                        noise(generator));
  struct Criteria {
    bool camels, useDT2, backtrack, gradient;
    unsigned direction;
  };
  const Criteria table[] = {{true, false, false, true, 2},  {false, false, false, true, 2}, {true, true, false, true, 2},
                            {false, true, false, true, 0},  {false, true, true, false, 1},  {true, false, true, true, 2}};
  // Mode 3 is not a pass of its own but runs passes 1 and 2 in turn; the other modes are one pass
  // each.
  for (const int mode : {1, 2, 4, 5, 3}) {
    for (const Criteria& c : table) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " camels " + std::to_string(c.camels) + " dT2 " +
                   std::to_string(c.useDT2) + " backtrack " + std::to_string(c.backtrack));
      HuxTrackCriteria track;
      track.camels = c.camels;
      track.backtrack = c.backtrack;
      track.gradient = c.gradient;
      track.direction = c.direction;
      HuxStopCriteria stop;
      stop.useDT2 = c.useDT2;
      stop.minDT2 = 1.0;
      const auto run = [&](bool onlyNeeded) {
        const std::vector<int> passes = mode == 3 ? std::vector<int>{1, 2} : std::vector<int>{mode};
        HuxSeisLookup::Families families = onlyNeeded ? 0 : HuxSeisLookup::AllFamilies;
        // The families of all passes are joined before the first load, because the second pass
        // does not load again and would find a family of its own empty.
        if (onlyNeeded)
          for (int pass : passes)
            families |= HuxSectionTracker::families(pass, c.camels);
        HuxSeisLookup lookup;
        HuxTraceTimeLookup claimed;
        QList<HuxHorizon> out;
        bool loaded = false;
        for (int pass : passes) {
          HuxSectionTracker tracker(lookup, claimed, track, stop, pass, 20.0, 4.0);
          // Each pass has its own tracker, but they share the lookup and the claims. The second
          // calls resetClaims in place of load and reads the events the first one loaded.
          if (loaded)
            tracker.resetClaims();
          else
            tracker.load(section, samples, traces, families);
          loaded = true;
          tracker.trackPass(out);
        }
        return out;
      };
      const QList<HuxHorizon> expected = run(false), found = run(true);
      // Two empty lists would also be equal, so each setting must track something for the
      // comparison to mean anything.
      ASSERT_GT(expected.size(), 0);
      ASSERT_EQ(found.size(), expected.size());
      for (int h = 0; h < found.size(); ++h) {
        ASSERT_EQ(found[h].size(), expected[h].size()) << "horizon " << h;
        for (int i = 0; i < found[h].size(); ++i) {
          const HuxPoint &a = found[h].points()[i], &b = expected[h].points()[i];
          ASSERT_EQ(a.crossline(), b.crossline());
          // Exact equality without a tolerance holds because both runs must pick the very same
          // events, in the same order.
          ASSERT_EQ(a.time(), b.time());
          ASSERT_EQ(a.amplitude(), b.amplitude());
          ASSERT_EQ(a.type(), b.type());
        }
      }
    }
  }
}

TEST(HuxTraceTimeLookup, AddFindDeleteClear)
{
  HuxTraceTimeLookup claims;
  claims.setNTraces(3);
  claims.addTime(1, 12.5f);
  claims.addTime(1, 12.5f);
  claims.addTime(1, 4.0f);
  claims.addTime(7, 1.0f); // outside: ignored
  EXPECT_TRUE(claims.hasTime(1, 12.5f));
  EXPECT_FALSE(claims.hasTime(0, 12.5f));
  // The two numbers are different floats, since floats near 12.5 are about a millionth apart.
  // Claims match by exact value, so a time must be looked up just as it was added.
  EXPECT_FALSE(claims.hasTime(1, 12.50001f));
  EXPECT_FALSE(claims.hasTime(7, 1.0f));
  // The time was added twice and one deletion removes it, so claims are not counted.
  claims.delTime(1, 12.5f);
  EXPECT_FALSE(claims.hasTime(1, 12.5f));
  EXPECT_TRUE(claims.hasTime(1, 4.0f));
  // Setting the number of traces drops all claims, even when the number stays the same.
  claims.setNTraces(3);
  EXPECT_FALSE(claims.hasTime(1, 4.0f));
  claims.clear();
  EXPECT_EQ(claims.nTraces(), 0);
}
