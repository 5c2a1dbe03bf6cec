// Lap terminations on a synthetic 2D line: flat reflectors onlapping a rising
// unconformity and clinoforms downlapping a flat base, at known traces on a
// rotated line; the crossing index's edge cases; the per-trackline
// attributes of small tracklines worked out by hand.

#include "HuxTracklineAttributes.h"
#include "HuxTracklineLaps.h"
#include "HuxTracklinePolyData.h"
#include "HuxTracklineSegmentIndex.h"

#include <gtest/gtest.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>
#include <functional>
#include <map>

using namespace Kalvor;

namespace {

constexpr double kToDegrees = 57.295827908797776;

HuxHorizon trackline(int k0, int k1, const std::function<double(int)>& t, float amplitude = 1.0f)
{
  HuxHorizon h;
  for (int k = k0; k <= k1; ++k)
    h.append(HuxPoint(0, k, t(k), amplitude));
  return h;
}

// The trace nearest a map position of the line.
int traceAt(const HuxTracklineLine& line, double x, double y)
{
  return int(std::lround(std::hypot(x - line.x[0], y - line.y[0]) / line.spacing()));
}

struct Wedge {
  // 300 traces 12.5 m apart, the line turned 30 degrees.
  HuxTracklineLine line = HuxTracklineLine::straight(300, 12.5, 0.5236, 0.0, 4.0, 300);
  QList<HuxHorizon> tracklines;
  std::vector<int> onlapTruth, downlapTruth;
  int unconformity = 0, base = 0;

