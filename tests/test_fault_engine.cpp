// Point sets, the point-kind filter and fault growth on small hand-made
// point sets; display data on a line and a cube, the same with 1 and 8 threads.

#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HuxFaultSet.h"
#include "HuxPointFilterType.h"
#include "HuxPointSet.h"
#include "HuxSlice.h"
#include "ProjectFixture.h"
#include "SyntheticSeismic.h"
#include "ThreadCount.h"
#include "TrackingJobFixture.h"
#include "kvVtkDataPainter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vtkPoints.h>

using namespace Kalvor;

namespace {

// Points sit on inline 0 with the trace as their crossline, counted from 0. The kind defaults to
// Last and matters only where a test filters by it or reads it back.
HuxPoint at(int trace, double t, int type = HuxPoint::Last) { return HuxPoint(0, trace, t, 0.0f, type); }

// Builds the trace-to-time-to-point map that growth works on. The local set is gone on return
// while the tests go on reading points from the map. Points that share trace and time collapse
// into one entry.
HuxTraceMap mapOf(const QList<HuxPoint>& points)
{
  HuxPointSet set;
  set.appendPoints(points);
  HuxTraceMap map;
  set.groupByTraceAndTime(map);
  return map;
}

// Sorts by trace, then time, so that expected lists need not follow the order in which growth took
// the points.
QList<std::pair<int, double>> positions(const HuxFault& fault)
{
  QList<std::pair<int, double>> out;
  for (const HuxPoint& p : fault.points())
    out.append({p.crossline(), p.time()});
  std::sort(out.begin(), out.end());
  return out;
}

// Name and spans are set before start and track run, because taken points are marked with the name
// and the spans bound the search. The map comes by reference: the marks are written into it and
// the tests read them there. The start must be an existing entry, with t equal to its time key.
HuxFault grow(HuxTraceMap& map, int trace, double t, double vertical, double horizontal, const char* name = "f")
{
  HuxFault fault;
  fault.setName(name);
  fault.maxVerticalSpan = vertical;
  fault.maxHorizontalSpan = horizontal;
  fault.start(map[trace][t]);
  fault.track(map);
  return fault;
}

} // namespace

TEST(PointFilter, KeepsThePointsOfTheChosenKinds)
{
  HuxPointSet input;
  input.appendPoints({at(0, 10, 0), at(1, 20, 1), at(2, 30, 2), at(3, 40, 1), at(4, 50, 0)});
  struct Case {
    int mask;
    QList<int> traces;
  };
  // The mask works as bits: 1 keeps kind 1, 2 keeps kind 2, and 3 keeps both. Kind 0 on traces 0
  // and 4 matches no bit and drops out.
  for (const Case& c : {Case{1, {1, 3}}, Case{2, {2}}, Case{3, {1, 2, 3}}}) {
    SCOPED_TRACE(c.mask);
    // Built with mask 2 on purpose: in the first case only a working setMask(1) yields traces 1
    // and 3 instead of trace 2.
    HuxPointFilterType filter(2);
    filter.setMask(c.mask);
    filter.setDataSet(&input);
    // The caller owns the returned set, so it goes straight into a unique_ptr. The input must stay
    // alive while the filter points to it.
    std::unique_ptr<HuxPointSet> once(static_cast<HuxPointSet*>(filter.result()));
    ASSERT_NE(once.get(), &input);
    QList<int> kept;
    for (const HuxPoint& p : once->points())
      kept << p.crossline();
    EXPECT_EQ(kept, c.traces);
    // Applying again to the result keeps the same points.
    filter.setDataSet(once.get());
    std::unique_ptr<HuxPointSet> twice(static_cast<HuxPointSet*>(filter.result()));
    EXPECT_EQ(twice->points().size(), kept.size());
  }
  // Without an input the filter returns null rather than an empty set, so callers have to check.
  HuxPointFilterType empty(3);
  empty.setDataSet(nullptr);
  EXPECT_EQ(empty.result(), nullptr);
}

