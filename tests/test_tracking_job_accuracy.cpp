// Accuracy of the full-cube and bricked-cube tracking runs against the truth
// of the host's synthetic generator: every inline, crossline and both
// diagonals of a cube at a signal-to-noise ratio of 5, and a bricked copy of
// the same cube that must find the same horizons inside its bricks.

#include "TrackingJobFixture.h"

#include "HuxBrickTracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <functional>
#include <tuple>

using namespace Kalvor;

namespace {

const char* const Tables[] = {"INL", "XL", "ILDIA", "XLDIA"};
const char* const Names[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};
constexpr double Dt = 4.0;

struct Score {
  long points = 0, quarter = 0;
  double worstCoverage = 1.0;
  double fraction() const { return points ? double(quarter) / double(points) : 0.0; }
};

// The main lobe of each reflector: its peak (positive coefficient) or its
// trough. On each slice, the reflector's horizons are those of its snap mode
// whose points lie mostly within a sample of its time, taken longest first
// and never two through the same cell: a noisy lobe may also seed a short
// horizon on a second extremum beside the event, which follows noise, not
// the reflector. All points of the chosen horizons are scored.
void scoreSlice(const QList<HuxHorizon>& horizons, const SyntheticTruth& truth, Score& s, std::vector<long>& covered)
{
  std::vector<const HuxHorizon*> order;
  for (const HuxHorizon& h : horizons)
    order.push_back(&h);
  std::stable_sort(order.begin(), order.end(), [](const HuxHorizon* a, const HuxHorizon* b) { return a->size() > b->size(); });
  for (size_t r = 0; r < truth.reflectors.size(); ++r) {
    const int mode = truth.reflectors[r].peak ? 2 : 1;
    std::set<std::pair<int, int>> taken;
    for (const HuxHorizon* h : order) {
      if (h->snapMode() != mode)
        continue;
      long near = 0;
      bool overlaps = false;
      for (const HuxPoint& p : h->points()) {
        near += std::fabs(p.time() - truth.time(r, p.iline(), p.crossline())) <= Dt;
        overlaps = overlaps || taken.count({p.iline(), p.crossline()});
      }
      if (2 * near <= h->size() || overlaps)
        continue;
      covered[r] += h->size();
      for (const HuxPoint& p : h->points()) {
        taken.insert({p.iline(), p.crossline()});
        ++s.points;
        s.quarter += std::fabs(p.time() - truth.time(r, p.iline(), p.crossline())) <= 0.25 * Dt;
      }
    }
  }
}

Score score(const std::vector<QList<HuxHorizon>>& slices, const SyntheticTruth& truth)
{
  Score s;
  std::vector<long> covered(truth.reflectors.size(), 0);
  for (const QList<HuxHorizon>& horizons : slices)
    scoreSlice(horizons, truth, s, covered);
  const double cells = double(truth.nInlines) * truth.nCrosslines;
  for (long c : covered)
    s.worstCoverage = std::min(s.worstCoverage, c / cells);
  return s;
}

// The horizons of each slice of a tracking table.
std::vector<QList<HuxHorizon>> cubeSlices(const std::map<QString, TableRow>& rows)
{
  std::vector<QList<HuxHorizon>> out;
  for (const auto& [key, row] : rows) {
    HuxSlice slice;
    slice.fromByteArray(row.raw);
    out.push_back(slice.horizons());
  }
  return out;
}

// The horizons of each slice of each brick of a brick tracking table.
std::vector<QList<HuxHorizon>> brickSlices(const std::map<QString, TableRow>& rows)
{
  std::vector<QList<HuxHorizon>> out;
  for (const auto& [key, row] : rows) {
    HuxBrickTracking record;
    record.fromByteArray(row.raw);
    for (const auto& [id, slice] : record.slices())
      out.push_back(slice->horizons());
  }
  return out;
}

using Cell = std::tuple<int, int, int>; // inline, crossline, snap mode

std::multimap<Cell, double> pointTimes(const std::vector<QList<HuxHorizon>>& slices)
{
  std::multimap<Cell, double> out;
  for (const QList<HuxHorizon>& horizons : slices)
    for (const HuxHorizon& h : horizons)
      for (const HuxPoint& p : h.points())
        out.emplace(Cell{p.iline(), p.crossline(), h.snapMode()}, p.time());
  return out;
}

} // namespace

