// Seismic objects built from samples whose values name their position:
// every section sample must be the sample it stands for.

#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include <cmath>
#include <thread>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

using namespace Kalvor;

namespace {

// Holds line numbers as the cube counts them, not indexes: the second inline of the cube 10..18 by
// 2 is stored as 12.
struct Trace {
  int il, xl;
};

// Checks that image holds, for trace k and sample s of the window starting at s0, namedSample(traces[k], s0 + s).
void expectSection(vtkImageData* image, const std::vector<Trace>& traces, int s0, int ns, bool tracesFirst)
{
  // An ASSERT here ends only this helper, not the test that called it, so later sections are still
  // checked after a failure.
  ASSERT_TRUE(image);
  int dims[3];
  image->GetDimensions(dims);
  const int nt = static_cast<int>(traces.size());
  // The axis that carries the traces depends on the kind of section: crosslines have them along x,
  // while inlines, diagonals and the line have the samples along x.
  ASSERT_EQ(dims[tracesFirst ? 0 : 1], nt);
  ASSERT_EQ(dims[tracesFirst ? 1 : 0], ns);
  vtkDataArray* a = image->GetPointData()->GetScalars();
  for (int k = 0; k < nt; ++k)
    for (int s = 0; s < ns; ++s) {
      // VTK lets x run fastest. With 5 traces of 6 samples, sample 3 of trace 2 is value 3 * 5 + 2
      // = 17 when the traces lie along x, and 2 * 6 + 3 = 15 when the samples do.
      const vtkIdType i = tracesFirst ? static_cast<vtkIdType>(s) * nt + k : static_cast<vtkIdType>(k) * ns + s;
      ASSERT_FLOAT_EQ(a->GetTuple1(i), namedSample(traces[k].il, traces[k].xl, s0 + s))
          << "trace " << k << " sample " << s;
    }
}

std::vector<Trace> inlineTraces(int il, std::initializer_list<int> xls)
{
  std::vector<Trace> t;
  for (int xl : xls)
    t.push_back({il, xl});
  return t;
}

std::vector<Trace> crosslineTraces(int xl, std::initializer_list<int> ils)
{
  // The crossline comes first in the arguments but second in the Trace, the opposite of the inline
  // helper above.
  std::vector<Trace> t;
  for (int il : ils)
    t.push_back({il, xl});
  return t;
}

class SeismicObjects : public ProjectFixture {
protected:
  // Inlines 10..18 by 2, crosslines 100..106 by 1, 6 samples from 100 ms every 4 ms.
  DBaseRef<DBaseSeismicCube> makeCube()
  {
    return DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(10, 18, 2, 100, 106, 1, 6));
  }
};

TEST_F(SeismicObjects, InlineSections)
{
  DBaseRef<DBaseSeismicCube> cube = makeCube();
  expectSection(cube->iline(14), inlineTraces(14, {100, 101, 102, 103, 104, 105, 106}), 0, 6, false);
  // Windows: line range, step and times (104 ms .. 112 ms are samples 1..3).
  expectSection(cube->iline(14, 101, 105, 2, 104.0, 112.0), inlineTraces(14, {101, 103, 105}), 1, 3, false);
  // A window larger than the cube is cut to it: crosslines 90..102 leave 100..102, and the times
  // 0..1000 leave all 6 samples.
  expectSection(cube->iline(18, 90, 102, 1, 0.0, 1000.0), inlineTraces(18, {100, 101, 102}), 0, 6, false);
  // The crossline limits come in reverse and still give 104 to 106 in rising order. Between 119
  // and 121 ms there is only the sample at 120 ms, number 5.
  expectSection(cube->iline(10, 106, 104, 1, 119.0, 121.0), inlineTraces(10, {104, 105, 106}), 5, 1, false);
  // Inline 13 falls between two lines and 20 lies past the last. Neither is moved to a neighbour.
  EXPECT_FALSE(cube->iline(13));
  EXPECT_FALSE(cube->iline(20));
  // A window that misses the cube altogether, in crosslines here and in times on the next line,
  // gives no image at all and not an empty one.
  EXPECT_FALSE(cube->iline(14, 200, 300, 1, 100.0, 120.0));
  EXPECT_FALSE(cube->iline(14, 100, 106, 1, 130.0, 150.0));
}

