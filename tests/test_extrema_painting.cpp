// The extrema painters on small fixtures: bump shapes and heights, extents
// from neighbouring picks, Z multiplication, trace numbering, overlaps,
// amplitude scaling and the brick painters' placement.

#include "HuxExtremaPainting.h"

#include "VtkByteArray.h"

#include <QTemporaryFile>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkCharArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <cmath>
#include <vector>

using namespace Kalvor;

namespace {

struct Pick {
  double trace; // its "SP" (or "TraceNo") value
  double time;
  float amplitude;
};

vtkSmartPointer<vtkPolyData> horizons(const std::vector<std::vector<Pick>>& lines, const char* traceArray = "SP")
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto sp = vtkSmartPointer<vtkFloatArray>::New();
  sp->SetName(traceArray);
  auto amp = vtkSmartPointer<vtkFloatArray>::New();
  for (const auto& line : lines) {
    cells->InsertNextCell(static_cast<vtkIdType>(line.size()));
    for (const Pick& p : line) {
      cells->InsertCellPoint(points->InsertNextPoint(0.0, 0.0, p.time));
      sp->InsertNextValue(float(p.trace));
      amp->InsertNextValue(p.amplitude);
    }
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(cells);
  poly->GetPointData()->SetScalars(amp);
  poly->GetPointData()->AddArray(sp);
  return poly;
}

template <class Array = vtkFloatArray>
vtkSmartPointer<vtkImageData> section(int samples, int traces, const std::vector<double>& values = {})
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(samples, traces, 1);
  auto s = vtkSmartPointer<Array>::New();
  s->SetNumberOfTuples(vtkIdType(samples) * traces);
  for (vtkIdType i = 0; i < s->GetNumberOfTuples(); ++i)
    s->SetTuple1(i, i < vtkIdType(values.size()) ? values[std::size_t(i)] : 0.0);
  image->GetPointData()->SetScalars(s);
  return image;
}

std::vector<int> column(vtkImageData* out, int trace)
{
  int dims[3];
  out->GetDimensions(dims);
  const char* v = vtkCharArray::SafeDownCast(out->GetPointData()->GetScalars())->GetPointer(0);
  return std::vector<int>(v + std::size_t(trace) * dims[0], v + std::size_t(trace + 1) * dims[0]);
}

} // namespace

TEST(ExtremaPainting, SinglePickBumpHeightsByPolarity)
{
  struct Case {
    bool trough;
    float amplitude;
    int centre; // value at the pick's sample
  } cases[] = {{false, 5.0f, 100}, {false, -5.0f, 126}, {true, -5.0f, -100}, {true, 5.0f, -126}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "trough " << c.trough << " amplitude " << c.amplitude);
    // Time 40 with origin 0 and step 4: sample 10. Width 4: the bump reaches 2 samples each side.
    auto picks = horizons({{{0, 40.0, c.amplitude}}});
    auto out = paintExtremaFromPicks(section(30, 1), c.trough ? picks : nullptr, c.trough ? nullptr : picks, 4.0, 1.0,
                                     0.0, 4.0, 0, 1);
    const std::vector<int> v = column(out, 0);
    const int sign = c.trough ? -1 : 1;
    EXPECT_EQ(v[10], c.centre);
    EXPECT_EQ(v[9], sign * int(std::abs(c.centre) * 0.75));
    EXPECT_EQ(v[11], sign * int(std::abs(c.centre) * 0.75));
    EXPECT_EQ(v[8], 0);
    EXPECT_EQ(v[12], 0);
    for (int s : {0, 5, 7, 13, 29})
      EXPECT_EQ(v[std::size_t(s)], 0);
  }
}