TEST(PointSet, SlicesAndTheTraceMap)
{
  HuxSlice slice(5);
  EXPECT_TRUE(HuxPointSet(&slice).points().isEmpty());
  HuxHorizon a(1), b(2);
  a.append(at(3, 100, 1));
  a.append(at(4, 104, 2));
  b.append(at(3, 100, 1)); // same trace and time as the first: the later one wins
  b.points().last().setType(2);
  slice.horizons() << a << b;
  HuxPointSet set(&slice);
  // Building from a slice keeps both points at (3, 100), and adding the slice again appends its
  // three once more. Only the map merges duplicates.
  ASSERT_EQ(set.points().size(), 3);
  set.addSlice(&slice);
  EXPECT_EQ(set.points().size(), 6);
  HuxTraceMap map;
  set.groupByTraceAndTime(map);
  EXPECT_EQ(map.keys(), (QList<int>{3, 4}));
  EXPECT_EQ(map[3].size(), 1);
  EXPECT_EQ(map[3][100].type(), 2);
}

TEST(FaultGrowth, RulesOnHandMadePoints)
{
  // Trace numbers with gaps: the horizontal span counts traces that hold points.
  const QList<int> traces = {0, 5, 10, 20, 21, 40, 41, 42, 43};
  // The start is a key into the map, the vertical span is a time difference, and the horizontal
  // span is a number of traces. The taken list includes the start point.
  struct Case {
    const char* what;
    QList<HuxPoint> points;
    int startTrace;
    double startTime;
    double vertical, horizontal;
    QList<std::pair<int, double>> taken;
  };
  QList<HuxPoint> row; // every trace at 100 but trace 21 at 150
  for (int t : traces)
    row << at(t, t == 21 ? 150.0 : 100.0);
  // In the first case trace 21 is the fifth trace with points, so span 3 reaches back to 5 and on
  // to 42. Those points lie 50 away in time and are taken. Scanning on from them reaches traces 0
  // and 43, but these are also at 100, and an equal time is never taken.
  const QList<Case> cases = {
      {"span 3 scans the own and three traces with points on each side", row, 21, 150, 80, 3,
       {{5, 100}, {10, 100}, {20, 100}, {21, 150}, {40, 100}, {41, 100}, {42, 100}}},
      {"span 0 scans the own trace only", row + QList<HuxPoint>{at(21, 120)}, 21, 150, 80, 0, {{21, 120}, {21, 150}}},
      {"80 away is outside, 79.9 inside", {at(0, 100), at(1, 180), at(2, 20.1)}, 0, 100, 80, 3,
       {{0, 100}, {2, 20.1}}},
      {"the same time is never taken", {at(0, 100), at(1, 100), at(2, 100)}, 0, 100, 80, 3, {{0, 100}}},
      {"a point taken grows the fault further", {at(0, 100), at(1, 150), at(2, 210), at(3, 280)}, 0, 100, 80, 1,
       {{0, 100}, {1, 150}, {2, 210}, {3, 280}}},
      {"clamped at the first trace, taken once", {at(0, 150), at(0, 120), at(1, 100), at(2, 100)}, 0, 150, 80, 3,
       {{0, 120}, {0, 150}, {1, 100}, {2, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Growth leaves names in the map, and a named point is no longer scanned, so each case needs a
    // fresh map.
    HuxTraceMap map = mapOf(c.points);
    const HuxFault fault = grow(map, c.startTrace, c.startTime, c.vertical, c.horizontal);
    EXPECT_EQ(positions(fault), c.taken);
    for (const auto& p : c.taken)
      EXPECT_EQ(map[p.first][p.second].name(), "f");
    // The start point stays the one given even when an earlier point joins: the last case starts
    // at 150 and also takes 120.
    EXPECT_EQ(fault.startPoint().time(), c.startTime);
  }
}

TEST(FaultGrowth, ATakenPointIsKeptButNotScannedAndMovesToTheNewFault)
{
  HuxTraceMap map = mapOf({at(0, 100), at(1, 150), at(2, 200), at(3, 250)});
  // Span 0 confines the search to trace 2, which holds one point, so fault0 is just its start and
  // (2,200) carries a name before the second growth.
  const HuxFault first = grow(map, 2, 200, 60, 0, "fault0"); // takes nothing: only its trace
  ASSERT_EQ(first.points().size(), 1);
  const HuxFault second = grow(map, 0, 100, 60, 1, "fault1");
  // (1,150) and (2,200) are taken; (2,200) carried fault0 and is not scanned,
  // so (3,250) stays out although it lies within reach of it.
  EXPECT_EQ(positions(second), (QList<std::pair<int, double>>{{0, 100}, {1, 150}, {2, 200}}));
  // The map names only the latest owner, while the earlier fault's own list is left as it was. A
  // point can therefore be in two faults at once.
  EXPECT_EQ(map[2][200].name(), "fault1");
  EXPECT_TRUE(map[3][250].name().isEmpty());
  EXPECT_EQ(first.points().size(), 1) << "the first fault keeps its point";
}

TEST(FaultGrowth, NegativeSpansAreRefused)
{
  HuxTraceMap map = mapOf({at(0, 100), at(1, 150)});
  // The vertical span is valid here, so the exception comes from the horizontal -1 alone.
  EXPECT_THROW(grow(map, 0, 100, 80, -1), std::invalid_argument);
}

TEST(FaultSet, SmallFaultsGiveTheirPointsBackAndTheLastTraceStartsNone)
{
  // A pair on traces 0-1 (too small), a chain of six on traces 3-8, and a lone
  // point on the last trace that nothing reaches.
  QList<HuxPoint> points = {at(0, 500), at(1, 510)};
  // Times run from 130 to 180 in steps of 10, so span 1 links the chain trace by trace.
  for (int t = 3; t <= 8; ++t)
    points << at(t, 100 + 10 * t);
  points << at(30, 900);
  HuxTraceMap map = mapOf(points);
  HuxFaultParameters parameters;
  parameters.minimalPoints = 5;
  // Empty traces do not count, so traces 1 and 3 are neighbours, as are 8 and 30. Only the time
  // gaps, 380 and 720, keep the three groups apart.
  parameters.maxHorizontalSpan = 1;
  HuxFaultSet set;
  set.build(map, parameters);
  ASSERT_EQ(set.size(), 1);
  EXPECT_EQ(set.faults()[0].points().size(), 6);
  EXPECT_TRUE(map[0][500].name().isEmpty()) << "the small fault's points return to the set";
  EXPECT_TRUE(map[1][510].name().isEmpty());
  EXPECT_TRUE(map[30][900].name().isEmpty()) << "the last trace starts no fault";
  // The chain is fault0 although the pair lies on earlier traces: a fault dropped for its size
  // uses up no number.
  for (int t = 3; t <= 8; ++t)
    EXPECT_EQ(map[t][100 + 10 * t].name(), "fault0");
}

class FaultDisplay : public TrackingJobFixture {
protected:
  DBaseRef<DBaseSeismicLine> line()
  {
    SyntheticSeismic s;
    s.nCrosslines = 40;
    s.nSamples = 50;
    s.traceSpacing = 12.5;
    s.addDefaultModel();
    SyntheticTruth truth;
    return DBaseSeismicLine::createFromVolume(project().root(), "Line", s.generateLine(truth));
  }
};

TEST_F(FaultDisplay, PointsOnALineAndACubeTheSameWithOneAndEightThreads)
{
  const DBaseRef<DBaseSeismicLine> l = line();
  HuxPointSet points;
  // Trace and time repeat together only after 40 * 37 = 1480 points, so the 4000 points contain
  // duplicates. Display data must keep them, one vertex per point.
  for (int i = 0; i < 4000; ++i)
    points.append(at(i % 40, 4.0 * (i % 37)));
  auto coordinates = [&](const DBaseRef<DBaseObject>& object, int threads) {
    ThreadCount count(threads);
    // Each run fills its own copy, so the second cannot pick up display data left by the first.
    // The coordinates are read out before the copy and its painter go away.
    HuxPointSet copy;
    copy.appendPoints(points.points());
    copy.createDisplayData(object);
    vtkPolyData* poly = copy.dataPainter()->getVtkPolyData();
    std::vector<double> xyz;
    for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i)
      for (int a = 0; a < 3; ++a)
        xyz.push_back(poly->GetPoint(i)[a]);
    EXPECT_EQ(poly->GetNumberOfVerts(), points.points().size());
    return xyz;
  };
  const std::vector<double> one = coordinates(l, 1);
  ASSERT_EQ(one.size(), 3u * 4000);
  // Exact comparison on purpose: neither the order of the points nor their values may depend on
  // how threads share the work.
  EXPECT_EQ(one, coordinates(l, 8));
  // Trace index 7 stands where the line's eighth trace does; z is the time.
  EXPECT_NEAR(one[3 * 7], l->x(8), 1e-3);
  EXPECT_NEAR(one[3 * 7 + 1], l->y(8), 1e-3);
  EXPECT_EQ(one[3 * 7 + 2], 4.0 * 7);

  // A cube with unequal steps and a rotated transform.
  SeismicVolumeData v = namedSamplesVolume(10, 20, 2, 100, 130, 3, 4);
  v.transX[0] = 20.0; v.transX[1] = -5.0; v.transX[2] = 1000.0;
  v.transY[0] = 5.0;  v.transY[1] = 20.0; v.transY[2] = 3000.0;
  const DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "Cube", v);
  HuxPointSet cubePoints;
  cubePoints.append(HuxPoint(14, 106, 40.0));
  cubePoints.createDisplayData(cube);
  double p[3];
  cubePoints.dataPainter()->getVtkPolyData()->GetPoint(0, p);
  // The transform takes the inline and crossline numbers themselves, not grid indices: x = 280 -
  // 530 + 1000 = 750 and y = 70 + 2120 + 3000 = 5190.
  EXPECT_DOUBLE_EQ(p[0], 20.0 * 14 - 5.0 * 106 + 1000.0);
  EXPECT_DOUBLE_EQ(p[1], 5.0 * 14 + 20.0 * 106 + 3000.0);
  EXPECT_DOUBLE_EQ(p[2], 40.0);

  // An empty set still gets poly data, with no points in it, so the painter can be read without a
  // special case.
  HuxPointSet empty;
  empty.createDisplayData(l);
  EXPECT_EQ(empty.dataPainter()->getVtkPolyData()->GetNumberOfPoints(), 0);
}

TEST_F(FaultDisplay, FittedLinesOneCellPerFault)
{
  const DBaseRef<DBaseSeismicLine> l = line();
  HuxFault vertical; // all on trace 12: a vertical cell at that trace
  HuxFault slanted;  // one trace per 10 ms, with a kink the linear fit removes
  HuxTraceMap one = mapOf({at(12, 40), at(12, 80), at(12, 120)});
  // Span 0 stays on trace 12, and the points 40 apart chain within the vertical span of 50.
  vertical = grow(one, 12, 40, 50, 0, "v");
  HuxTraceMap other = mapOf({at(20, 50), at(21, 60), at(23, 70), at(23, 80)});
  // With a vertical span of 15 growth moves one 10 ms step at a time, since 50 to 70 is already
  // too far.
  slanted = grow(other, 20, 50, 15, 3, "s");
  ASSERT_EQ(vertical.points().size(), 3);
  ASSERT_EQ(slanted.points().size(), 4);
  HuxFaultSet set;
  set.add(vertical);
  set.add(slanted);
  set.createDisplayData(l);
  vtkPolyData* poly = set.dataPainter()->getVtkPolyData();
  ASSERT_EQ(poly->GetNumberOfLines(), 2);
  // Points follow the order in which the faults were added: 0 to 2 belong to the vertical one, 3
  // to 6 to the slanted one.
  ASSERT_EQ(poly->GetNumberOfPoints(), 7);
  for (vtkIdType i = 0; i < 3; ++i) {
    // Points count traces from 0 and the line from 1, so trace 12 is read as x(13). The same shift
    // appears in the checks below.
    EXPECT_NEAR(poly->GetPoint(i)[0], l->x(13), 1e-6);
    EXPECT_NEAR(poly->GetPoint(i)[1], l->y(13), 1e-6);
    EXPECT_EQ(poly->GetPoint(i)[2], 40.0 * (i + 1)) << "sorted by time";
  }
  // Linear: the least-squares lines X = a z + b and Y = c z + d through the
  // traces' positions, by the closed form.
  {
    const int traces[4] = {20, 21, 23, 23};
    const double z[4] = {50, 60, 70, 80};
    double zm = 0, xm = 0, ym = 0;
    for (int i = 0; i < 4; ++i) {
      zm += z[i] / 4;
      xm += l->x(traces[i] + 1) / 4;
      ym += l->y(traces[i] + 1) / 4;
    }
    double szz = 0, szx = 0, szy = 0;
    for (int i = 0; i < 4; ++i) {
      szz += (z[i] - zm) * (z[i] - zm);
      szx += (z[i] - zm) * (l->x(traces[i] + 1) - xm);
      szy += (z[i] - zm) * (l->y(traces[i] + 1) - ym);
    }
    EXPECT_DOUBLE_EQ(szz, 500.0); // 50 to 80 by 10
    for (vtkIdType i = 0; i < 4; ++i) {
      const double* p = poly->GetPoint(3 + i);
      EXPECT_EQ(p[2], z[i]);
      EXPECT_NEAR(p[0], xm + szx / szz * (z[i] - zm), 1e-6) << i;
      EXPECT_NEAR(p[1], ym + szy / szz * (z[i] - zm), 1e-6) << i;
    }
  }
  double a[3], b[3];
  // Both ends are needed together, so they are copied out; the pointer form of GetPoint may reuse
  // one buffer between calls.
  poly->GetPoint(3, a);
  poly->GetPoint(6, b);
  const double slope = (b[0] - a[0]) / (b[2] - a[2]);
  EXPECT_GT(slope, 0.0);
  for (vtkIdType i = 4; i < 6; ++i)
    EXPECT_NEAR(poly->GetPoint(i)[0], a[0] + slope * (poly->GetPoint(i)[2] - a[2]), 1e-6);

  // Curve through four points: a cubic passes through them all.
  HuxFaultSet curved;
  // The points in the earlier map already carry a name and would be taken without being scanned,
  // ending growth after (21,60). A fresh map avoids that.
  HuxTraceMap again = mapOf({at(20, 50), at(21, 60), at(23, 70), at(23, 80)});
  HuxFault c = grow(again, 20, 50, 15, 3, "c");
  c.fittingMethod = HuxFault::Curve;
  curved.add(c);
  curved.createDisplayData(l);
  vtkPolyData* cp = curved.dataPainter()->getVtkPolyData();
  // These are already counted from 1, unlike sixTraces below, which gets its + 1 at the point of
  // use.
  const int tracesOf[4] = {21, 22, 24, 24};
  for (vtkIdType i = 0; i < 4; ++i)
    EXPECT_NEAR(cp->GetPoint(i)[0], l->x(tracesOf[i]), 0.5);

  // Six points: the cubic is the least-squares one, so its residuals are
  // orthogonal to 1, z, z^2 and z^3.
  HuxFaultSet six;
  HuxTraceMap more = mapOf({at(20, 50), at(21, 60), at(23, 70), at(23, 80), at(25, 90), at(28, 100)});
  HuxFault f = grow(more, 20, 50, 15, 3, "six");
  // Stops here if growth missed a point, since the loops below index six points and six traces.
  ASSERT_EQ(f.points().size(), 6);
  f.fittingMethod = HuxFault::Curve;
  six.add(f);
  six.createDisplayData(l);
  vtkPolyData* sp = six.dataPainter()->getVtkPolyData();
  ASSERT_EQ(sp->GetNumberOfPoints(), 6);
  const int sixTraces[6] = {20, 21, 23, 23, 25, 28};
  double residualSums[4] = {0, 0, 0, 0}, scale = 0;
  bool bent = false;
  for (vtkIdType i = 0; i < 6; ++i) {
    const double* p = sp->GetPoint(i);
    // Dividing z by 100 below keeps its powers at 1 or less, so the four sums are of similar size.
    // A constant factor does not affect orthogonality.
    const double z = 50.0 + 10.0 * i;
    ASSERT_EQ(p[2], z);
    const double r = p[0] - l->x(sixTraces[i] + 1);
    bent = bent || std::fabs(r) > 1e-3;
    scale = std::max(scale, std::fabs(l->x(sixTraces[i] + 1)));
    for (int j = 0; j < 4; ++j)
      residualSums[j] += r * std::pow(z / 100.0, j);
  }
  // Zero residuals would pass the orthogonality check trivially, so at least one point must lie
  // visibly off the curve.
  EXPECT_TRUE(bent) << "six points off a cubic are not all met";
  for (int j = 0; j < 4; ++j)
    EXPECT_NEAR(residualSums[j], 0.0, 1e-7 * scale) << "z^" << j;
}

TEST(FaultCurve, TheTimeAxisScaleRule)
{
  // The scale is the larger value over the smaller, cut to an integer: 12 / 5 = 2.4 gives 2, and
  // 419680.46 / 1200 = 349.7 gives 349. For -3 and 4 the quotient -1.33 is cut toward zero to -1,
  // where rounding down would give -2.
  const struct {
    double coordinate, z;
    int scale;
  } cases[] = {
      {2500, 10, 250}, {5, 12, 2}, {10, 10, 1}, {1000.7, 50, 20}, {0.5, 40, 80}, {419680.46, 1200.0, 349},
      {-3, 4, -1}, // the rule as it stands: time over a negative coordinate
  };
  for (const auto& c : cases)
    EXPECT_EQ(HuxFault::curveScale(c.coordinate, c.z), c.scale) << c.coordinate << " " << c.z;
}