TEST_F(SeismicObjects, AmplitudesAtPointsOfCubeAndBrickedCopy)
{
  // Inlines 10..18 by 2, crosslines 100..106, samples at 100, 104, ..., 120 ms.
  const SeismicVolumeData volume = namedSamplesVolume(10, 18, 2, 100, 106, 1, 6);
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
  DBaseRef<DBaseSeismicBrickCube> bricks = brickCubeFromVolume(project().root(), "bricks", volume, 4);
  // Out of order on purpose, with 99 and 120 outside the crosslines and 50 and 500 ms outside the
  // times. The answers must come back in the order of the request.
  const QList<int> crosslines = {100, 103, 106, 99, 120, 104};
  const QList<double> times = {100.0, 110.0, 120.0, 104.0, 50.0, 500.0};
  // Off the grid: the closest trace and the trace's end samples.
  const QList<float> nearest = {namedSample(14, 100, 0), namedSample(14, 103, 3), namedSample(14, 106, 5),
                                namedSample(14, 100, 1), namedSample(14, 106, 0), namedSample(14, 104, 5)};
  // The same requests go first to the plain cube and then to the bricked one, which must give the
  // same answers.
  for (int brick = 0; brick < 2; ++brick) {
    auto amp = [&](int il, const QList<int>& xl, const QList<double>& t, QList<float>& out, bool interpolate) {
      return brick ? bricks->amp(il, xl, t, out, interpolate) : cube->amp(il, xl, t, out, interpolate);
    };
    QList<float> values;
    ASSERT_TRUE(amp(14, crosslines, times, values, false)) << brick;
    ASSERT_EQ(values.size(), nearest.size());
    for (int k = 0; k < values.size(); ++k)
      EXPECT_FLOAT_EQ(values[k], nearest[k]) << brick << " " << k;
    // Halfway between samples 2 and 3 of trace 103.
    ASSERT_TRUE(amp(14, {103}, {110.0}, values, true));
    EXPECT_FLOAT_EQ(values[0], 0.5f * (namedSample(14, 103, 2) + namedSample(14, 103, 3)));
    // An inline the cube does not hold delivers nothing and leaves the values.
    values = {7.0f};
    EXPECT_FALSE(amp(13, {100}, {100.0}, values, false));
    EXPECT_FALSE(amp(30, {100}, {100.0}, values, false));
    EXPECT_FALSE(amp(14, {100, 101}, {100.0}, values, false));
    EXPECT_EQ(values, QList<float>{7.0f});
  }
}

TEST_F(SeismicObjects, CrosslineSectionsNeedOptimisation)
{
  DBaseRef<DBaseSeismicCube> cube = makeCube();
  EXPECT_FALSE(cube->optimized());
  EXPECT_FALSE(cube->optimizedCrl(103));
  // Until the cube is optimised a crossline gives no image, even though its samples are in the
  // cube.
  EXPECT_FALSE(cube->crossline(103));
  std::vector<int> progress;
  cube->optimize([&progress](int p) { progress.push_back(p); });
  // Needs at least one progress call, as back() on an empty vector is undefined.
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(cube->optimized());
  EXPECT_TRUE(cube->optimizedCrl(103));
  EXPECT_FALSE(cube->optimizedCrl(107));
  expectSection(cube->crossline(103), crosslineTraces(103, {10, 12, 14, 16, 18}), 0, 6, true);
  // From inline 12 in steps of 4, the limit 17 allows 12 and 16. The times 108 to 116 ms are
  // samples 2 to 4, hence a start of 2 and a count of 3.
  expectSection(cube->crossline(106, 12, 17, 4, 108.0, 116.0), crosslineTraces(106, {12, 16}), 2, 3, true);
  EXPECT_FALSE(cube->crossline(99));
  // The flag and the copy survive reopening.
  Projects::closeAll();
  DBaseRef<DBaseSeismicCube> back = Projects::open(path()).project().get_ref({"/", "cube"});
  EXPECT_TRUE(back->optimizedCrl(100));
  expectSection(back->crossline(100), crosslineTraces(100, {10, 12, 14, 16, 18}), 0, 6, true);
}

TEST_F(SeismicObjects, Diagonals)
{
  DBaseRef<DBaseSeismicCube> cube = makeCube();
  // Each step of a diagonal goes one inline up and one crossline up, or one crossline down when
  // crosslineDiagonal is set. It ends at whichever edge comes first: from 10/104 the crosslines
  // run out at 106 after three traces, from 16/100 the inlines run out at 18 after two.
  const struct {
    int il, xl;
    bool crosslineDiagonal;
    std::vector<Trace> traces;
  } table[] = {
      {10, 100, false, {{10, 100}, {12, 101}, {14, 102}, {16, 103}, {18, 104}}},
      {10, 104, false, {{10, 104}, {12, 105}, {14, 106}}},
      {16, 100, false, {{16, 100}, {18, 101}}},
      {10, 106, true, {{10, 106}, {12, 105}, {14, 104}, {16, 103}, {18, 102}}},
      {14, 101, true, {{14, 101}, {16, 100}}},
      {18, 100, true, {{18, 100}}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << row.il << "/" << row.xl << (row.crosslineDiagonal ? " crossline" : " inline"));
    expectSection(cube->diagonal(row.il, row.xl, row.crosslineDiagonal), row.traces, 0, 6, false);
  }
  // The starting trace must be in the cube: 11 is between two inlines and crossline 107 is past
  // the last.
  EXPECT_FALSE(cube->diagonal(11, 100, false));
  EXPECT_FALSE(cube->diagonal(10, 107, true));
}