TEST(ExtremaPainting, NeighbouringPicksWidenTheBumpTowardsThem)
{
  // A dipping horizon over three traces with unequal SP numbering (first 100,
  // step 2) and a time origin off zero: positions 10, 14, 10 samples.
  auto peaks = horizons({{{100, 108.0, 1.f}, {102, 124.0, 1.f}, {104, 108.0, 1.f}}});
  auto out = paintExtremaFromPicks(section(40, 3), nullptr, peaks, 2.0, 1.0, 68.0, 4.0, 100, 2);
  // Middle point deeper than both neighbours: D = 1 + 2, E = 1.
  const std::vector<int> mid = column(out, 1);
  for (int g = 0; g < 40; ++g) {
    const double x = g - 14.0;
    const double D = 3.0, E = 1.0, P = 100.0;
    // q(x) = P * (1 + x/D) * (1 - x/E)
    const double q = P * (1.0 + x / D) * (1.0 - x / E);
    EXPECT_EQ(mid[std::size_t(g)], q > 0.0 ? int(std::min(P, q)) : 0) << "sample " << g;
  }
  // An end point has no neighbour on one side; its extents still come from the
  // half distance to the other (here D = 1 + 2 above it, E = 1).
  const std::vector<int> first = column(out, 0);
  EXPECT_EQ(first[10], 100);
  EXPECT_EQ(first[8], 100);
  EXPECT_EQ(first[7], 0);
  EXPECT_EQ(first[11], 0);
}

TEST(ExtremaPainting, ZMultiplicationStretchesTimeNotTheBump)
{
  struct Case {
    int n;
    double f;
    int samples;
  } cases[] = {{500, 4.0, 1997}, {242, 1.0, 242}, {10, 2.5, 23}, {1, 3.0, 1}};
  for (const Case& c : cases) {
    auto out = paintExtremaFromPicks(section(c.n, 2), nullptr, nullptr, 2.0, c.f, 0.0, 4.0, 0, 1);
    int dims[3];
    out->GetDimensions(dims);
    EXPECT_EQ(dims[0], c.samples) << c.n << " x " << c.f;
    EXPECT_EQ(dims[1], 2);
    EXPECT_EQ(out->GetScalarType(), VTK_CHAR);
  }
  // Sample 10 at f 4 is output sample 40; a width of 4 still spans 2 output samples each side.
  auto out = paintExtremaFromPicks(section(20, 1), nullptr, horizons({{{0, 40.0, 1.f}}}), 4.0, 4.0, 0.0, 4.0, 0, 1);
  const std::vector<int> v = column(out, 0);
  EXPECT_EQ(v[40], 100);
  EXPECT_EQ(v[39], 75);
  EXPECT_EQ(v[42], 0);
}

TEST(ExtremaPainting, OverlapsAndTraceNumbering)
{
  // Trough and peak picks on the same sample: the pick painter keeps the peak.
  auto troughs = horizons({{{1, 20.0, -1.f}}}, "TraceNo");
  auto peaks = horizons({{{1, 20.0, 1.f}}}, "TraceNo");
  auto out = paintExtremaFromPicks(section(12, 3), troughs, peaks, 2.0, 1.0, 0.0, 4.0, 0, 1);
  EXPECT_EQ(column(out, 1)[5], 100);
  EXPECT_EQ(column(out, 0), std::vector<int>(12, 0));
  // Picks on traces outside the section and bumps past its ends are left out.
  auto off = horizons({{{7, 20.0, 1.f}}, {{0, 0.0, 1.f}}, {{2, 44.0, 1.f}}});
  out = paintExtremaFromPicks(section(12, 3), nullptr, off, 4.0, 1.0, 0.0, 4.0, 0, 1);
  EXPECT_EQ(column(out, 0)[0], 100);
  EXPECT_EQ(column(out, 0)[1], 75);
  EXPECT_EQ(column(out, 2)[11], 100);
}