  Wedge()
  {
    // The unconformity rises 0.5 ms a trace; flat reflectors above it end one
    // trace before they would cross it.
    unconformity = tracklines.size();
    tracklines << trackline(0, 299, [](int k) { return 300.0 - 0.5 * k; });
    for (int j = 0; j < 6; ++j) {
      const double t = 160.0 + 20.0 * j;
      const int meets = int(2 * (300.0 - t));
      onlapTruth.push_back(meets);
      tracklines << trackline(0, meets - 1, [t](int) { return t; });
    }
    // A flat base and clinoforms falling 3 ms a trace onto it.
    base = tracklines.size();
    tracklines << trackline(0, 299, [](int) { return 800.0; });
    for (int j = 0; j < 4; ++j) {
      const int c = 20 + 60 * j;
      downlapTruth.push_back(c + 50);
      tracklines << trackline(c, c + 49, [c](int k) { return 650.0 + 3.0 * (k - c); });
    }
  }
};

TEST(TracklineLaps, OnlapAndDownlapTerminationsAtTheTrueTraces)
{
  const Wedge w;
  auto ends = tracklineEndPoints(w.line, w.tracklines, 10, 5);
  ASSERT_EQ(ends.second->GetNumberOfPoints(), 2 * w.tracklines.size());
  ASSERT_EQ(ends.first->GetNumberOfCells(), 2 * w.tracklines.size());

  std::map<QString, vtkSmartPointer<vtkPolyData>> shown;
  const HuxShowDataSet show = [&](const QString& name, vtkPolyData* data) { shown[name] = data; };
  std::vector<double> onlap, downlap;
  tracklineLapAttribute(w.line, w.tracklines, ends.second, onlap, 10, 600.0, 10, false, show);
  tracklineLapAttribute(w.line, w.tracklines, ends.second, downlap, 10, 600.0, 10, true, show);

  const struct {
    const char* name;
    const std::vector<int>& truth;
    int hit;
    double dipPerTrace;
    const std::vector<double>& sums;
  } kinds[] = {{"IntersectionPoints_Onlap", w.onlapTruth, w.unconformity, 0.5, onlap},
               {"IntersectionPoints_DownToplap", w.downlapTruth, w.base, 3.0, downlap}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    vtkPolyData* hits = shown[kind.name];
    ASSERT_TRUE(hits);
    ASSERT_EQ(hits->GetNumberOfPoints(), vtkIdType(kind.truth.size()));
    std::vector<int> found;
    for (vtkIdType i = 0; i < hits->GetNumberOfPoints(); ++i) {
      double p[3];
      hits->GetPoint(i, p);
      found.push_back(traceAt(w.line, p[0], p[1]));
    }
    std::sort(found.begin(), found.end());
    std::vector<int> truth = kind.truth;
    std::sort(truth.begin(), truth.end());
    for (std::size_t i = 0; i < truth.size(); ++i)
      EXPECT_NEAR(found[i], truth[i], 2);
    // Every hit is on the one surface, at the angle between a ray along the
    // reflector and the surface: |atan(dip difference per trace / spacing)|.
    const double acute = std::atan(kind.dipPerTrace / 12.5) * kToDegrees;
    for (std::size_t l = 0; l < kind.sums.size(); ++l)
      EXPECT_NEAR(kind.sums[l], int(l) == kind.hit ? truth.size() * std::pow(acute, 0.25) : 0.0, 1e-3)
          << "trackline " << l;
    vtkDataArray* angles = hits->GetPointData()->GetArray("Angle");
    ASSERT_TRUE(angles);
    EXPECT_NEAR(angles->GetTuple1(0), acute, 1e-3);
  }
}

TEST(TracklineLaps, CrossingIndexEdgeCases)
{
  const HuxTracklineLine line = HuxTracklineLine::straight(20, 10.0, 0.0, 0.0, 4.0, 100);
  QList<HuxHorizon> lines;
  lines << trackline(0, 19, [](int) { return 100.0; });         // flat at 100
  lines << trackline(0, 19, [](int k) { return 90.0 + 2.0 * k; }); // crosses the flat at trace 5
  lines << trackline(0, 19, [](int) { return 120.0; });         // flat at 120
  HuxHorizon backwards;                                         // runs to lower traces
  for (int k = 19; k >= 0; --k)
    backwards.append(HuxPoint(0, k, 110.0));
  lines << backwards;
  const HuxTracklineSegmentIndex index(lines, line.d, 2);

  // A vertical ray down from the crossing of lines 0 and 1 at trace 5:
  // both cross at its start and are ignored; the next is line 2 (the
  // backwards line at 110 has no segments).
  HuxTracklineCrossing hit;
  ASSERT_TRUE(index.firstCrossing(50.0, 100.0, 50.0, 200.0, hit));
  EXPECT_EQ(hit.trackline, 2);
  EXPECT_NEAR(hit.z, 120.0, 1e-9);
  EXPECT_NEAR(hit.position, 5.0, 1e-9);
  EXPECT_NEAR(hit.distance, 20.0, 1e-9);

  // Upwards from 130 at trace 12.5: the nearest of the three is line 2.
  HuxTracklineCrossing up;
  ASSERT_TRUE(index.firstCrossing(125.0, 130.0, 125.0, 0.0, up));
  EXPECT_EQ(up.trackline, 2);
  EXPECT_NEAR(up.position, 12.5, 1e-9);

  // A ray beyond the line, or too short to reach anything.
  HuxTracklineCrossing none;
  EXPECT_FALSE(index.firstCrossing(300.0, 0.0, 400.0, 500.0, none));
  EXPECT_FALSE(index.firstCrossing(50.0, 101.0, 50.0, 101.0005, none));
  EXPECT_EQ(none.trackline, -1);

  // A trackline shorter than the minimum cannot be hit.
  const HuxTracklineSegmentIndex strict(lines, line.d, 21);
  EXPECT_FALSE(strict.firstCrossing(50.0, 0.0, 50.0, 200.0, none));
}

TEST(TracklineLaps, ShortTracklinesKeepTheirTangentInside)
{
  // Tangent offset 40 on tracklines of 1, 2 and 3 points: every end is
  // examined, angles stay finite, and a one-point line points flat.
  const HuxTracklineLine line = HuxTracklineLine::straight(50, 25.0, 0.0, 0.0, 4.0, 100);
  QList<HuxHorizon> lines;
  lines << trackline(10, 10, [](int) { return 50.0; });
  lines << trackline(20, 21, [](int k) { return 50.0 + k; });
  lines << trackline(30, 32, [](int k) { return 80.0 - k; });
  auto ends = tracklineEndPoints(line, lines, 1, 40);
  ASSERT_EQ(ends.second->GetNumberOfPoints(), 6);
  vtkDataArray* angles = ends.second->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < 6; ++i)
    EXPECT_TRUE(std::isfinite(angles->GetTuple1(i))) << i;
  EXPECT_DOUBLE_EQ(angles->GetTuple1(0), 180.0);
  EXPECT_DOUBLE_EQ(angles->GetTuple1(1), 0.0);
  // Two points rising 1 ms a 25 m trace: the start points back and up.
  EXPECT_NEAR(angles->GetTuple1(2), std::atan(-1.0 / 25.0) * kToDegrees + 180.0, 1e-4);
  std::vector<double> sums;
  tracklineLapAttribute(line, lines, ends.second, sums, 1, 2000.0, 40, false);
  EXPECT_EQ(sums.size(), 3u);
}