TEST_F(SeismicObjects, ParallelReadsMatchSerialOnes)
{
  SeismicVolumeData volume = namedSamplesVolume(1, 40, 1, 1, 30, 1, 50);
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "big", volume);
  // Needed before readAll, which uses the crossline images without a null check, and these do not
  // exist before optimising.
  cube->optimize();
  DBaseSeismicCube* c = cube.get();
  auto readAll = [c](int first, int step) {
    std::vector<float> values;
    for (int line = first; line <= 30; line += step) {
      vtkSmartPointer<vtkImageData> images[] = {c->iline(line), c->crossline(line), c->diagonal(line, 1, false),
                                                c->diagonal(line, 30, true)};
      for (const auto& image : images) {
        vtkDataArray* a = image->GetPointData()->GetScalars();
        for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
          values.push_back(static_cast<float>(a->GetTuple1(i)));
      }
    }
    return values;
  };
  // Sized before the threads start. Each thread assigns only to its own element and the outer
  // vector does not grow, so the results need no lock.
  std::vector<std::vector<float>> serial(8), parallel(8);
  for (int t = 0; t < 8; ++t)
    serial[t] = readAll(1 + t, 8);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes t while the threads run.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int repeat = 0; repeat < 5; ++repeat)
        parallel[t] = readAll(1 + t, 8);
    });
  for (auto& th : threads)
    th.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(parallel[t], serial[t]) << "thread " << t;
}

TEST_F(SeismicObjects, CubeGeometry)
{
  SeismicVolumeData volume = namedSamplesVolume(10, 18, 2, 100, 106, 1, 6);
  // Rotated 30 degrees: inline axis (cos, sin) * 25, crossline axis (-sin, cos) * 12.5.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // Map x is tx[0] * inline + tx[1] * crossline + tx[2], so the first two entries are the steps
  // along the two axes and the third is the offset.
  const double tx[3] = {25 * c, -12.5 * s, 1000}, ty[3] = {25 * s, 12.5 * c, 5000};
  std::copy(tx, tx + 3, volume.transX);
  std::copy(ty, ty + 3, volume.transY);
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
  int il[3], xl[3];
  double t[3], x[3];
  float amp[2];
  cube->inlineRange(il);
  cube->crosslineRange(xl);
  cube->timesliceRange(t);
  cube->amplitudeRange(amp);
  cube->transX(x);
  // Ranges come as first, last, step. The times follow the same order, with the last at 100 + 5 *
  // 4 = 120 ms.
  EXPECT_EQ(std::vector<int>(il, il + 3), (std::vector<int>{10, 18, 2}));
  EXPECT_EQ(std::vector<int>(xl, xl + 3), (std::vector<int>{100, 106, 1}));
  EXPECT_EQ(std::vector<double>(t, t + 3), (std::vector<double>{100.0, 120.0, 4.0}));
  // The smallest amplitude is expected at the first sample of the first trace and the largest at
  // the last sample of the last one.
  EXPECT_FLOAT_EQ(amp[0], namedSample(10, 100, 0));
  EXPECT_FLOAT_EQ(amp[1], namedSample(18, 106, 5));
  EXPECT_DOUBLE_EQ(x[0], tx[0]);
  // The forward transform of inline 14 and crossline 103. The two calls below have to find these
  // line numbers again from the map position.
  const double wx = tx[0] * 14 + tx[1] * 103 + tx[2], wy = ty[0] * 14 + ty[1] * 103 + ty[2];
  EXPECT_EQ(cube->inL(wx, wy, false), 14);
  EXPECT_EQ(cube->crL(wx, wy, false), 103);
  EXPECT_EQ(cube->inL(wx + 1000, wy, false), cube->inL(wx + 1000, wy, false));
  EXPECT_EQ(cube->inL(tx[2] + 1e5, ty[2], true), 18); // snapped into the range
  EXPECT_FALSE(cube->mustFlipY());
  cube->calculateAngle();
  EXPECT_NEAR(cube->angle(), 30.0, 1e-9);
  // Crosslines running clockwise of the inlines must be flipped.
  volume.transY[1] = -12.5 * c;
  EXPECT_TRUE(DBaseSeismicCube::createFromVolume(project().root(), "flipped", volume)->mustFlipY());
}

