// The extrema command on bricked cubes, checked against a plain parabola fit
// of the same samples, and the horizons step on the data sets it makes.

#include "CommandBinding.h"
#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"
#include "ThreadCount.h"

#include "CommandException.h"
#include "CommandSeismicExtrema.h"
#include "CommandSeismicHorizons.h"
#include "DBaseCamera.h"
#include "DBaseGenericVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxSeismicExtrema.h"
#include "Ma.h"
#include "SeismicBrickCubeTraceIterator.h"
#include "gen_dbase_named_op_arg.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// The name labels the failures of one round and, with its space turned into an underscore, also
// names the cube object. The shape's values run: inline count, crossline count, samples, first
// inline and its step, first crossline and its step, rotation in degrees, start time, time step.
struct Geometry {
  const char* name;
  VolumeShape shape;
};

// Two cosines whose phases move with the trace: several maxima per trace at
// times between samples, different on every trace.
SeismicVolumeData wavyVolume(const VolumeShape& g)
{
  // The fast cosine repeats about every 10.3 samples (2 * pi / 0.61), so even a 20-sample trace
  // has a peak away from its ends. Its slope, up to 61 per sample, outweighs the 6.8 of the slow
  // cosine. The slow one therefore shifts the peak times a little but adds no peaks of its own.
  // Tests that take a position from the first point of a cell rely on there being at least one.
  return rotatedVolume(g, [](int i, int c, int s) {
    return 100.0 * std::cos(0.61 * s + 0.37 * i + 0.23 * c) + 40.0 * std::cos(0.17 * s - 0.11 * c);
  });
}

// Time is the refined vertex time, while amplitude stays the value of the middle sample and not
// the height of the parabola at its vertex.
struct Maximum {
  double time, amplitude;
};

// A plain scan: a sample above both neighbours, its time from the vertex of
// the parabola through the three samples.
std::vector<Maximum> plainMaxima(const float* s, int n, double tStart, double tStep)
{
  std::vector<Maximum> out;
  // The end samples are left out because they lack a neighbour, so fewer than three samples give
  // an empty list. Both comparisons are strict: a flat top of two equal samples yields nothing
  // here, although findTraceMaxima reports one. Volumes compared against this scan must therefore
  // have no flat tops.
  for (int i = 1; i + 1 < n; ++i)
    if (s[i] > s[i - 1] && s[i] > s[i + 1]) {
      const double a = s[i - 1], b = s[i], c = s[i + 1];
      // Both neighbours lie below b, so the divisor is negative and cannot be zero for finite
      // samples. The vertex moves less than half a sample, towards the higher neighbour: 1, 3, 2
      // around index 5 gives 5 + 0.5 * (-1) / (-3) = 5.167, which is 120.667 with a start of 100
      // and a step of 4.
      const double vertex = i + 0.5 * (a - c) / (a - 2.0 * b + c);
      out.push_back({tStart + tStep * vertex, b});
    }
  return out;
}

class ExtremaRun : public ProjectFixture {
protected:
  // As a member it is constructed after the ProjectFixture base and destroyed before it, so it
  // exists for the whole body of each test.
  BoundCommands bound;
};

} // namespace

