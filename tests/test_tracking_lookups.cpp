// The extremum lookup (refinement, families, searches) and the claimed-time lookup.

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
  std::vector<HuxSeisLookup::TimeAmplitude> family[HuxSeisLookup::FamilyCount];
};

ReferenceEvents referenceEvents(const float* s, int n, int maxPerTrace, double highest, double lowest)
{
  using TA = HuxSeisLookup::TimeAmplitude;
  const auto dead = [&](float v) { return std::isnan(v) || v > highest || v < lowest; };
  ReferenceEvents r;
  auto& minima = r.family[HuxSeisLookup::Minima];
  auto& maxima = r.family[HuxSeisLookup::Maxima];
  for (int k = 1; k < n - 1;) {
    int m = k;
    while (m + 1 < n - 1 && s[m + 1] == s[k])
      ++m;
    const float a = s[k - 1], b = s[k], c = s[m + 1];
    if (!dead(a) && !dead(b) && !dead(c) && ((a > b && c > b) || (a < b && c < b))) {
      TA e{0.5f * float(k + m), b};
      const double curvature = double(a) - 2.0 * b + double(c);
      if (k == m && curvature != 0.0) {
        const double offset = 0.5 * (double(a) - double(c)) / curvature;
        e = {float(k + offset), float(b - 0.25 * (double(a) - double(c)) * offset)};
      }
      (a > b ? minima : maxima).push_back(e);
    }
    k = m + 1;
  }
  std::vector<float> zeros;
  for (int k = 0; k + 1 < n; ++k) {
    const float a = s[k], b = s[k + 1];
    if (dead(a) || dead(b) || (a < 0.0f) == (b < 0.0f))
      continue;
    const float position = float(k + double(a) / (double(a) - double(b)));
    r.family[a < 0.0f ? HuxSeisLookup::RisingZeros : HuxSeisLookup::FallingZeros].push_back({position, 0.0f});
    zeros.push_back(position);
  }
  for (bool lowSide : {true, false}) {
    auto& out = r.family[lowSide ? HuxSeisLookup::LobeMinima : HuxSeisLookup::LobeMaxima];
    long last = -1;
    for (const TA& e : lowSide ? minima : maxima) {
      if (lowSide ? e.second >= 0.0f : e.second <= 0.0f)
        continue;
      const long stretch = long(std::upper_bound(zeros.begin(), zeros.end(), e.first) - zeros.begin());
      if (stretch != last)
        out.push_back(e), last = stretch;
      else if (lowSide ? e.second < out.back().second : e.second > out.back().second)
        out.back() = e;
    }
  }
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

HuxSeisLookup lookupOf(const std::vector<float>& trace, int maxPerTrace = INT_MAX, double highest = DBL_MAX,
                       double lowest = -DBL_MAX)
{
  HuxSeisLookup l;
  l.setAmpGrid(trace, int(trace.size()), 1, maxPerTrace, highest, lowest);
  return l;
}

} // namespace

TEST(HuxSeisLookup, ExtremaSitOnTheParabolaVertexAndZerosOnTheLine)
{
  // Samples of -(x - 3.3)^2 + 4 around a peak, then a falling crossing and a trough.
  std::vector<float> s;
  for (int k = 0; k < 7; ++k)
    s.push_back(float(-(k - 3.3) * (k - 3.3) + 4.0));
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
  EXPECT_NEAR(l.getMinPoint(0, 0).first, 8.0 + 0.5 * (-4.0 + 2.0) / (-4.0 + 10.0 - 2.0), 1e-5);
}

TEST(HuxSeisLookup, LobeExtremaLeaveOutCamels)
{
  // A positive lobe with two peaks and a positive trough between them, then a
  // negative lobe with two troughs and a negative peak between them.
  const std::vector<float> s = {-1, 1, 3, 2, 4, 1, -1, -3, -2, -5, -1, 1};
  const HuxSeisLookup l = lookupOf(s);
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 3);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 3);
  ASSERT_EQ(l.getNumberOfMaxZeroPoints(0), 1);
  EXPECT_NEAR(l.getMaxBtwZerosPoint(0, 0).first, 4.0f, 0.5f);
  ASSERT_EQ(l.getNumberOfMinZeroPoints(0), 1);
  EXPECT_NEAR(l.getMinBtwZerosPoint(0, 0).first, 9.0f, 0.5f);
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
  const auto between = l.getMaxBetween(0, 7.0f, 1.0f);
  ASSERT_EQ(between.size(), 2u); // the ends themselves are left out
  EXPECT_FLOAT_EQ(between[0].first, 3.0f);
  EXPECT_FLOAT_EQ(between[1].first, 5.0f);
  EXPECT_TRUE(l.getMaxBetween(0, 3.0f, 5.0f).empty());
}