class TrackingJobAccuracy : public TrackingJobFixture {
protected:
  void runAll(const DBaseRefIFace& object, bool deletion = true)
  {
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, object);
    // A user's run. Without an amplitude test the horizons of the editor's
    // defaults run on past the fault along noise extrema (camels on): the
    // points that follow a reflector are as exact, but up to a fifth of a
    // horizon's points follow no reflector.
    userCriteria(job);
    job.trackCriteria.deletion = deletion;
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
    job.run();
  }
};

// A 30 Hz wavelet at 4 ms, MinMax, and the user's criteria of runAll
// (deletion below 10 traces, dT growing, dA/A 30 %), not the editor's defaults.
TEST_F(TrackingJobAccuracy, EveryDirectionOfACubeAtSnr5)
{
  const SeismicVolumeData volume = makeVolume(60, 60, 250, 5.0, 11);
  const auto cube = storeCube(volume, "cube", true);
  runAll(cube);
  for (int d = 0; d < 4; ++d) {
    const Score s = score(cubeSlices(rows(cube, Tables[d])), truth);
    std::printf("cube %-18s main lobes: %ld points, %.4f within 0.25 sample, coverage >= %.3f\n", Names[d], s.points,
                s.fraction(), s.worstCoverage);
    EXPECT_GE(s.fraction(), 0.99) << Names[d];
    EXPECT_GE(s.worstCoverage, 0.9) << Names[d];
  }
}

TEST_F(TrackingJobAccuracy, ABrickedCopyFindsTheCubesHorizonsInsideItsBricks)
{
  const SeismicVolumeData volume = makeVolume(60, 60, 250, 5.0, 11);
  const auto cube = storeCube(volume, "cube", true);
  const auto bricks = storeBricks(volume, "bricks", 32, 2);
  runAll(cube);
  runAll(bricks);
  for (int d = 0; d < 4; ++d) {
    const auto fromBricks = brickSlices(rows(bricks, Tables[d], true));
    const Score s = score(fromBricks, truth);
    // Points of the cube's horizons found again at the same time.
    const auto cubeTimes = pointTimes(cubeSlices(rows(cube, Tables[d])));
    long same = 0, total = 0;
    for (const auto& [cell, time] : pointTimes(fromBricks)) {
      ++total;
      const auto range = cubeTimes.equal_range(cell);
      for (auto it = range.first; it != range.second; ++it)
        if (std::fabs(it->second - time) < 1e-3) {
          ++same;
          break;
        }
    }
    const double sameFraction = total ? double(same) / double(total) : 0.0;
    std::printf("bricks %-18s main lobes: %ld points, %.4f within 0.25 sample, coverage >= %.3f; "
                "%.4f of %ld brick points at a cube point's time\n",
                Names[d], s.points, s.fraction(), s.worstCoverage, sameFraction, total);
    EXPECT_GE(s.fraction(), 0.99) << Names[d];
    // Pieces cut short by a brick's sides stay when the horizon runs on.
    EXPECT_GE(s.worstCoverage, 0.9) << Names[d];
    // Extrema on a brick's first or last sample cannot be refined.
    EXPECT_GE(sameFraction, 0.99) << Names[d];
  }
}

namespace {

// Per direction: the share of each reflector's cells that a horizon of its
// kind covers within half a sample, the same within five traces of the
// fault, and the horizons shorter than the deletion limit once their pieces
// are put together.
struct Figures {
  std::vector<double> coverage, nearFault;
  long horizons = 0, shortJoined = 0;
};

// Horizons of one kind put together where they share a position at the same
// time (the pieces of one horizon in neighbouring bricks): those covering
// fewer positions than the limit.
long shortJoined(const std::vector<QList<HuxHorizon>>& slices, int limit)
{
  std::vector<const HuxHorizon*> all;
  for (const QList<HuxHorizon>& horizons : slices)
    for (const HuxHorizon& h : horizons)
      all.push_back(&h);
  std::vector<int> parent(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    parent[i] = int(i);
  std::function<int(int)> find = [&](int a) { return parent[std::size_t(a)] == a ? a : parent[std::size_t(a)] = find(parent[std::size_t(a)]); };
  std::map<std::tuple<int, int, int, long>, int> seen; // mode, inline, crossline, time in quarter samples
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const HuxPoint& p : all[i]->points()) {
      const auto key = std::make_tuple(all[i]->snapMode(), p.iline(), p.crossline(), std::lround(p.time() * 4.0 / Dt));
      const auto it = seen.find(key);
      if (it == seen.end())
        seen.emplace(key, int(i));
      else
        parent[std::size_t(find(int(i)))] = find(it->second);
    }
  std::map<int, std::set<std::pair<int, int>>> cells;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const HuxPoint& p : all[i]->points())
      cells[find(int(i))].insert({p.iline(), p.crossline()});
  long n = 0;
  for (const auto& entry : cells)
    n += long(entry.second.size()) < limit;
  return n;
}