TEST_F(SeismicObjects, BadVolumesLeaveNoObject)
{
  SeismicVolumeData volume = namedSamplesVolume(1, 3, 1, 1, 3, 1, 4);
  // Leaves 35 of the 3 * 3 * 4 = 36 samples, so the count no longer fits the line ranges.
  volume.samples.pop_back();
  EXPECT_THROW(DBaseSeismicCube::createFromVolume(project().root(), "short", volume), std::invalid_argument);
  volume.samples.clear();
  EXPECT_THROW(DBaseSeismicCube::createFromVolume(project().root(), "empty", volume), std::invalid_argument);
  EXPECT_THROW(DBaseSeismicLine::createFromVolume(project().root(), "line", namedSamplesVolume(1, 2, 1, 1, 3, 1, 4)),
               std::invalid_argument);
  // A refused volume must not leave a half-made object behind under the requested name.
  EXPECT_TRUE(project().root().child("short").null());
  EXPECT_TRUE(project().root().child("empty").null());
  EXPECT_TRUE(project().root().child("line").null());
}

TEST_F(SeismicObjects, Line)
{
  SeismicVolumeData volume = namedSamplesVolume(7, 7, 1, 1, 5, 1, 8);
  // A line has one map position per trace, here in steps of 10 in x and -5 in y, so trace 5 lies
  // at x = 140 and y = 180.
  for (int k = 0; k < 5; ++k) {
    volume.x.push_back(100.0 + 10 * k);
    volume.y.push_back(200.0 - 5 * k);
  }
  DBaseSeismicLine::createFromVolume(project().root(), "line", volume);
  Projects::closeAll();
  DBaseRef<DBaseSeismicLine> line = Projects::open(path()).project().get_ref({"/", "line"});
  ASSERT_FALSE(line.null());
  EXPECT_EQ(line->traceCount(), 5u);
  // Traces are counted from 1, so x(1) is the first position added above. The numbers 0 and 6 lie
  // just outside and give NaN.
  EXPECT_DOUBLE_EQ(line->x(1), 100.0);
  EXPECT_DOUBLE_EQ(line->y(5), 180.0);
  EXPECT_TRUE(std::isnan(line->x(0)));
  EXPECT_TRUE(std::isnan(line->x(6)));
  EXPECT_DOUBLE_EQ(line->zMin(), 100.0);
  // Eight samples span seven steps: 100 + 7 * 4 = 128 ms. The sample interval below is in
  // microseconds, so 4 ms reads 4000.
  EXPECT_DOUBLE_EQ(line->zMax(), 128.0);
  EXPECT_EQ(line->sampleInterval(), 4000u);
  EXPECT_FLOAT_EQ(line->sMin(), namedSample(7, 1, 0));
  EXPECT_FLOAT_EQ(line->sMax(), namedSample(7, 5, 7));
  expectSection(line->section(), inlineTraces(7, {1, 2, 3, 4, 5}), 0, 8, false);
  expectSection(vtkImageData::SafeDownCast(line->seismic()->getVtkData()), inlineTraces(7, {1, 2, 3, 4, 5}), 0, 8,
                false);
  auto outline = vtkPolyData::SafeDownCast(line->outline()->getVtkData());
  ASSERT_TRUE(outline);
  // Two points per trace: the first five follow the top of the section and the rest its bottom.
  // Depth is the negative time, so point 0 is at -100 and point 5, the first of the lower edge, at
  // -128.
  ASSERT_EQ(outline->GetNumberOfPoints(), 10);
  EXPECT_DOUBLE_EQ(outline->GetPoint(0)[2], -100.0);
  EXPECT_DOUBLE_EQ(outline->GetPoint(4)[0], 140.0);
  EXPECT_DOUBLE_EQ(outline->GetPoint(5)[2], -128.0);
  std::vector<float> samples;
  unsigned ns = 0, nt = 0;
  line->getSamples(samples, ns, nt, QString());
  EXPECT_EQ(ns, 8u);
  EXPECT_EQ(nt, 5u);
  // The samples come trace after trace, 8 to a trace: index 8 * 2 + 3 = 19 is sample 3 of the
  // third trace, crossline 3.
  EXPECT_FLOAT_EQ(samples[8 * 2 + 3], namedSample(7, 3, 3));
}

} // namespace