TEST(TraceMaxima, EdgeCases)
{
  // Each row holds a trace with the expected number of maxima and the position and amplitude of
  // the first one. In the plateau row the last sample of the flat top is the centre: 2 + 0.5 *
  // (-1) / (-3) = 2.167, which becomes time 100 + 4 * 2.167 = 108.667.
  const struct {
    std::vector<float> trace;
    int maxima;
    // Zero means that the position is not checked. It cannot clash with a real result, since the
    // centre is at least sample 1 and the vertex stays within half a sample of it.
    double position; // of the first
    float amplitude;
  } cases[] = {
      // The plateau: refined from (1, 1), (2, 3), (3, 2).
      {{1, 3, 3, 2}, 1, 2.0 + 0.5 * (1.0 - 2.0) / (1.0 - 2.0 * 3.0 + 2.0), 3},
      {{2, 2, 2, 2, 2}, 0, 0, 0},
      {{1, 2, 3, 4, 5}, 0, 0, 0},
      {{5, 4, 3, 2, 1}, 0, 0, 0},     // a maximum on the first sample is none
      {{1, 2, 3, 4, 9}, 0, 0, 0},     // nor on the last
      {{0, 5, 5.0000005f, 4}, 1, 0, 5}, // equal within 1e-6: one plateau, one maximum
      {{1, 5}, 0, 0, 0},
      {{0, 4, 0, 4, 0}, 2, 1.0, 4},
  };
  for (const auto& c : cases) {
    std::vector<HuxTraceMaximum> found;
    findTraceMaxima(c.trace.data(), static_cast<int>(c.trace.size()), 100.0, 4.0, found);
    ASSERT_EQ(static_cast<int>(found.size()), c.maxima) << c.trace.size();
    // Leaves before found[0] is read, which would be out of bounds on an empty list.
    if (c.maxima == 0)
      continue;
    // Exact on purpose: for the near-equal pair 5 and 5.0000005 the amplitude must be that of the
    // first plateau sample, 5.
    EXPECT_EQ(found[0].amplitude, c.amplitude);
    if (c.position != 0.0) {
      EXPECT_NEAR(found[0].position, c.position, 1e-12);
      // The time is stored as a float, so the expected value is rounded the same way before the
      // comparison.
      EXPECT_FLOAT_EQ(found[0].time, static_cast<float>(100.0 + 4.0 * c.position));
    }
  }
}

// The scan as the run describes it, sample by sample, with the same parabola.
std::vector<HuxTraceMaximum> stepByStep(const std::vector<float>& s, double tStart, double tStep)
{
  std::vector<HuxTraceMaximum> out;
  const int n = static_cast<int>(s.size());
  // Three samples are the least that can hold a maximum, and the reads of s[0] and s[1] below need
  // this guard as well.
  if (n <= 2)
    return out;
  // b is the first value of the current level and a the level before it. Both stay put while a
  // plateau lasts, so a still tells whether the trace rose into the plateau.
  double a = s[0], b = s[1];
  for (int i = 2; i < n; ++i) {
    const double c = s[static_cast<std::size_t>(i)];
    // A sample closer than 1e-6 to b continues the plateau. The comparison is with the first value
    // of the plateau, not with the previous sample, so a slow creep ends it once the total drift
    // reaches the bound. A NaN fails both comparisons and is not skipped. Neither is a repeated
    // infinity, since infinity minus 1e-6 is still infinity and not less than itself.
    if (b - 1e-6 < c && c < b + 1e-6)
      continue;
    if (a < b && b > c) {
      HuxTraceMaximum m;
      // After a plateau, a comes from further back but is placed at i - 2 all the same, which
      // centres the parabola on the last plateau sample. For 1, 3, 3, 2 the maximum is found at i
      // = 3 from the points (1, 1), (2, 3) and (3, 2).
      m.position = Ma::extreme_pos(i - 2, a, i - 1, b, i, c);
      m.time = static_cast<float>(tStep * m.position + tStart);
      m.amplitude = static_cast<float>(b);
      out.push_back(m);
    }
    // Reached only when c starts a new level, because plateau samples leave the loop body earlier.
    // Moving a and b for those too would lose the rise before the plateau.
    a = b;
    b = c;
  }
  return out;
}