TEST(ExtremaPainting, SectionPainterFindsItsOwnExtremaAndTroughsWin)
{
  // One trace: a cosine of period 8 samples, peaks at 0, 8, 16 and troughs at 4, 12.
  std::vector<double> values;
  for (int s = 0; s < 20; ++s)
    values.push_back(std::cos(2.0 * M_PI * s / 8.0));
  auto out = paintExtremaFromSection(section(20, 1, values), 2.0, 1.0);
  const std::vector<int> v = column(out, 0);
  EXPECT_EQ(v[8], 100);
  EXPECT_EQ(v[16], 100);
  EXPECT_EQ(v[4], -100);
  EXPECT_EQ(v[12], -100);
  EXPECT_EQ(v[6], 0);
  // A width so wide that bumps overlap: the trough painted last keeps the sample between.
  out = paintExtremaFromSection(section(20, 1, values), 8.0, 1.0);
  const std::vector<int> w = column(out, 0);
  EXPECT_LT(w[6], 0);
  EXPECT_LT(w[10], 0);
  EXPECT_EQ(w[8], 100);
}

namespace {

struct TrackingFiles {
  QTemporaryFile troughs, peaks;
  TrackingFiles(vtkSmartPointer<vtkPolyData> t, vtkSmartPointer<vtkPolyData> p)
  {
    if (t) {
      troughs.open();
      troughs.write(vtkDataSetToQByteArray(t));
      troughs.flush();
    }
    if (p) {
      peaks.open();
      peaks.write(vtkDataSetToQByteArray(p));
      peaks.flush();
    }
  }
};

} // namespace

TEST(ExtremaPainting, FilePaintersReadTheirFilesAndSkipClosedOnes)
{
  TrackingFiles files(horizons({{{0, 20.0, -3.f}}}), nullptr);
  auto out = paintExtremaFromTrackingFiles(section(12, 1), files.troughs, files.peaks, 2.0, 1.0, 0.0, 4.0, 0, 1);
  const std::vector<int> v = column(out, 0);
  EXPECT_EQ(v[5], -100);
  EXPECT_EQ(std::count(v.begin(), v.end(), 0), 11);
}

TEST(ExtremaPainting, AmplitudePaintersScaleOnlyWhereTheInputDoesNotFit)
{
  // 8-bit section of range -50..80: unscaled, the bump's height is |amplitude|.
  auto chars = section<vtkCharArray>(12, 1, {-50, 80});
  TrackingFiles files(horizons({{{0, 20.0, -40.f}}}), horizons({{{0, 36.0, 60.f}}}));
  auto out = paintAmplitudesFromTrackingFiles(chars, files.troughs, files.peaks, 2.0, 1.0, 0.0, 4.0, 0, 1);
  EXPECT_EQ(column(out, 0)[5], -40);
  EXPECT_EQ(column(out, 0)[9], 60);
  // A float section of range -200..100: Dm 200, k 0.63; -Dm maps to -126 and Dm to 126.
  auto floats = section(12, 1, {-200, 100});
  TrackingFiles scaled(horizons({{{0, 20.0, -200.f}}}), horizons({{{0, 36.0, 100.f}}}));
  out = paintAmplitudesFromTrackingFiles(floats, scaled.troughs, scaled.peaks, 2.0, 1.0, 0.0, 4.0, 0, 1);
  EXPECT_EQ(column(out, 0)[5], -126);
  EXPECT_EQ(column(out, 0)[9], int((100.0 + 200.0) * 0.63 - 126.0));
  // A flat section (Dm 0) paints the fixed heights instead of dividing by 0.
  TrackingFiles flat(horizons({{{0, 20.0, 0.f}}}), nullptr);
  out = paintAmplitudesFromTrackingFiles(section(12, 1), flat.troughs, flat.peaks, 2.0, 1.0, 0.0, 4.0, 0, 1);
  EXPECT_EQ(column(out, 0)[5], -100);
}

