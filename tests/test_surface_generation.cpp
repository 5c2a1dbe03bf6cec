// Surfaces merged and grown from the four tracking directions of synthetic
// cubes, against the generator's truth.

#include "SurfaceFixture.h"

#include "HuxPickCubeSurf.h"
#include "ThreadCount.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kalvor;

namespace {

// The test parameter: each TEST_P below runs once with Merge and once with Grow, and the limits
// that differ between the two are chosen from GetParam().
enum Method { Merge, Grow };

class SurfaceGeneration : public SurfaceFixture, public ::testing::WithParamInterface<Method> {
protected:
  // Runs the chosen method and returns what storedSurfaces reads back under the same output name,
  // so the tests judge stored surfaces rather than objects held by the picker. The criteria have
  // to be set before mergeSurfaces or growSurfaces is called.
  std::vector<HuxSurface> generate(const QString& output = QStringLiteral("SURF"))
  {
    std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(output);
    pick->criteria().deleteSmall = 20;
    pick->criteria().minConnectionsPoint = GetParam() == Merge ? 3 : 4;
    if (GetParam() == Merge)
      pick->mergeSurfaces();
    else
      pick->growSurfaces();
    return storedSurfaces(output);
  }

  // The surfaces whose points mostly lie within a sample of the reflector.
  std::vector<const HuxSurface*> surfacesOf(const std::vector<HuxSurface>& all, std::size_t reflector) const
  {
    // The pointers refer to elements of the caller's vector, which must outlive them and not be
    // resized. The majority is strict: of 10 points, 6 must be near, and 5 are not enough. A
    // surface without points is never returned, as 0 > 0 is false.
    std::vector<const HuxSurface*> out;
    for (const HuxSurface& s : all)
      if (fit(s, reflector).near * 2 > s.pointCount())
        out.push_back(&s);
    return out;
  }
};

} // namespace

// Clean, every point lies within a quarter sample of the truth; at a
// signal-to-noise ratio of 6 at least 99 % of them do.
TEST_P(SurfaceGeneration, EveryContinuousReflectorBecomesOneSurfaceOnItsTrueTimes)
{
  // An snr of 0.0 stands for the clean cube here, not for pure noise; the limit for f.quarter
  // below depends on it.
  for (double snr : {0.0, 6.0}) {
    SyntheticSeismic model = peaksModel(48, 56, 140);
    model.snr = snr;
    SyntheticReflector r;
    r.t0 = 100.0; r.dipInline = 0.6; r.dipCrossline = -0.3; r.coefficient = 1.0;
    model.reflectors.push_back(r);
    // A fresh reflector, so that the dips set for the previous one do not carry over.
    r = SyntheticReflector();
    r.t0 = 250.0; r.foldAmplitude = 14.0; r.foldWavelengthInline = 40; r.foldWavelengthCrossline = 50;
    r.coefficient = 0.8;
    model.reflectors.push_back(r);
    r = SyntheticReflector();
    r.t0 = 420.0; r.dipCrossline = 0.5; r.coefficient = 0.6;
    model.reflectors.push_back(r);
    makeCube(model, QStringLiteral("cube%1").arg(snr));
    const std::vector<HuxSurface> surfaces = generate();
    const int area = m_volume.nInlines() * m_volume.nCrosslines();
    for (std::size_t k = 0; k < model.reflectors.size(); ++k) {
      const auto mine = surfacesOf(surfaces, k);
      // Has to be an ASSERT: the lines below read mine[0].
      ASSERT_EQ(mine.size(), 1u) << "reflector " << k << ", snr " << snr;
      const Fit f = fit(*mine[0], k);
      std::printf("%s, snr %g, reflector %zu: %d of %d positions, %d points within 0.25 sample\n",
                  GetParam() == Merge ? "merge" : "grow", snr, k, mine[0]->pointCount(), area, f.quarter);
      // With 48 by 56 positions the area is 2688, so a surface needs at least 2554 points.
      EXPECT_GE(mine[0]->pointCount(), 0.95 * area) << "reflector " << k << ", snr " << snr;
      EXPECT_GE(f.quarter, (snr > 0.0 ? 0.99 : 1.0) * mine[0]->pointCount()) << "reflector " << k << ", snr " << snr;
    }
  }
}