Figures figures(const std::vector<QList<HuxHorizon>>& slices, const SyntheticTruth& truth, const SyntheticFault& fault,
                int limit)
{
  Figures f;
  f.shortJoined = shortJoined(slices, limit);
  const std::size_t nr = truth.reflectors.size();
  std::vector<std::set<std::pair<int, int>>> covered(nr);
  for (const QList<HuxHorizon>& horizons : slices)
    for (const HuxHorizon& h : horizons) {
      ++f.horizons;
      for (const HuxPoint& p : h.points())
        for (std::size_t r = 0; r < nr; ++r)
          if ((truth.reflectors[r].peak ? 2 : 1) == h.snapMode() &&
              std::fabs(p.time() - truth.time(r, p.iline(), p.crossline())) <= 0.5 * Dt)
            covered[r].insert({p.iline(), p.crossline()});
    }
  const double norm = std::hypot(fault.normalInline, fault.normalCrossline);
  for (std::size_t r = 0; r < nr; ++r) {
    long all = 0, hit = 0, nearAll = 0, nearHit = 0;
    for (int i = 0; i < truth.nInlines; ++i)
      for (int j = 0; j < truth.nCrosslines; ++j) {
        const int il = truth.firstInline + i, xl = truth.firstCrossline + j;
        if (std::isnan(truth.time(r, il, xl)))
          continue;
        const bool c = covered[r].count({il, xl}) > 0;
        ++all;
        hit += c;
        if (std::fabs(fault.normalInline * i + fault.normalCrossline * j - fault.offset) / norm <= 5.0) {
          ++nearAll;
          nearHit += c;
        }
      }
    f.coverage.push_back(all ? double(hit) / all : 0.0);
    f.nearFault.push_back(nearAll ? double(nearHit) / nearAll : 0.0);
  }
  return f;
}

} // namespace

// A cube other than the ones above (its size leaves part-filled bricks at the
// last inlines and crosslines) and its bricked copy, with and without noise:
// the bricks must track what the cube tracks, next to the fault and the
// cube's edges too, and keep no horizon shorter than the deletion limit.
TEST_F(TrackingJobAccuracy, ABrickedCopyTracksLikeTheCubeNearFaultsAndEdges)
{
  struct Case {
    double snr;
    std::uint64_t seed;
  };
  for (const Case& c : {Case{0.0, 23}, Case{5.0, 29}}) {
    SyntheticSeismic model;
    model.nInlines = 64;
    model.nCrosslines = 58;
    model.nSamples = 200;
    model.snr = c.snr;
    model.seed = c.seed;
    model.addDefaultModel();
    const SeismicVolumeData volume = model.generateCube(truth);
    const QString tag = QString::number(c.seed);
    const auto cube = storeCube(volume, "cube" + tag, true);
    const auto bricks = storeBricks(volume, "bricks" + tag, 32, 2);
    runAll(cube);
    runAll(bricks);
    for (int d = 0; d < 4; ++d) {
      const Figures fc = figures(cubeSlices(rows(cube, Tables[d])), truth, model.faults[0], 10);
      const Figures fb = figures(brickSlices(rows(bricks, Tables[d], true)), truth, model.faults[0], 10);
      for (std::size_t r = 0; r < fc.coverage.size(); ++r) {
        std::printf("snr %.0f %-18s reflector %zu: cube %.4f (near fault %.4f), bricks %.4f (%.4f)\n", c.snr,
                    Names[d], r, fc.coverage[r], fc.nearFault[r], fb.coverage[r], fb.nearFault[r]);
        EXPECT_NEAR(fb.coverage[r], fc.coverage[r], 0.005) << Names[d] << " reflector " << r << " snr " << c.snr;
        EXPECT_NEAR(fb.nearFault[r], fc.nearFault[r], 0.005) << Names[d] << " reflector " << r << " snr " << c.snr;
      }
      std::printf("snr %.0f %-18s shorter than 10 when joined: cube %ld of %ld horizons, bricks %ld of %ld pieces\n",
                  c.snr, Names[d], fc.shortJoined, fc.horizons, fb.shortJoined, fb.horizons);
      EXPECT_EQ(fc.shortJoined, 0) << Names[d];
      EXPECT_EQ(fb.shortJoined, 0) << Names[d] << " snr " << c.snr;
    }
  }
}