TEST(TraceMaxima, SameAsTheStepByStepScanOnAwkwardTraces)
{
  // The fixed seed repeats the same traces on each run with the same standard library, so the
  // trace number in a failure message can be used to find the trace again.
  std::mt19937 random(11);
  // Coarse levels make plateaus of every length; tiny steps sit on either
  // side of the 1e-6 plateau bound; large values, infinities and NaNs too.
  const std::vector<float> special = {0.0f, 1.0f, 1.0000005f, 1.000001f, 1.0000015f, 1.000002f, -0.0f, 5e-7f,
                                      -5e-7f, 1.5e-6f, 3e9f, 3e9f + 256.0f, std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(), std::nanf("")};
  // The lengths start at 0 so that empty traces and those too short for a maximum turn up as well.
  // The bounds of uniform_int_distribution are inclusive, hence the size minus 1 for pick.
  std::uniform_int_distribution<int> length(0, 1400), level(0, 3), pick(0, static_cast<int>(special.size()) - 1),
      kind(0, 3);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  for (int trace = 0; trace < 400; ++trace) {
    std::vector<float> s(static_cast<std::size_t>(length(random)));
    // One kind is used for a whole trace: 0 draws from four coarse levels, 1 from the special
    // values, 2 is plain noise and 3 a cosine. In the cosine the first 20 of every 97 samples stay
    // smooth and the others get noise of about 1e-7, which is below the plateau bound.
    const int k = kind(random);
    for (std::size_t j = 0; j < s.size(); ++j)
      s[j] = k == 0   ? static_cast<float>(level(random))
             : k == 1 ? special[static_cast<std::size_t>(pick(random))]
             : k == 2 ? noise(random)
                      : static_cast<float>(std::cos(0.3 * static_cast<double>(j))) + (j % 97 < 20 ? 0.0f : noise(random) * 1e-7f);
    std::vector<HuxTraceMaximum> found;
    findTraceMaxima(s.data(), static_cast<int>(s.size()), 8.0, 2.0, found);
    const std::vector<HuxTraceMaximum> expected = stepByStep(s, 8.0, 2.0);
    // The sizes must agree before the loop indexes both lists with the same m.
    ASSERT_EQ(found.size(), expected.size()) << "trace " << trace << " kind " << k;
    for (std::size_t m = 0; m < found.size(); ++m) {
      // No tolerance: both scans must deliver identical numbers. NaN does not equal itself, so a
      // pair counts as the same when both are NaN, and a NaN against a number fails.
      const auto same = [](double x, double y) { return std::isnan(x) ? std::isnan(y) : x == y; };
      ASSERT_TRUE(same(found[m].position, expected[m].position)) << trace << "/" << m;
      ASSERT_TRUE(same(found[m].time, expected[m].time)) << trace << "/" << m;
      ASSERT_TRUE(same(found[m].amplitude, expected[m].amplitude)) << trace << "/" << m;
    }
  }
}

