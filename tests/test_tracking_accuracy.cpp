// Tracking accuracy on synthetic sections with known reflector times, in
// every section direction, and identical results for 1 and 8 threads.

#include "HuxSnapMode.h"
#include "SectionPick.h"
#include "SyntheticSection.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>

using namespace Kalvor;

namespace {

// Per event class: points of the matched horizons, those within a quarter
// and within half a sample of the truth, and the smallest share of traces a
// matched horizon covers.
struct Score {
  long points = 0;
  long quarter = 0;
  long half = 0;
  double worstCoverage = 1.0;
  double fraction() const { return points ? double(quarter) / double(points) : 0.0; }
  double halfFraction() const { return points ? double(half) / double(points) : 0.0; }
};
struct Scores {
  Score main; // the lobe at each reflector's time: peaks and troughs by polarity
  Score side; // the weaker lobes of opposite sign around it
};

// Best horizon of one event: the one with most points within a sample of it.
const HuxHorizon* matchEvent(const HuxSlice& slice, const SyntheticSection& s, int reflector, double shift,
                             int snapMode, int& matched)
{
  const double dt = s.model().sampleInterval;
  const HuxHorizon* best = nullptr;
  matched = 0;
  for (const HuxHorizon& h : slice.horizons()) {
    if (h.snapMode() != snapMode)
      continue;
    int n = 0;
    for (const HuxPoint& p : h.points())
      n += std::fabs(p.time() - s.trueTime(reflector, p.crossline()) - shift) <= dt;
    if (n > matched) {
      matched = n;
      best = &h;
    }
  }
  return best;
}

// The central lobe of each reflector and its two side lobes of opposite sign.
Scores score(const HuxSlice& slice, const SyntheticSection& s)
{
  Scores out;
  const double lobe = s.sideLobeOffset();
  for (int r = 0; r < s.model().reflectors; ++r) {
    const int centre = s.polarity(r) > 0 ? SnapMax : SnapMin;
    const int side = centre == SnapMax ? SnapMin : SnapMax;
    const struct { double shift; int mode; } events[] = {{0.0, centre}, {-lobe, side}, {lobe, side}};
    for (const auto& e : events) {
      Score& sc = e.shift == 0.0 ? out.main : out.side;
      int matched = 0;
      const HuxHorizon* h = matchEvent(slice, s, r, e.shift, e.mode, matched);
      sc.worstCoverage = std::min(sc.worstCoverage, double(matched) / s.traces());
      if (!h)
        continue;
      for (const HuxPoint& p : h->points()) {
        const double error = std::fabs(p.time() - s.trueTime(r, p.crossline()) - e.shift) / s.model().sampleInterval;
        ++sc.points;
        sc.quarter += error <= 0.25;
        sc.half += error <= 0.5;
      }
    }
  }
  return out;
}

HuxSlice track(const SyntheticSection& s, int snapMode)
{
  SectionPick pick(s.amplitudes(), unsigned(s.samples()), unsigned(s.traces()), s.model().startTime,
                   s.model().sampleInterval);
  pick.setSnapMode(snapMode);
  HuxSlice slice(0, -1);
  slice.setTrackingType(5);
  pick.track(slice);
  return slice;
}

const char* directionName(int d)
{
  static const char* const names[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};
  return names[d];
}

} // namespace

// A 30 Hz wavelet at 4 ms, white noise at an RMS signal-to-noise ratio of 5,
// the criteria editor's defaults (MinMax, both ways, camels, gradient, dT 8 ms).
TEST(TrackingAccuracy, PeaksAndTroughsOfCleanReflectorsInEveryDirectionAtSnr5)
{
  SyntheticSection::Model model;
  model.frequency = 30.0;
  for (int d = 0; d < 4; ++d) {
    SyntheticSection s(model, SyntheticSection::Direction(d), 10, 40, 120);
    s.addNoise(5.0, 1234u + unsigned(d));
    const Scores sc = score(track(s, SnapMinMax), s);
    std::printf("%-18s main lobes: %ld points, %.4f within 0.25 sample, coverage >= %.3f; "
                "side lobes: %.4f within 0.25, %.4f within 0.5, coverage >= %.3f\n",
                directionName(d), sc.main.points, sc.main.fraction(), sc.main.worstCoverage, sc.side.fraction(),
                sc.side.halfFraction(), sc.side.worstCoverage);
    EXPECT_GE(sc.main.fraction(), 0.99) << directionName(d);
    // Noise extrema seed short horizons that may take an event first and
    // so split a reflector's horizon in two.
    EXPECT_GE(sc.main.worstCoverage, 0.85) << directionName(d);
    // The side lobes are 0.45 as strong and much flatter; a three-sample
    // parabola places them less tightly at this noise.
    EXPECT_GE(sc.side.halfFraction(), 0.95) << directionName(d);
    EXPECT_GE(sc.side.worstCoverage, 0.75) << directionName(d);
  }
}

TEST(TrackingAccuracy, CleanSectionsAreTrackedToAFractionOfASample)
{
  for (double frequency : {25.0, 30.0}) {
    SyntheticSection::Model model;
    model.frequency = frequency;
    for (int d = 0; d < 4; ++d) {
      SyntheticSection s(model, SyntheticSection::Direction(d), 10, 40, 120);
      const Scores sc = score(track(s, SnapMinMax), s);
      EXPECT_EQ(sc.main.quarter, sc.main.points) << directionName(d);
      EXPECT_EQ(sc.side.quarter, sc.side.points) << directionName(d);
      EXPECT_GE(sc.main.worstCoverage, 1.0) << directionName(d);
      EXPECT_GE(sc.side.worstCoverage, 1.0) << directionName(d);
    }
  }
}

TEST(TrackingAccuracy, OneAndEightThreadsGiveTheSameBytes)
{
  SyntheticSection::Model model;
  const int slices = 24;
  auto run = [&](int threads) {
    std::vector<QByteArray> bytes(slices);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 0; i < slices; ++i) {
      SyntheticSection s(model, SyntheticSection::Inline, i, 0, 100);
      s.addNoise(3.0, unsigned(i));
      SectionPick pick(s.amplitudes(), unsigned(s.samples()), unsigned(s.traces()), 0.0, 4.0);
      pick.setSnapMode(SnapZero + (i % 2 ? 0 : -3)); // Zero and MinMax alternate
      HuxSlice slice(i, -1);
      pick.track(slice);
      bytes[size_t(i)] = slice.toByteArray();
    }
    return bytes;
  };
  const auto one = run(1);
  const auto eight = run(8);
  for (int i = 0; i < slices; ++i) {
    EXPECT_EQ(one[size_t(i)], eight[size_t(i)]) << "slice " << i;
    EXPECT_GT(one[size_t(i)].size(), 100);
  }
}
