// Snapping surface points onto the extrema of a synthetic cube whose
// reflector times are known, on a regular and on a bricked cube.
#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include "DBaseException.h"
#include "DBaseNullRefException.h"
#include "HuxSurface.h"
#include "HuxSurfaceSnap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kalvor;

namespace {

// The fixture stores one synthetic volume twice, as a regular cube and as a bricked one, and keeps
// the reflector times in truth. Tests place points relative to those times, snap them, and compare
// the results with the same times.
class SurfaceSnap : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    // generateCube fills truth as well as returning the samples, so shiftedTrough() gives
    // meaningful times only after this line has run.
    const SeismicVolumeData volume = surfaceModel().generateCube(truth);
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
    bricks = brickCubeFromVolume(project().root(), "bricks", volume);
  }

  // Every trace's point at the trough's time shifted by offset, inlines interleaved.
  HuxSurface shiftedTrough(double offset, int snapMode) const
  {
    HuxSurface s;
    s.snapMode = snapMode;
    // The crossline loop is the outer one, so the points are not in inline order; 8 crosslines by
    // 6 inlines give the 48 points counted below.
    for (int xl = 1; xl <= 8; ++xl)
      for (int il = 1; il <= 6; ++il)
        s.appendPoint(HuxPoint(il, xl, truth.time(0, il, xl) + offset, 0.5f));
    return s;
  }

  SyntheticTruth truth;
  DBaseRef<DBaseObject> cube, bricks;
};

TEST_F(SurfaceSnap, PointsWithinTheToleranceMoveOntoTheTroughOnBothKindsOfCube)
{
  for (const DBaseRef<DBaseObject>& object : {cube, bricks}) {
    SCOPED_TRACE(object.name().toStdString());
    HuxSurface s = shiftedTrough(5.0, 1);
    // The shift of 5 lies within the tolerance of 6, so each point may move back. The 0.6 bound
    // below then fails for a point that stayed put.
    snapSurfaceToExtrema(s, object, 6);
    ASSERT_EQ(s.pointCount(), 48);
    for (const HuxPoint& p : s.points()) {
      EXPECT_NEAR(p.time(), truth.time(0, p.iline(), p.crossline()), 0.6) << p.iline() << "/" << p.crossline();
      // The points start with amplitude 0.5, so a negative value proves that the snap also rewrote
      // the amplitude.
      EXPECT_LT(p.amplitude(), 0.0f);
    }
  }
}

TEST_F(SurfaceSnap, PointsSnapOnTheirOwnTraceWhateverTheSurfacesDeltaAndTheCubesStep)
{
  // A steep crossline dip (6 ms per trace): a point read on a neighbouring
  // trace lands visibly off its own trough.
  SyntheticSeismic model = surfaceModel(4, 13);
  model.reflectors[0].dipCrossline = 6.0;
  SyntheticTruth t;
  const SeismicVolumeData unit = model.generateCube(t);
  SeismicVolumeData stepTwo = unit; // the same traces, numbered 1, 3, 5, ...
  // With 13 crosslines from 1 the last number becomes 1 + 2 * 12 = 25. The trace count stays 13,
  // so the sample data needs no change.
  stepTwo.crosslineRange[1] = stepTwo.crosslineRange[0] + 2 * (unit.nCrosslines() - 1);
  stepTwo.crosslineRange[2] = 2;
  const DBaseRef<DBaseObject> steep = DBaseSeismicCube::createFromVolume(project().root(), "steep", unit);
  const DBaseRef<DBaseObject> steepBricks = brickCubeFromVolume(project().root(), "steepBricks", unit, 4);
  const DBaseRef<DBaseObject> stepped = DBaseSeismicCube::createFromVolume(project().root(), "stepped", stepTwo);
  const DBaseRef<DBaseObject> steppedBricks = brickCubeFromVolume(project().root(), "steppedBricks", stepTwo, 4);
  struct Case {
    DBaseRef<DBaseObject> cube;
    int cubeStep;
    int delta;     // the surface's crossline delta, in crossline numbers
    int firstFrom; // the surface starts this many cube traces in
  };
  // Each delta is a whole multiple of its cube's step, so the points fall on existing traces.
  const Case cases[] = {
      {steep, 1, 1, 0},         {steep, 1, 2, 0},         {steep, 1, 3, 1},
      {steepBricks, 1, 2, 1},   {stepped, 2, 2, 0},       {stepped, 2, 4, 1},
      {steppedBricks, 2, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cube.name().toStdString() + " delta " + std::to_string(c.delta));
    HuxSurface s;
    s.snapMode = 1;
    s.deltaCrossline = c.delta;
    s.deltaInline = 1;
    const int first = 1 + c.firstFrom * c.cubeStep, last = 1 + 12 * c.cubeStep;
    // t counts traces by ones, so crossline 7 of the step-two cube is looked up as 1 + 6 / 2 = 4.
    // With the shift of 3 and a dip of 6, the next trace's trough is also 3 away and within
    // tolerance: a read on the wrong trace would end 6 off.
    for (int il = 1; il <= 4; ++il)
      for (int xl = first; xl <= last; xl += c.delta)
        s.appendPoint(HuxPoint(il, xl, t.time(0, il, 1 + (xl - 1) / c.cubeStep) + 3.0, 0.5f));
    snapSurfaceToExtrema(s, c.cube, 6);
    for (const HuxPoint& p : s.points())
      EXPECT_NEAR(p.time(), t.time(0, p.iline(), 1 + (p.crossline() - 1) / c.cubeStep), 0.6)
          << p.iline() << "/" << p.crossline();
  }
}