// Runs the command on two geometries and works backwards from the output: the first point of a
// cell gives the map position, this gives the line numbers, and these give the trace whose maxima
// are computed afresh with plainMaxima. No order of the cells is assumed here; the test on thread
// counts covers that.
TEST_F(ExtremaRun, EveryTraceOnceWithItsRefinedMaxima)
{
  const Geometry geometries[] = {
      {"plain", {7, 11, 40, 1, 1, 1, 1, 0.0, 0.0, 4.0}},
      // Steps of 2 and 3, rotated, sizes that fill no brick.
      {"stepped rotated", {7, 11, 45, 10, 2, 200, 3, 33.0, 250.0, 2.0}},
  };
  for (const Geometry& geometry : geometries) {
    SCOPED_TRACE(geometry.name);
    const VolumeShape& g = geometry.shape;
    const SeismicVolumeData volume = wavyVolume(g);
    const DBaseRef<DBaseSeismicBrickCube> cube =
        brickCubeFromVolume(project().root(), QString::fromLatin1(geometry.name).replace(' ', '_'), volume);
    const DBaseRef<DBaseObject> folder = project().root().create_child(dbase_typename<Folder>(), QStringLiteral("results"));

    CommandSeismicExtrema command;
    // The text and the folder reference set below name the same folder here. Other tests leave the
    // reference out and rely on the text alone.
    command.setResultDir(QStringLiteral("survey") + folder.path_as_string());
    command.setResultName(QStringLiteral("maxima"));
    command.resultFolderRef_ = folder;
    const auto result = command.execute(cube);
    // The cast yields null both for a missing result and for one of another type, so this single
    // check covers the two cases.
    ASSERT_TRUE(dynamic_cast<gen_dbase_named_op_arg<bool>*>(result.get()));
    // The cube itself is passed on as the output of the command. The new data set has to be looked
    // up in the folder.
    EXPECT_TRUE(command.get_output() == cube);

    const DBaseRef<PolyObject> output(folder.child(QStringLiteral("maxima")));
    ASSERT_FALSE(output.null());
    vtkPolyData* poly = vtkPolyData::SafeDownCast(output->getVtkData());
    ASSERT_TRUE(poly);
    // The grid size travels with the data set as one-value field arrays. These are the arrays that
    // the horizons test below alters and removes.
    EXPECT_EQ(poly->GetFieldData()->GetArray("nInl")->GetTuple1(0), g.inlines);
    EXPECT_EQ(poly->GetFieldData()->GetArray("nCrl")->GetTuple1(0), g.crosslines);
    vtkDataArray* amplitude = poly->GetPointData()->GetArray("AMPLITUDE");
    vtkDataArray* geoTime = poly->GetPointData()->GetArray("GeoTime");
    ASSERT_TRUE(amplitude && geoTime);
    // Widened before the multiplication, so the product is formed in VTK's id type and not in int.
    ASSERT_EQ(poly->GetNumberOfCells(), static_cast<vtkIdType>(g.inlines) * g.crosslines);

    // Each cell sits on one trace; every trace has one cell.
    std::map<std::pair<int, int>, int> cellsOfTrace;
    auto ids = vtkSmartPointer<vtkIdList>::New();
    for (vtkIdType cell = 0; cell < poly->GetNumberOfCells(); ++cell) {
      poly->GetCellPoints(cell, ids);
      // The position of the trace is read from the first point of its cell, so an empty cell could
      // not be placed. The wavy volume gives each trace at least one maximum.
      ASSERT_GT(ids->GetNumberOfIds(), 0);
      double p[3];
      poly->GetPoint(ids->GetId(0), p);
      // Back from the map position to the line numbers.
      const double dx = p[0] - volume.transX[2], dy = p[1] - volume.transY[2];
      const double det = volume.transX[0] * volume.transY[1] - volume.transX[1] * volume.transY[0];
      const double il = (dx * volume.transY[1] - dy * volume.transX[1]) / det;
      const double xl = (dy * volume.transX[0] - dx * volume.transY[0]) / det;
      const int inl = static_cast<int>(std::lround(il)), crl = static_cast<int>(std::lround(xl));
      // Rounding alone would accept a point between two lines. The distance to the rounded number
      // shows that the point really lies on one.
      ASSERT_NEAR(il, inl, 1e-6);
      ASSERT_NEAR(xl, crl, 1e-6);
      // Only lines on the step of the volume exist: with a first inline of 10 and a step of 2,
      // inline 13 leaves a remainder of 1 and fails. This is settled before the trace of that line
      // is fetched.
      ASSERT_EQ((inl - g.il0) % g.ilStep, 0) << inl;
      ASSERT_EQ((crl - g.xl0) % g.xlStep, 0) << crl;
      ++cellsOfTrace[{inl, crl}];

      const std::vector<Maximum> expected =
          plainMaxima(volume.trace(inl, crl), volume.nSamples, g.tStart, g.tStep);
      // Point k is compared with maximum k below, so the points of a cell are also required to
      // come in order of increasing time.
      ASSERT_EQ(ids->GetNumberOfIds(), static_cast<vtkIdType>(expected.size())) << inl << "/" << crl;
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
        double q[3];
        poly->GetPoint(ids->GetId(k), q);
        // All points of a cell hang below one map position, so x and y must match those of the
        // first point.
        EXPECT_DOUBLE_EQ(q[0], p[0]);
        EXPECT_DOUBLE_EQ(q[1], p[1]);
        EXPECT_NEAR(q[2], expected[static_cast<std::size_t>(k)].time, 1e-3);
        EXPECT_FLOAT_EQ(static_cast<float>(amplitude->GetTuple1(ids->GetId(k))),
                        static_cast<float>(expected[static_cast<std::size_t>(k)].amplitude));
        // No GeoTime cube was given, so each point must carry the marker for an undefined value.
        // The GeoTime array exists nevertheless.
        EXPECT_EQ(static_cast<float>(geoTime->GetTuple1(ids->GetId(k))), HuxUndefinedGeoTime);
      }
    }
    // The number of different traces equals the number in the grid. Together with the count of one
    // for each entry this rules out both missing and doubled traces.
    EXPECT_EQ(cellsOfTrace.size(), static_cast<std::size_t>(g.inlines) * g.crosslines);
    for (const auto& entry : cellsOfTrace)
      EXPECT_EQ(entry.second, 1) << entry.first.first << "/" << entry.first.second;
  }
}