namespace {

// A brick tracking of horizons given as (inline, crossline, time, amplitude) points.
HuxBrickTracking tracking(const std::vector<std::vector<HuxPoint>>& lines)
{
  HuxBrickTracking t(0, 0);
  int id = 0;
  for (const auto& points : lines) {
    auto slice = boost::make_shared<HuxSlice>(id, -1);
    HuxHorizon h;
    for (const HuxPoint& p : points)
      h.append(p);
    slice->horizons().append(h);
    t.slices()[id++] = slice;
  }
  return t;
}

std::vector<HuxOutputBrick> outputBricks(int f, int m)
{
  std::vector<HuxOutputBrick> bricks(static_cast<std::size_t>(f));
  for (auto& b : bricks)
    b.samples.assign(std::size_t(m) * m * m, 0);
  return bricks;
}

int at(const HuxOutputBrick& b, int m, int o, int s, int c, int i)
{
  return b.samples[std::size_t(((i + o) * m + c + o) * m + s + o)];
}

} // namespace

TEST(ExtremaPainting, BrickPaintersPlaceBumpsInTheirOutputBricks)
{
  // Brick size 8 with border 2: inner size 4. Inlines 10.. step 2, crosslines 100.. step 3,
  // times from 8 in steps of 4. The input brick at position (time 1, crossline 1, inline 0)
  // covers samples 4..7, crosslines 112..121 and inlines 10..16.
  const int m = 8, o = 2, f = 2;
  const int il[3] = {10, 40, 2}, xl[3] = {100, 160, 3};
  const double t[3] = {8.0, 200.0, 4.0};
  const float amp[2] = {-10.f, 10.f};
  const unsigned pos[3] = {1, 1, 0};
  // Sample 5 (time 28) at inline 12 (index 1), crossline 115 (index 5 -> 1 in brick):
  // output sample 10 = output brick 0 (output samples 8..11), sample 2 there. An empty
  // horizon before it is skipped.
  auto tr = tracking({{}, {HuxPoint(12, 115, 28.0, 4.f)}, {HuxPoint(30, 115, 28.0, 4.f)}});
  auto bricks = outputBricks(f, m);
  paintExtremaIntoBricks(false, tr, 2.0, il, xl, t, amp, m, o, pos, bricks);
  EXPECT_EQ(at(bricks[0], m, o, 2, 1, 1), 100);
  EXPECT_EQ(at(bricks[0], m, o, 1, 1, 1), 0); // width 2, f 2: a single sample
  int written = 0;
  for (const auto& b : bricks)
    written += int(std::count_if(b.samples.begin(), b.samples.end(), [](std::int8_t v) { return v != 0; }));
  EXPECT_EQ(written, 1); // the point at inline 30 lies in another brick

  // A trough with positive amplitude is -126; amplitude bricks scale by the range.
  bricks = outputBricks(f, m);
  paintExtremaIntoBricks(true, tr, 2.0, il, xl, t, amp, m, o, pos, bricks);
  EXPECT_EQ(at(bricks[0], m, o, 2, 1, 1), -126);
  bricks = outputBricks(f, m);
  auto trough = tracking({{HuxPoint(12, 115, 28.0, -10.f)}});
  paintAmplitudesIntoBricks(true, true, trough, 2.0, il, xl, t, amp, m, o, pos, bricks);
  EXPECT_EQ(at(bricks[0], m, o, 2, 1, 1), -126);
  bricks = outputBricks(f, m);
  paintAmplitudesIntoBricks(true, false, tracking({{HuxPoint(12, 115, 28.0, -7.f)}}), 2.0, il, xl, t, amp, m, o, pos,
                            bricks);
  EXPECT_EQ(at(bricks[0], m, o, 2, 1, 1), -7);
  // An amplitude range of 0 paints the fixed height.
  const float zero[2] = {0.f, 0.f};
  bricks = outputBricks(f, m);
  paintAmplitudesIntoBricks(true, true, tracking({{HuxPoint(12, 115, 28.0, 0.f)}}), 2.0, il, xl, t, zero, m, o, pos,
                            bricks);
  EXPECT_EQ(at(bricks[0], m, o, 2, 1, 1), -100);
}