TEST_F(SurfaceSnap, ModesWithoutAnExtremumAndMovesBeyondTheToleranceChangeNothing)
{
  struct Case {
    int snapMode;
    double offset;
    int tolerance;
  };
  // Modes 3 and 6 have nothing to snap to, a move of 5 exceeds the tolerances 4 and 0, and mode 2
  // starts on the trough with no peak within 10.
  const Case cases[] = {{3, 5.0, 10}, {6, 5.0, 10}, {1, 5.0, 4}, {1, 5.0, 0}, {2, 0.0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapMode * 1000 + c.tolerance);
    HuxSurface s = shiftedTrough(c.offset, c.snapMode);
    const HuxPointList before = s.points();
    snapSurfaceToExtrema(s, cube, c.tolerance);
    EXPECT_EQ(s.points(), before);
  }
}

TEST_F(SurfaceSnap, APeakSurfaceSnapsToThePeakAndZeroModesToTheCrossingsAroundTheTrough)
{
  HuxSurface peak;
  peak.snapMode = 2;
  peak.appendPoint(HuxPoint(3, 4, 263.0));
  snapSurfaceToExtrema(peak, cube, 5);
  EXPECT_NEAR(peak.points()[0].time(), 260.0, 0.6);
  EXPECT_GT(peak.points()[0].amplitude(), 0.0f);

  // A trough between zero crossings: the rising crossing lies below it, the falling one above.
  const double t = truth.time(0, 3, 4);
  for (int mode : {4, 5}) {
    HuxSurface zero;
    zero.snapMode = mode;
    zero.appendPoint(HuxPoint(3, 4, t));
    snapSurfaceToExtrema(zero, cube, 30);
    const double moved = zero.points()[0].time();
    // Needed for mode 5: a point that stayed at t would also satisfy the comparison below, as
    // moved > t is false then.
    EXPECT_NE(moved, t);
    EXPECT_EQ(mode == 4, moved > t) << mode;
    EXPECT_FLOAT_EQ(zero.points()[0].amplitude(), 0.0f);
  }
}

TEST_F(SurfaceSnap, TheWindowIsClampedToTheCubesTimeRange)
{
  // The trough near the first sample and the peak near the last: the widened
  // window would reach outside the cube on both ends.
  SyntheticSeismic model = surfaceModel(2, 2);
  model.reflectors[0].t0 = 12.0;
  model.reflectors[0].dipInline = model.reflectors[0].dipCrossline = 0.0;
  model.reflectors[1].t0 = 384.0;
  SyntheticTruth t;
  const DBaseRef<DBaseObject> edges =
      DBaseSeismicCube::createFromVolume(project().root(), "edges", model.generateCube(t));
  HuxSurface early;
  // snapMode keeps its default here, and the test expects that default to seek the trough.
  early.appendPoint(HuxPoint(1, 1, 15.0));
  snapSurfaceToExtrema(early, edges, 5);
  EXPECT_NEAR(early.points()[0].time(), 12.0, 0.6);
  HuxSurface late;
  late.snapMode = 2;
  late.appendPoint(HuxPoint(2, 2, 381.0));
  snapSurfaceToExtrema(late, edges, 5);
  EXPECT_NEAR(late.points()[0].time(), 384.0, 0.6);
}

TEST(SampleGridRounding, AHalfStepRoundsDownAndMoreRoundsUp)
{
  // 10.0 is 2.5 steps of 4 and goes down to 2 steps, 8.0; 10.4 is 2.6 steps and goes up to 12.0.
  const struct {
    double t, expected;
  } cases[] = {{10.0, 8.0}, {10.4, 12.0}, {9.9, 8.0}, {8.0, 8.0}, {11.0, 12.0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(snapTimeToSampleGrid(c.t, 0.0, 4.0), c.expected) << c.t;
  EXPECT_DOUBLE_EQ(snapTimeToSampleGrid(100.0 + 2.5 * 4.0, 100.0, 4.0), 108.0);
  EXPECT_DOUBLE_EQ(snapTimeToSampleGrid(100.0 + 2.6 * 4.0, 100.0, 4.0), 112.0);
}

TEST_F(SurfaceSnap, ObjectsThatAreNoCubeThrowBeforeAnyPointChanges)
{
  HuxSurface s = shiftedTrough(5.0, 1);
  const HuxPointList before = s.points();
  // The root is a valid object of the wrong kind, while the empty reference has an exception type
  // of its own.
  EXPECT_THROW(snapSurfaceToExtrema(s, project().root(), 6), DBaseException);
  EXPECT_THROW(snapSurfaceToExtrema(s, DBaseRef<DBaseObject>(), 6), DBaseNullRefException);
  EXPECT_EQ(s.points(), before);
}

} // namespace