TEST_F(ExtremaRun, GeoTimeOfEachMaximumFromTheGeoTimeCube)
{
  const VolumeShape g{4, 5, 30, 10, 2, 200, 3, 0.0, 100.0, 4.0};
  const SeismicVolumeData volume = wavyVolume(g);
  // Copying the wavy volume keeps its lines, times and map transform, so the two cubes share one
  // grid and only the samples differ.
  SeismicVolumeData geo = volume;
  // GeoTime sample = 1000 * inline index + 10 * crossline index + sample index.
  for (int i = 0; i < g.inlines; ++i)
    for (int c = 0; c < g.crosslines; ++c)
      for (int s = 0; s < g.samples; ++s)
        geo.samples[(static_cast<std::size_t>(i) * g.crosslines + c) * g.samples + s] =
            static_cast<float>(1000 * i + 10 * c + s);
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);
  const DBaseRef<DBaseSeismicBrickCube> geoCube = brickCubeFromVolume(project().root(), QStringLiteral("geotime"), geo);

  CommandSeismicExtrema command;
  command.setResultDir(QStringLiteral("survey/"));
  command.setResultName(QStringLiteral("maxima"));
  command.geoTimeRef_ = geoCube;
  command.execute(cube);
  // Without a reference the folder comes from the text: the project's root here.
  const DBaseRef<PolyObject> output(project().root().child(QStringLiteral("maxima")));
  ASSERT_FALSE(output.null());
  vtkPolyData* poly = vtkPolyData::SafeDownCast(output->getVtkData());
  vtkDataArray* geoTime = poly->GetPointData()->GetArray("GeoTime");
  // Without this an empty result would pass, as the loop would have nothing to check.
  ASSERT_GT(poly->GetNumberOfPoints(), 0);
  for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k) {
    double p[3];
    poly->GetPoint(k, p);
    // The shape is not rotated, so x depends on the inline alone and y on the crossline alone.
    // With a rotation this would need the two-equation solution of the test above.
    const double il = (p[0] - volume.transX[2] - volume.transX[1] * 0) / volume.transX[0];
    const int inlIndex = static_cast<int>(std::lround((il - g.il0) / g.ilStep));
    const double xl = (p[1] - volume.transY[2]) / volume.transY[1];
    const int crlIndex = static_cast<int>(std::lround((xl - g.xl0) / g.xlStep));
    // A maximum lies between samples, and its GeoTime is taken from the nearest one without
    // interpolation. A time of 120.667 is sample 5.167 and rounds to 5, so inline index 2 and
    // crossline index 3 expect 2000 + 30 + 5 = 2035. Such whole numbers are exact in float, which
    // allows the comparison without tolerance.
    const int nearest = static_cast<int>(std::lround((p[2] - g.tStart) / g.tStep));
    EXPECT_EQ(geoTime->GetTuple1(k), 1000 * inlIndex + 10 * crlIndex + nearest) << k;
  }
}

TEST_F(ExtremaRun, ResultFolderText)
{
  const SeismicVolumeData volume = wavyVolume({3, 3, 20});
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);
  // The number of children before the failing runs. It has to be the same after each of them,
  // which shows that no result was left behind.
  const std::size_t before = project().root().object()->children().size();

  CommandSeismicExtrema command;
  command.setResultName(QStringLiteral("maxima"));
  // No result folder text: nothing is made, and the run says why.
  try {
    command.execute(cube);
    // Reached only when execute returns normally, which would mean that the missing folder went
    // unnoticed.
    ADD_FAILURE() << "a run without a Result Folder must say so";
  } catch (const CommandException& e) {
    EXPECT_EQ(QString::fromLocal8Bit(e.what()),
              "No Result Folder is set: no seismic extrema were generated. "
              "Choose a Result Folder for the result and run the command again.");
  }
  EXPECT_EQ(project().root().object()->children().size(), before);

  command.setResultDir(QStringLiteral("survey/missing"));
  // A folder that does not exist is refused and not created on the way, as the count on the next
  // line confirms.
  EXPECT_THROW(command.execute(cube), CommandException);
  EXPECT_EQ(project().root().object()->children().size(), before);

  // The reference form names the folder too.
  const DBaseRef<DBaseObject> folder = project().root().create_child(dbase_typename<Folder>(), QStringLiteral("out"));
  command.setResultDir(QStringLiteral("survey : /out"));
  command.execute(cube);
  EXPECT_FALSE(folder.child(QStringLiteral("maxima")).null());
}