TEST(TracklineAttributes, SmallTracklinesAgainstHandValues)
{
  const HuxTracklineLine line = HuxTracklineLine::straight(10, 25.0, 0.0, 100.0, 4.0, 50);
  QList<HuxHorizon> lines;
  // Four points: times 104, 112, 108, 120 at traces 2..5, amplitudes 1, -3, 2, 4.
  HuxHorizon four;
  const double t[4] = {104.0, 112.0, 108.0, 120.0};
  const float a[4] = {1.0f, -3.0f, 2.0f, 4.0f};
  for (int i = 0; i < 4; ++i)
    four.append(HuxPoint(0, 2 + i, t[i], a[i]));
  lines << four;
  lines << trackline(7, 7, [](int) { return 140.0; }, -2.0f); // one point

  HuxTracklineGrid density(line.traceCount(), line.nSamples);
  const std::vector<float> variance = tracklineDensityAndDtVariance(lines, 1, 1, line, density, {});
  ASSERT_EQ(variance.size(), 2u);
  EXPECT_EQ(variance[1], 0.0f);
  // Windows of 3 x 3 cells round each of the four points (samples 1, 3, 2, 5):
  // the start cell (trace 2, sample 1) is covered by points 0 and 1.
  EXPECT_EQ(density.at(2, 1), 1.0f);
  EXPECT_EQ(density.at(3, 2), 3.0f);

  // Source display data: the two tracklines as polylines.
  HuxTracklinePolyData source;
  for (const HuxHorizon& h : lines)
    for (int i = 0; i < h.size(); ++i) {
      if (i == 0)
        source.startLine(h.points()[i].crossline(), 0, h.points()[i].time(), 7.0f);
      else
        source.appendPoint(h.points()[i].crossline(), 0, h.points()[i].time(), 7.0f);
    }
  vtkSmartPointer<vtkPolyData> stored = source.polyData();
  HuxTracklinePolyData result;
  for (const QString& n : tracklineAttributeNames())
    result.addCellField(n);
  HuxTracklineCellCursor next(stored);
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(addTracklineAttributes(stored, next, result, lines[i].points(), density, line, variance[std::size_t(i)],
                                       0.5 * i, 0.25));
  vtkSmartPointer<vtkPolyData> out = result.polyData();
  ASSERT_EQ(out->GetNumberOfCells(), 2);
  ASSERT_EQ(out->GetCellData()->GetNumberOfArrays(), 18);
  // The one-point trackline is a vertex: VTK numbers it first.
  EXPECT_EQ(out->GetNumberOfVerts(), 1);
  const auto field = [&](const char* name, int trackline) {
    return out->GetCellData()->GetArray(name)->GetTuple1(trackline == 0 ? 1 : 0);
  };

  // Regression over traces 2..5 of 104, 112, 108, 120: slope 22 / 5 = 4.4,
  // intercept 111 - 4.4 * 3.5 = 95.6. Residuals 0.4, -3.2, 5.2, -2.4 ->
  // linearity 1 / (1 + sqrt(43.2 / 4)); flatness from the intercept alone:
  // (95.6 - z)^2 sum to 1092.04 -> 1 / (1 + sqrt(273.01)).
  // Chord 104, 109.33, 114.67, 120: above by up to 6.67, below by up to 2.67.
  const struct {
    const char* name;
    double four, one;
  } expected[] = {{"1.Length", 4, 1},
                  {"2.MinZ", 104, 140},
                  {"3.MaxZ", 120, 140},
                  {"4.AverageAmplitude", 1.0, -2.0},
                  {"5.AverageAbsAmplitude", 2.5, 2.0},
                  {"6.VarianceAmplitude", (0.0 + 16.0 + 1.0 + 9.0) / 3.0, 0.0},
                  {"7.AverageDt", 4.0, 0.0},
                  {"8.AbsAverageDt", 4.0, 0.0},
                  {"9.AverageAbsDt", (8.0 + 4.0 + 12.0) / 4.0, 0.0},
                  {"B.StartDensity", 1, 0},
                  {"D.Flatness", 1.0 / (1.0 + std::sqrt(273.01)), 1.0},
                  {"E.Linearity", 1.0 / (1.0 + std::sqrt(10.8)), 1.0},
                  {"F.MaxAboveLineBetweenEndpoints", 20.0 / 3.0, 0.0},
                  {"G.MaxBelowLineBetweenEndpoints", 8.0 / 3.0, 0.0},
                  {"H.Onlap", 0.0, 0.5},
                  {"I.DownToplap", 0.25, 0.25}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_NEAR(field(e.name, 0), e.four, 1e-4);
    EXPECT_NEAR(field(e.name, 1), e.one, 1e-4);
  }
  // Dips 8, 2, 4, 12 (ends one-sided, inner points central). Cells shared by
  // windows, with the squared distances of their dips from the cell's mean:
  // (2,2) 8|2 -> 18; (3,2) 8|2|4 -> 168/9; (3,1) 8|4 -> 8; (3,3), (4,2),
  // (4,3) 2|4 -> 2 each; (4,4) 2|12 -> 50. Cells of one point add 0:
  // 302/3 over 4 points.
  EXPECT_NEAR(field("A.DtVariance", 0), 151.0 / 6.0, 1e-4);
  EXPECT_EQ(field("A.DtVariance", 1), 0.0);
  // The end cell (trace 5, sample 5) lies only in the last point's window;
  // a one-point trackline counts nowhere.
  EXPECT_EQ(field("C.EndDensity", 0), 1.0);
  EXPECT_EQ(field("C.EndDensity", 1), 0.0);
  EXPECT_EQ(density.at(4, 4), 2.0f);
  // Too short for a midpoint.
  EXPECT_EQ(lineMidpoints(out)->GetNumberOfPoints(), 0);
}

TEST(TracklineAttributes, ZeroSampleIntervalIsRefused)
{
  EXPECT_THROW(HuxTracklineLine::fromOutline(nullptr, 0.0, 100.0, 0), std::invalid_argument);
}

} // namespace