TEST_P(SurfaceGeneration, AFaultedReflectorGivesOneSurfacePerFaultBlock)
{
  SyntheticSeismic model = peaksModel(48, 48, 120);
  SyntheticReflector r;
  r.t0 = 160.0; r.dipCrossline = 0.4; r.coefficient = 1.0;
  model.reflectors.push_back(r);
  // The fault lies between inline indices 30 and 31 of 48, which leaves blocks of 31 inlines (0 to
  // 30) and 17 inlines (31 to 47).
  SyntheticFault fault;
  // Away from the middle inline, where growing seeds.
  fault.normalInline = 1.0; fault.normalCrossline = 0.0; fault.offset = 30.5;
  fault.throwMs = 24.0;
  model.faults.push_back(fault);
  makeCube(model);
  const std::vector<HuxSurface> surfaces = generate();
  const auto mine = surfacesOf(surfaces, 0);
  // Growing seeds on the middle inline only, so it reaches the block that
  // holds that inline.
  ASSERT_EQ(mine.size(), GetParam() == Merge ? 2u : 1u);
  for (const HuxSurface* s : mine) {
    // Counts the points on the side the fault moves. A surface that stays in one block has either
    // none or all of its points there; any other count means it joined both sides. The fault works
    // on indices from zero, hence the subtraction of the first inline and crossline.
    int moved = 0;
    for (const HuxPoint& p : s->points())
      moved += fault.moves(p.iline() - model.firstInline, p.crossline() - model.firstCrossline);
    const int blockArea = (moved ? 17 : 31) * m_volume.nCrosslines();
    std::printf("%s, fault block: %d of %d positions\n", GetParam() == Merge ? "merge" : "grow", s->pointCount(), blockArea);
    EXPECT_TRUE(moved == 0 || moved == s->pointCount()) << "a surface crosses the fault";
    EXPECT_GE(s->pointCount(), 0.95 * blockArea);
    EXPECT_EQ(fit(*s, 0).quarter, s->pointCount());
  }
}

// Tracking on 1 and on 8 threads, then surfaces from what it stored: the
// same surfaces, names, points in the same order and connection counts.
TEST_P(SurfaceGeneration, OneAndEightThreadsStoreTheSameSurfaces)
{
  std::vector<HuxSurface> runs[2];
  for (int run = 0; run < 2; ++run) {
    // Lives until the end of the loop body, so the count covers both makeCube and generate.
    ThreadCount threads(run == 0 ? 1 : 8);
    SyntheticSeismic model = peaksModel(36, 30, 120);
    model.snr = 3.0;
    // A fixed seed gives both runs the same noise, so a difference can only come from the thread
    // count.
    model.seed = 5;
    for (double t0 : {60.0, 150.0, 240.0}) {
      SyntheticReflector r;
      r.t0 = t0; r.dipInline = 0.4; r.foldAmplitude = 6.0; r.coefficient = 1.0;
      model.reflectors.push_back(r);
    }
    makeCube(model, QStringLiteral("cube%1").arg(run));
    runs[run] = generate();
  }
  // Without this, two empty results would compare as equal and prove nothing.
  ASSERT_GT(runs[0].size(), 1u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (std::size_t s = 0; s < runs[0].size(); ++s) {
    const HuxSurface& a = runs[0][s];
    const HuxSurface& b = runs[1][s];
    EXPECT_EQ(a.name(), b.name());
    ASSERT_EQ(a.pointCount(), b.pointCount()) << a.name();
    for (int i = 0; i < a.pointCount(); ++i) {
      const HuxPoint& p = a.points()[i];
      const HuxPoint& q = b.points()[i];
      // Times are compared exactly, without a tolerance: even a difference in rounding between the
      // runs fails.
      ASSERT_TRUE(p.iline() == q.iline() && p.crossline() == q.crossline() && p.time() == q.time() &&
                  p.connections() == q.connections())
          << a.name() << " point " << i;
    }
  }
}

// The order of the values sets the suffix of the test names: /0 is Merge and /1 is Grow.
INSTANTIATE_TEST_SUITE_P(BothMethods, SurfaceGeneration, ::testing::Values(Merge, Grow));