TEST_F(ExtremaRun, HorizonsOnADataSetRunOnItsChildrenAndCreateNothing)
{
  const SeismicVolumeData volume = wavyVolume({3, 4, 20});
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);
  CommandSeismicExtrema extrema;
  extrema.setResultDir(QStringLiteral("survey/"));
  extrema.setResultName(QStringLiteral("maxima"));
  extrema.execute(cube);
  const DBaseRef<DBaseObject> data = project().root().child(QStringLiteral("maxima"));
  ASSERT_FALSE(data.null());
  // Gives the data set a child for the horizons step to descend to. It is added before the
  // children of the root are counted, so it does not disturb the later comparison.
  const DBaseRef<DBaseObject> camera = data.create_child(dbase_typename<DBaseCamera>(), QStringLiteral("camera"));
  const std::size_t before = project().root().object()->children().size();

  QStringList seenOutputs;
  // The handler runs ahead of each step and notes the output the command holds at that moment,
  // with a dash for none. It keeps a reference to the local list seenOutputs.
  CommandSeismicHorizons::install_named_ops(QStringLiteral("watch"), [&](CommandSeismicHorizons* c) {
    seenOutputs << (c->get_output().null() ? QStringLiteral("-") : c->get_output().name());
  });
  CommandSeismicHorizons horizons;
  EXPECT_FALSE(horizons.execute(data));
  // The handlers belong to the class and not to one command, so they outlive this test. Left in
  // place, this one would write to a list that is gone.
  CommandSeismicHorizons::prestep_handler_.clear();
  // Once for the data set, then once for its child, whose run starts with the data set's output.
  EXPECT_EQ(seenOutputs, (QStringList{"-", "maxima"}));
  // After the run on the child, the output is the data set again.
  EXPECT_TRUE(horizons.get_output() == data);
  EXPECT_EQ(project().root().object()->children().size(), before);

  // A data set whose cells do not fill its grid, and one without a grid size.
  auto odd = vtkSmartPointer<vtkPolyData>::New();
  // A deep copy, so that changing the grid size below leaves the stored maxima untouched.
  odd->DeepCopy(vtkPolyData::SafeDownCast(DBaseRef<PolyObject>(data)->getVtkData()));
  // The data set has 3 x 4 = 12 cells, while a crossline count of 5 would call for 15.
  odd->GetFieldData()->GetArray("nCrl")->SetTuple1(0, 5);
  const DBaseRef<PolyObject> oddObject(project().root().create_child(dbase_typename<PolyObject>(), QStringLiteral("odd")));
  oddObject->setVtkData(odd);
  EXPECT_NO_THROW(horizons.execute(oddObject));
  odd->GetFieldData()->RemoveArray("nCrl");
  oddObject->setVtkData(odd);
  EXPECT_NO_THROW(horizons.execute(oddObject));
}