TEST(HuxSeisLookup, EmptyAnswersAreMarked)
{
  const HuxSeisLookup l = lookupOf({1, 2, 3, 4});
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMinNear(0, 1.0f)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxPoint(0, 0)));
  EXPECT_TRUE(HuxSeisLookup::invalidTimeAmplitude(l.getMaxNear(5, 1.0f)));
  EXPECT_EQ(l.getNumberOfMaxPoints(-1), 0);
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
  EXPECT_EQ(dead.count(HuxSeisLookup::RisingZeros, 0), 2);
  EXPECT_EQ(dead.count(HuxSeisLookup::FallingZeros, 0), 2);
  const HuxSeisLookup strongest = lookupOf({0, 1, 0, 3, 0, 2, 0}, 2);
  ASSERT_EQ(strongest.getNumberOfMaxPoints(0), 2);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 0).first, 3.0f);
  EXPECT_FLOAT_EQ(strongest.getMaxPoint(0, 1).first, 5.0f);
  EXPECT_THROW(HuxSeisLookup().setAmpGrid({1, 2}, 2, 2, 1, 1, 1), std::invalid_argument);
}

TEST(HuxSeisLookup, TracesAreKeptApart)
{
  HuxSeisLookup l;
  l.setAmpGrid({0, 1, 0, 0, 0, 0, -1, 0}, 4, 2, INT_MAX, DBL_MAX, -DBL_MAX);
  EXPECT_EQ(l.getNumberOfMaxPoints(0), 1);
  EXPECT_EQ(l.getNumberOfMinPoints(0), 0);
  EXPECT_EQ(l.getNumberOfMaxPoints(1), 0);
  EXPECT_FLOAT_EQ(l.getMinPoint(1, 0).first, 2.0f);
}

TEST(HuxSeisLookup, MatchesThePlainRulesOnAwkwardTraces)
{
  struct Case {
    const char* name;
    int samples, traces, maxPerTrace;
    double highest, lowest;
    // Amplitude of sample k of trace t.
    std::function<float(std::mt19937&, int k, int t)> sample;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"noise", 301, 7, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int, int) { return float(int(g() % 20001) - 10000) / 997.0f; }},
      // Small integers: plateaus at every level, exact zeros, runs touching the ends.
      {"plateaus and exact zeros", 200, 9, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int t) { return (k + t) % 23 < 4 ? 2.0f : float(int(g() % 5) - 2); }},
      {"dead samples, NaN and limits", 250, 5, INT_MAX, 3.0, -2.5,
       [nan](std::mt19937& g, int, int) {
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
         const unsigned r = g() % 6;
         return r == 0 ? -0.0f : r == 1 ? 0.0f : r == 2 ? 0.1f : r == 3 ? -1e-40f : float(int(g() % 21) - 10) / 100.0f;
       }},
      // Neighbours far apart put the parabola's vertex past the linear zero
      // crossing, in the next lobe.
      {"vertices past the zero crossing", 300, 5, INT_MAX, DBL_MAX, -DBL_MAX,
       [](std::mt19937& g, int k, int) {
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
  };
  // Bit for bit: -0 and 0 differ.
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // With the processor's wide lanes and bit instructions (where it has
  // them) and without: the same bits either way.
  struct Restore {
    ~Restore() { HuxSeisLookup::useProcessorExtensions(true); }
  } restore;
  HuxSeisLookup lookup; // reused: nothing may carry over from one grid to the next
  for (const bool extensions : {true, false}) {
    for (const Case& c : cases) {
      HuxSeisLookup::useProcessorExtensions(extensions);
      SCOPED_TRACE(std::string(c.name) + (extensions ? "" : ", plain instructions"));
      std::mt19937 generator(11);
      std::vector<float> grid;
      for (int t = 0; t < c.traces; ++t)
        for (int k = 0; k < c.samples; ++k)
          grid.push_back(c.sample(generator, k, t));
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
  EXPECT_FALSE(claims.hasTime(1, 12.50001f));
  EXPECT_FALSE(claims.hasTime(7, 1.0f));
  claims.delTime(1, 12.5f);
  EXPECT_FALSE(claims.hasTime(1, 12.5f));
  EXPECT_TRUE(claims.hasTime(1, 4.0f));
  claims.setNTraces(3);
  EXPECT_FALSE(claims.hasTime(1, 4.0f));
  claims.clear();
  EXPECT_EQ(claims.nTraces(), 0);
}