TEST_F(ExtremaRun, CellsInTheOrderOfOneWalkOverThePillarsWhateverTheThreads)
{
  // 3 x 3 pillars of bricks with 6 own traces a side, the last ones partly filled.
  const VolumeShape g{13, 17, 30, 10, 2, 200, 3, 33.0, 250.0, 2.0};
  const SeismicVolumeData volume = wavyVolume(g);
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);

  // Per cell, as one walk delivers the traces: its point count and map position.
  struct Cell {
    vtkIdType points;
    double x, y;
  };
  // The reference is built in one thread from the trace iterator, so it fixes both the content and
  // the order of the cells. The map positions come from the forward transform of the line numbers.
  std::vector<Cell> expected;
  SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), g.samples);
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  while (traces.nextPillar(pillar))
    for (const auto& t : pillar) {
      const double il = g.il0 + t.inlineIndex * g.ilStep, xl = g.xl0 + t.crosslineIndex * g.xlStep;
      expected.push_back({static_cast<vtkIdType>(plainMaxima(t.samples.data(), g.samples, g.tStart, g.tStep).size()),
                          volume.transX[0] * il + volume.transX[1] * xl + volume.transX[2],
                          volume.transY[0] * il + volume.transY[1] * xl + volume.transY[2]});
    }
  // The 13 inlines split into 6 + 6 + 1 and the 17 crosslines into 6 + 6 + 5, which makes 3 x 3
  // pillars.
  ASSERT_EQ(traces.pillarCount(), 9);

  vtkSmartPointer<vtkPolyData> single;
  // One thread comes first, as its output becomes the reference for the others. Neither 2 nor 5
  // divides the 9 pillars evenly, and 9 equals their number.
  for (int threads : {1, 2, 5, 9}) {
    SCOPED_TRACE(threads);
    // Bound to a name so that it lives until the end of this round. An unnamed temporary would be
    // destroyed at the end of its own statement, before the extrema are computed.
    const ThreadCount count(threads);
    const vtkSmartPointer<vtkPolyData> poly = seismicExtremaPolyData(cube, DBaseRef<DBaseObject>());
    ASSERT_EQ(poly->GetNumberOfCells(), static_cast<vtkIdType>(expected.size()));
    auto ids = vtkSmartPointer<vtkIdList>::New();
    // Counts on across the cells: the ids have to run 0, 1, 2 and so on without a gap, so no two
    // cells share a point. The comparison after the loop shows that no point is left outside the
    // cells.
    vtkIdType next = 0;
    for (vtkIdType cell = 0; cell < poly->GetNumberOfCells(); ++cell) {
      poly->GetCellPoints(cell, ids);
      ASSERT_EQ(ids->GetNumberOfIds(), expected[static_cast<std::size_t>(cell)].points) << cell;
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
        // Points follow each other cell by cell.
        ASSERT_EQ(ids->GetId(k), next++);
        EXPECT_DOUBLE_EQ(poly->GetPoint(ids->GetId(k))[0], expected[static_cast<std::size_t>(cell)].x);
        EXPECT_DOUBLE_EQ(poly->GetPoint(ids->GetId(k))[1], expected[static_cast<std::size_t>(cell)].y);
      }
    }
    EXPECT_EQ(next, poly->GetNumberOfPoints());
    // The same values whatever the number of threads.
    if (!single) {
      single = poly;
      continue;
    }
    ASSERT_EQ(poly->GetNumberOfPoints(), single->GetNumberOfPoints());
    for (const char* field : {"AMPLITUDE", "GeoTime"})
      for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k)
        ASSERT_EQ(poly->GetPointData()->GetArray(field)->GetTuple1(k), single->GetPointData()->GetArray(field)->GetTuple1(k));
    // Exact equality for the times. They are not part of the expected cells above, where only the
    // point count and x and y are compared.
    for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k)
      ASSERT_EQ(poly->GetPoint(k)[2], single->GetPoint(k)[2]);
    EXPECT_STREQ(poly->GetPointData()->GetScalars()->GetName(), "AMPLITUDE");
  }
}

// Dead traces (zero samples, or whole bricks without a live trace) have no
// maximum: their cells stay empty, are stored and read back as such, and the
// horizons step reads them without VTK's cell map, which refuses empty cells.
TEST_F(ExtremaRun, DeadTracesKeepEmptyCellsThroughTheStoreAndTheHorizonsStep)
{
  // 3 x 3 pillars of 6 own traces; inline step 2, crossline step 3, turned by 135 degrees.
  const VolumeShape g{13, 17, 30, 419, 2, 200, 3, 135.0, 250.0, 2.0};
  SeismicVolumeData volume = wavyVolume(g);
  // Three groups: the whole first pillar of 6 x 6 traces, a pattern scattered over the grid, and
  // the very last trace. The last one needs its own term because (12 + 2 * 16) % 5 is 4, so the
  // pattern misses it.
  const auto dead = [](int i, int c) { return (i < 6 && c < 6) || (i + 2 * c) % 5 == 0 || (i == 12 && c == 16); };
  for (int i = 0; i < g.inlines; ++i)
    for (int c = 0; c < g.crosslines; ++c)
      if (dead(i, c)) {
        volume.live[static_cast<std::size_t>(i) * g.crosslines + c] = 0;
        // The samples lie trace after trace with the crossline index running fastest: for i = 1
        // and c = 2 the trace starts at (17 + 2) * 30 = 570. A constant trace has no sample above
        // its neighbours and so no maximum.
        std::fill_n(volume.samples.begin() + static_cast<std::ptrdiff_t>((i * g.crosslines + c) * g.samples), g.samples, 0.0f);
      }
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("dead"), volume);
  // The traces in delivery order, as line indexes.
  std::vector<std::pair<int, int>> order;
  SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), g.samples);
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  while (traces.nextPillar(pillar))
    for (const auto& t : pillar)
      order.emplace_back(t.inlineIndex, t.crosslineIndex);
  // The iterator must deliver the dead traces too, 221 in all. Otherwise the position in this list
  // would not match the cell number.
  ASSERT_EQ(order.size(), std::size_t(13 * 17));

  CommandSeismicExtrema command;
  command.setResultDir(QStringLiteral("survey/"));
  command.setResultName(QStringLiteral("maxima"));
  command.execute(cube);

  // Used on the fresh result and again on the one read back. A failing ASSERT inside leaves only
  // this lambda, and the test goes on after the call.
  const auto check = [&](vtkPolyData* poly) {
    ASSERT_TRUE(poly);
    // Reads the vertex cell array directly, where empty cells keep their place: cell k belongs to
    // trace k of the delivery order.
    vtkCellArray* verts = poly->GetVerts();
    ASSERT_EQ(verts->GetNumberOfCells(), vtkIdType(order.size()));
    int empty = 0;
    for (vtkIdType cell = 0; cell < verts->GetNumberOfCells(); ++cell) {
      const auto [i, c] = order[static_cast<std::size_t>(cell)];
      const std::vector<Maximum> expected = dead(i, c) ? std::vector<Maximum>()
                                                       : plainMaxima(volume.trace(g.il0 + i * g.ilStep, g.xl0 + c * g.xlStep),
                                                                     g.samples, g.tStart, g.tStep);
      ASSERT_EQ(verts->GetCellSize(cell), vtkIdType(expected.size())) << i << "/" << c;
      // Adds one for each trace without a maximum. The total must equal the number of dead traces,
      // so a live trace without a maximum would show up as well.
      empty += expected.empty();
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      verts->GetCellAtId(cell, n, ids);
      for (vtkIdType k = 0; k < n; ++k)
        EXPECT_NEAR(poly->GetPoint(ids[k])[2], expected[static_cast<std::size_t>(k)].time, 1e-3);
    }
    // 36 traces of the dead pillar, the pattern outside it and the last trace.
    int deadCount = 0;
    for (int i = 0; i < g.inlines; ++i)
      for (int c = 0; c < g.crosslines; ++c)
        deadCount += dead(i, c);
    EXPECT_EQ(empty, deadCount);
    EXPECT_GT(deadCount, 36);
  };
  const DBaseRef<PolyObject> made(project().root().child(QStringLiteral("maxima")));
  ASSERT_FALSE(made.null());
  check(vtkPolyData::SafeDownCast(made->getVtkData()));

  // Stored and read back from a reopened project.
  Projects::closeAll();
  // The earlier project is closed, so the fixture has to point to the reopened one before
  // project() is used again.
  m_project = &Projects::open(path()).project();
  const DBaseRef<PolyObject> stored(project().root().child(QStringLiteral("maxima")));
  ASSERT_FALSE(stored.null());
  check(vtkPolyData::SafeDownCast(stored->getVtkData()));

  QList<int> seen;
  CommandSeismicHorizons::install_named_ops(QStringLiteral("watch"), [&](CommandSeismicHorizons*) { seen << 1; });
  CommandSeismicHorizons horizons;
  EXPECT_NO_THROW(horizons.execute(stored));
  // Removes the handler before the local list it refers to goes out of scope.
  CommandSeismicHorizons::prestep_handler_.clear();
  // Shows that the step really ran. Without it, a command that did nothing would also pass the
  // check for exceptions.
  EXPECT_FALSE(seen.isEmpty());
}
