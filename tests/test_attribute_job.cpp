// The seismic attributes job on small cubes of known samples: every stored
// value is checked against a computation by plain loops over the volume's
// samples, on regular and bricked cubes, plain and rotated mirrored surveys.

#include "AttributeFixture.h"
#include "SurveyGeometry.h"

#include "HuxAttributeCalJob.h"
#include "HuxDatasetParameters.h"
#include "HuxSlice.h"

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <limits>

using namespace Kalvor;

namespace {

// Runs the attribute job on small cubes and surfaces stored in a test project, then reads the
// stored grids back and compares them with values worked out here by simple loops. A test first
// stores a cube and its surfaces, calls runJob with settings, and then lets checkGrid compare node
// by node and checkColumns compare the minimum, maximum and average columns. The fixture's cube
// and recorder are shared by these steps, so tests that loop over geometries start a new project
// for each round. Two tests skip the stored run and call the single-surface calculations directly
// on a grid in memory.
const QString Table = QStringLiteral("SURF");

// On the surface lattice (inlines by 4, crosslines by 6) with a hole at
// (24, 112), times below, at and past the cube's end, and an inline off the
// lattice (22) that reaches the node of (20, 100) again.
HuxPointList latticePoints(double base)
{
  // Four inlines by five crosslines less the hole make 19 points. With base 40 the times run from
  // 40.5 at (20, 100) to 124.5 at (32, 124).
  HuxPointList points;
  for (int il = 20; il <= 32; il += 4)
    for (int xl = 100; xl <= 124; xl += 6) {
      if (il == 24 && xl == 112)
        continue;
      points << HuxPoint(il, xl, base + 3 * (il - 20) + 2 * (xl - 100) + 0.5);
    }
  return points;
}

// The 19 lattice points plus one, with three times moved to the ends of the trace. Callers look
// points up by their position in this list, so its order matters.
HuxPointList surfaceAPoints()
{
  HuxPointList points = latticePoints(40.0);
  for (HuxPoint& p : points) {
    if (p.iline() == 28 && p.crossline() == 118)
      p.setTime(4.0); // before the first sample
    if (p.iline() == 32 && p.crossline() == 124)
      p.setTime(236.0); // the window reaches past the last sample
    if (p.iline() == 20 && p.crossline() == 124)
      p.setTime(250.0); // after the last sample
  }
  // Shares its node with (20, 100), the first point. The node keeps one of the two, and checkGrid
  // learns which from the AMP value.
  points << HuxPoint(22, 100, 77.0);
  return points;
}

// What a node should hold. A default-made one means that the node must stay undefined, whatever
// the value field says.
struct Expected {
  bool defined = false;
  double value = 0.0;
};

// RMS of the window's samples straight from the volume.
Expected plainRms(const SeismicVolumeData& v, const HuxPoint& p, int top, int bottom, bool skipOutside = true)
{
  const double first = v.firstSample, step = v.sampleInterval, last = first + (v.nSamples - 1) * step;
  Expected e;
  // A NaN time fails both comparisons and so passes on to the window computation instead of being
  // skipped.
  if (skipOutside && (p.time() < first || p.time() > last))
    return e;
  // The argument order matters for NaN: std::max and std::min return their first argument when the
  // comparison is false, so a NaN time gives the window first to last.
  const double wTop = std::max(first, p.time() + top);
  const double wBottom = std::min(last, p.time() + bottom);
  // The outer max keeps the length from going negative. A window of 20 to 5, or one that starts
  // past the last sample, has length 0 and so a count of one.
  const int count = int((std::max(wTop, wBottom) - wTop) / step) + 1;
  // Counting starts one past the sample at or before the window top. With first 8, step 4, time 30
  // and window -8 to 8, the top is 22 and the bottom 38: s0 is int(3.5) + 1 = 4 and the count 5,
  // so samples 4 to 8 are summed.
  const int s0 = int((wTop - first) / step) + 1;
  const float* trace = v.trace(p.iline(), p.crossline());
  double sum = 0.0;
  int n = 0;
  for (int s = s0; s < s0 + count; ++s)
    if (s >= 0 && s < v.nSamples) {
      sum += double(trace[s]) * trace[s];
      ++n;
    }
  // A window whose samples all fall beyond the trace leaves n at 0; the result stays undefined and
  // the division is avoided.
  if (n > 0) {
    e.defined = true;
    e.value = std::sqrt(sum / n);
  }
  return e;
}

// The nearest sample of the trace at the point's time.
Expected plainAmplitude(const SeismicVolumeData& v, const HuxPoint& p)
{
  // Times outside the trace are clamped to its first or last sample, so unlike plainRms this gives
  // a value for each point. With first 8 and step 4, time 61 is 13.25 steps in and takes sample
  // 13.
  const int s = std::clamp(int(std::lround((p.time() - v.firstSample) / v.sampleInterval)), 0, v.nSamples - 1);
  return {true, v.trace(p.iline(), p.crossline())[s]};
}

// Keeps the cube under test and the point lists of its surfaces, with helpers to store them, run
// the job and check the outcome. The helpers use the cube member, so a test sets it first, through
// makeDataset or makeCube.
class AttributeJob : public AttributeFixture {
protected:
  // Surface "A" of the points, stored with the survey's surface steps.
  void storeSurveySurface(const SurveyCase& c, const HuxPointList& pts)
  {
    HuxScopedDatabase db(cube);
    // A failed ASSERT returns from this helper but not from the test, which is why callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(Table);
    db.setParameters(Table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=%1;DELTA_CROSSLINE=%2;")
                                .arg(c.deltaIl())
                                .arg(c.deltaXl()));
    HuxSurface s = surface("A", pts);
    // The steps go on the surface as well as into the dataset parameters above, so both records
    // describe the same lattice.
    s.deltaInline = c.deltaIl();
    s.deltaCrossline = c.deltaXl();
    db.saveSurface(Table, s, nullptr, false, -1);
  }
  // Runs the job to its end. The recorder's messages arrive as events, so they are handled after
  // wait() and before the test looks at them.
  void runJob(const HuxAttributeJobSettings& settings)
  {
    HuxAttributeCalJob job(nullptr);
    job.setEventReceiver(&recorder);
    job.settings = settings;
    job.start();
    job.wait();
    QCoreApplication::processEvents();
  }

  // The range 0 to 400 takes in surfaces A and B of makeDataset but not C. The window is left at
  // its default, so tests that depend on it set it themselves.
  HuxAttributeJobSettings settings(HuxSeismicAttributeType type, const QString& name)
  {
    HuxAttributeJobSettings s;
    s.seismicReference = reference(cube);
    s.surfaceDataset = Table;
    s.startTime = 0;
    s.endTime = 400;
    s.attributeType = type;
    s.attributeName = name;
    return s;
  }

  // Surface A has the awkward times, B lies well inside the trace at 150.5 to 234.5, and C starts
  // at 500.5, beyond the time range that settings() selects. The extra text is passed on with the
  // stored dataset.
  void makeDataset(const SeismicVolumeData& volume, bool bricked, const QString& extra = QString())
  {
    cube = makeCube(QStringLiteral("cube"), volume, bricked);
    points = {surfaceAPoints(), latticePoints(150.0), latticePoints(500.0)};
    storeSurfaces(cube, Table, {surface("A", points[0]), surface("B", points[1]), surface("C", points[2])}, extra);
  }

  // Every node of the stored grid against the expectation for the point
  // that reached it; nodes no point reached must be undefined. Returns the
  // defined expected values.
  template <class Expect>
  std::vector<double> checkGrid(const char* surfaceName, const HuxPointList& pts, const QString& attribute,
                                Expect expect, double tolerance)
  {
    HuxScopedDatabase db(cube);
    // EXPECT is used here because ASSERT cannot be used in a function that returns a value; the
    // missing grid or array is handled by the early returns instead.
    EXPECT_TRUE(db.open(false));
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, surfaceName);
    EXPECT_TRUE(grid);
    std::vector<double> defined;
    if (!grid)
      return defined;
    // The test surfaces carry each point's 1-based number as its amplitude, so this array tells
    // which point ended up on a node.
    vtkDataArray* amp = grid->GetPointData()->GetArray("AMP");
    vtkDataArray* values = grid->GetPointData()->GetArray(attribute.toUtf8().constData());
    EXPECT_TRUE(values) << qPrintable(attribute);
    if (!values)
      return defined;
    EXPECT_EQ(values->GetNumberOfTuples(), grid->GetNumberOfPoints());
    for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k) {
      const double a = amp->GetComponent(k, 0);
      const double value = values->GetComponent(k, 0);
      // Undefined is a threshold: values above it mark an empty node. The negated form also sends
      // a NaN to this branch.
      if (!(a <= Undefined)) {
        EXPECT_GT(value, Undefined) << surfaceName << " hole node " << k;
        continue;
      }
      const HuxPoint& p = pts[int(a) - 1];
      const Expected e = expect(p);
      if (!e.defined) {
        EXPECT_GT(value, Undefined) << surfaceName << " " << p.iline() << "/" << p.crossline();
        continue;
      }
      // The tolerance is relative for values above 1 and absolute below: at 1e-5 an expected 500
      // may be off by 0.005, an expected 0.2 by 0.00001.
      EXPECT_NEAR(value, e.value, tolerance * std::max(1.0, std::fabs(e.value)))
          << surfaceName << " " << p.iline() << "/" << p.crossline() << " t " << p.time();
      // Collected once per node, so a point that lost its node to another one does not enter the
      // statistics that checkColumns recomputes.
      defined.push_back(e.value);
    }
    return defined;
  }

  void checkColumns(const char* surfaceName, const QString& attribute, const std::vector<double>& defined)
  {
    // An empty list would make the iterators dereferenced below invalid, and would mean that
    // checkGrid compared no defined value.
    ASSERT_FALSE(defined.empty());
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    // The column name is quoted because an attribute name may hold a space, as "EXT RMS" does.
    auto column = [&](const char* prefix) { return QStringLiteral("\"%1%2\"").arg(prefix, attribute); };
    const QStringList row = db.select(Table, {column("MIN_"), column("MAX_"), column("AVG_")},
                                      QStringLiteral("SURFACE='%1'").arg(surfaceName));
    ASSERT_EQ(row.size(), 3);
    double sum = 0.0;
    for (double v : defined)
      sum += v;
    // Scaled by the largest value and at least 0.001: a maximum of 800 allows a difference of 0.8
    // in each of the three columns.
    const double tolerance = 1e-3 * std::max(1.0, *std::max_element(defined.begin(), defined.end()));
    EXPECT_NEAR(row[0].toDouble(), *std::min_element(defined.begin(), defined.end()), tolerance);
    EXPECT_NEAR(row[1].toDouble(), *std::max_element(defined.begin(), defined.end()), tolerance);
    EXPECT_NEAR(row[2].toDouble(), sum / defined.size(), tolerance);
  }

  // The dataset's list of attribute names, joined with slashes in the order they were added.
  QString attributes()
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    return getInfoValue(db.parameters(Table), QStringLiteral("ATTRIBUTES"));
  }

  // False when the surface has no grid as well as when its grid lacks the array.
  bool gridHasArray(const char* surfaceName, const char* array)
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, surfaceName);
    return grid && grid->GetPointData()->GetArray(array);
  }

  // The input cube, whose database also holds the surface table. Each helper opens that database
  // for itself.
  DBaseRef<DBaseObject> cube;
  // Filled by makeDataset in the order A, B, C. Tests that store their own surfaces pass their own
  // lists to checkGrid.
  QList<HuxPointList> points;
};

TEST_F(AttributeJob, RmsMatchesPlainLoopsOnEveryGeometry)
{
  struct Geometry {
    bool mirrored, bricked;
  } geometries[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  // One window around the point, one wholly below it, and one with its top under its bottom, for
  // which plainRms takes a single sample.
  struct Window {
    int top, bottom;
  } windows[] = {{-10, 10}, {10, 30}, {20, 5}};
  for (const Geometry& g : geometries)
    for (const Window& w : windows) {
      SCOPED_TRACE(testing::Message() << "mirrored " << g.mirrored << " bricked " << g.bricked << " window "
                                      << w.top << ".." << w.bottom);
      // Each round stores a cube and table under the same names, so the fixture is taken down and
      // set up again to keep results of the last round out.
      TearDown();
      SetUp();
      const SeismicVolumeData volume = attributeVolume(17, g.mirrored);
      makeDataset(volume, g.bricked);
      HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::RMS, "RMS");
      s.windowTop = w.top;
      s.windowBottom = w.bottom;
      runJob(s);
      auto expect = [&](const HuxPoint& p) { return plainRms(volume, p, w.top, w.bottom); };
      // The inner call compares the nodes and hands its defined values to the outer one, which
      // checks the row's columns against them.
      checkColumns("A", "RMS", checkGrid("A", points[0], "RMS", expect, 1e-5));
      checkColumns("B", "RMS", checkGrid("B", points[1], "RMS", expect, 1e-5));
      EXPECT_FALSE(gridHasArray("C", "RMS")) << "C lies outside the time range";
      EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS"));
      ASSERT_TRUE(recorder.infos.contains("loading surface A"));
      // The surfaces end at inline 32, so this line shows that the run also reports an inline on
      // which no point lies.
      EXPECT_TRUE(recorder.infos.contains("calculating rms attribute on inline 34"));
      EXPECT_FALSE(recorder.infos.contains("loading surface C"));
    }
}

// Inlines out of order (their points grouped again), a NaN time (its window
// is the whole trace), times on the first and last samples and windows that
// reach past either end: each section read must hold every window.
TEST_F(AttributeJob, RmsSectionsHoldEveryWindow)
{
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Inline 28 comes up three times, apart from each other, and the eight points fall on eight
  // different nodes. A section sized from the first point of an inline would miss the later ones.
  const HuxPointList pts = {HuxPoint(28, 106, 100.0), HuxPoint(20, 100, 8.0),   HuxPoint(28, 112, NaN),
                            HuxPoint(24, 100, 9.9),   HuxPoint(20, 106, 244.0), HuxPoint(32, 124, 243.9),
                            HuxPoint(28, 118, 17.0),  HuxPoint(20, 112, 101.0)};
  for (bool bricked : {false, true})
    for (int top : {-10, 10}) {
      SCOPED_TRACE(testing::Message() << "bricked " << bricked << " top " << top);
      TearDown();
      SetUp();
      const SeismicVolumeData volume = attributeVolume(23, true);
      cube = makeCube(QStringLiteral("cube"), volume, bricked);
      storeSurfaces(cube, Table, {surface("A", pts)});
      HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::RMS, "RMS");
      s.windowTop = top;
      // Gives the windows -10 to 10 and 10 to 30. The second puts the times 244 and 243.9 past the
      // end, which leaves six of the eight nodes defined.
      s.windowBottom = top + 20;
      runJob(s);
      auto expect = [&](const HuxPoint& p) { return plainRms(volume, p, s.windowTop, s.windowBottom); };
      // Below the window starts past the last sample for the two latest times.
      EXPECT_EQ(checkGrid("A", pts, "RMS", expect, 1e-5).size(), std::size_t(top < 0 ? 8 : 6));
    }
}

TEST_F(AttributeJob, RowsThatShareANameKeepTheirOwnValues)
{
  const SeismicVolumeData volume = attributeVolume(17, false);
  cube = makeCube(QStringLiteral("cube"), volume, false);
  // Two rows named "A" on different parts of the survey.
  const HuxPointList first = {HuxPoint(20, 100, 60.0), HuxPoint(24, 106, 64.0)};
  const HuxPointList second = {HuxPoint(28, 112, 120.0), HuxPoint(32, 118, 124.0), HuxPoint(32, 124, 130.0)};
  storeSurfaces(cube, Table, {surface("A", first), surface("A", second)});
  // Both kinds of run must tell the rows apart, as each writes its values back into stored grids.
  for (HuxSeismicAttributeType type : {HuxSeismicAttributeType::RMS, HuxSeismicAttributeType::AmplitudeAnomaly}) {
    HuxAttributeJobSettings s = settings(type, type == HuxSeismicAttributeType::RMS ? "RMS" : "AA");
    s.windowTop = -10;
    s.windowBottom = 10;
    runJob(s);
  }
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  for (int id : {1, 2}) {
    // Loading by name could not tell the two rows apart, so the grid is fetched by its row id.
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(Table, id);
    ASSERT_TRUE(grid);
    // The first list spans 2 inlines by 2 crosslines, the second 2 by 3, so the node count alone
    // shows a swapped grid.
    EXPECT_EQ(grid->GetNumberOfPoints(), id == 1 ? 4 : 6) << id;
    vtkDataArray* time = grid->GetPointData()->GetArray("TIME");
    vtkDataArray* rms = grid->GetPointData()->GetArray("RMS");
    ASSERT_TRUE(rms && grid->GetPointData()->GetArray("AA")) << id;
    double firstTime = 1e30;
    // The earliest defined time identifies the list a grid came from: 60 for the first, 120 for
    // the second.
    for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k)
      if (time->GetComponent(k, 0) <= Undefined)
        firstTime = std::min(firstTime, time->GetComponent(k, 0));
    EXPECT_DOUBLE_EQ(firstTime, id == 1 ? 60.0 : 120.0) << "row " << id << " keeps its own grid";
  }
  // Storing a surface writes its record over every row of its name, so only
  // the last row's record still matches its grid; that row's values are right.
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(Table, 2);
  // Node 0 is the lowest inline and crossline of the second list, its first point (28, 112).
  EXPECT_NEAR(grid->GetPointData()->GetArray("RMS")->GetComponent(0, 0), plainRms(volume, second[0], -10, 10).value,
              1e-3);
}

TEST_F(AttributeJob, RmsReadsAnOptionalExternalCubeOnThisCubesRanges)
{
  const SeismicVolumeData volume = attributeVolume(17, false);
  const SeismicVolumeData other = attributeVolume(23, false);
  makeDataset(volume, false);
  // Bricked, while the input cube is regular, so the two must each be read in their own layout.
  const DBaseRef<DBaseObject> external = makeCube(QStringLiteral("external"), other, true);
  HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::RMS, "EXT RMS");
  s.windowTop = -10;
  s.windowBottom = 10;
  s.externalCube = reference(external);
  runJob(s);
  // The expectation reads the external volume; samples taken from the input cube would not match
  // it.
  auto expect = [&](const HuxPoint& p) { return plainRms(other, p, -10, 10); };
  checkColumns("A", "EXT RMS", checkGrid("A", points[0], "EXT RMS", expect, 1e-5));
}

TEST_F(AttributeJob, AttributeNamesMergeIntoTheDatasetsEntry)
{
  makeDataset(attributeVolume(17, false), false);
  runJob(settings(HuxSeismicAttributeType::RMS, "RMS"));
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS"));
  // The same name a second time must leave the list as it was.
  runJob(settings(HuxSeismicAttributeType::RMS, "RMS"));
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS"));

  // A selection of no surface changes no surface; the name is still listed.
  HuxAttributeJobSettings none = settings(HuxSeismicAttributeType::RMS, "LATE");
  // No surface has times between 1000 and 2000, since C ends at 584.5.
  none.startTime = 1000;
  none.endTime = 2000;
  runJob(none);
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/RMS/LATE"));
  EXPECT_FALSE(gridHasArray("A", "LATE"));

  // An entry with empty parts and a repeated name comes out clean.
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    QString info = db.parameters(Table);
    setInfoValue(info, "ATTRIBUTES", "//TIME//AMP/TIME/");
    db.setParameters(Table, info);
  }
  // AMP is already in the entry, so the merge adds no name: the parts TIME, AMP, TIME and the
  // empty ones come down to TIME and AMP.
  runJob(settings(HuxSeismicAttributeType::AmplitudeAnomaly, "AMP"));
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP"));
}

TEST_F(AttributeJob, UserDefinedStoresNothingAndSaysSo)
{
  makeDataset(attributeVolume(17, false), false);
  HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::UserDefined, "X");
  s.userFunction = "TIME*2";
  runJob(s);
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP"));
  EXPECT_FALSE(gridHasArray("A", "X"));
  HuxScopedDatabase db(cube);
  db.open(false);
  // The grid, the columns and the name list are three separate places, and each is checked for
  // being untouched.
  EXPECT_FALSE(db.tableColumns(Table).contains("AVG_X"));
  ASSERT_FALSE(recorder.infos.isEmpty());
  EXPECT_EQ(recorder.infos.last(), QStringLiteral("User-defined functions are not evaluated: nothing was stored for X in SURF."));
}

TEST_F(AttributeJob, ExternalCubeTakesTheNearestSampleInlineByInline)
{
  for (bool bricked : {false, true}) {
    SCOPED_TRACE(bricked ? "bricked" : "regular");
    TearDown();
    SetUp();
    const SeismicVolumeData volume = attributeVolume(17, true);
    // The input cube stays regular in both rounds; the loop varies the layout of the external cube
    // alone.
    makeDataset(volume, false);
    const SeismicVolumeData other = attributeVolume(31, true);
    const DBaseRef<DBaseObject> external = makeCube(QStringLiteral("external"), other, bricked);
    HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::ExternalCube, "EXT");
    s.externalCube = reference(external);
    runJob(s);
    auto expect = [&](const HuxPoint& p) { return plainAmplitude(other, p); };
    // Surface A has points at 4 and 250 ms, outside the trace. They are expected to take the end
    // samples here, where the RMS run leaves them undefined.
    checkColumns("A", "EXT", checkGrid("A", points[0], "EXT", expect, 1e-6));
    checkColumns("B", "EXT", checkGrid("B", points[1], "EXT", expect, 1e-6));
    EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/EXT"));
  }
}

TEST_F(AttributeJob, ExternalCubeOfCoarserInlinesReadsTheNearestTrace)
{
  const SeismicVolumeData volume = attributeVolume(17, false);
  makeDataset(volume, false);
  // Inlines 20, 26, 32 at the positions of the cube's: the surface's inlines
  // 24 and 28 take the trace of inline 26, two lines (50 m) away.
  const SeismicVolumeData other = attributeVolume(31, false, 6);
  const DBaseRef<DBaseObject> external = makeCube(QStringLiteral("external"), other, false);
  HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::ExternalCube, "EXT");
  s.externalCube = reference(external);
  runJob(s);
  // Picks the external inline by smallest distance. For inline 28 the distances to 20, 26 and 32
  // are 8, 2 and 4, so 26 wins; inlines 20 and 32 find themselves.
  auto expect = [&](const HuxPoint& p) {
    int nearest = 20;
    for (int il : {26, 32})
      if (std::abs(il - p.iline()) < std::abs(nearest - p.iline()))
        nearest = il;
    HuxPoint at = p;
    at.setIline(nearest);
    return plainAmplitude(other, at);
  };
  checkGrid("B", points[1], "EXT", expect, 1e-6);
}

TEST_F(AttributeJob, ExternalCubeThatIsTheCubeOrNothingComputesNothing)
{
  makeDataset(attributeVolume(17, false), false);
  HuxAttributeJobSettings self = settings(HuxSeismicAttributeType::ExternalCube, "SELF");
  self.externalCube = reference(cube);
  runJob(self);
  HuxAttributeJobSettings gone = settings(HuxSeismicAttributeType::ExternalCube, "GONE");
  // A well-formed reference to a cube that does not exist.
  gone.externalCube = "survey : /nothing";
  runJob(gone);
  EXPECT_FALSE(gridHasArray("A", "SELF"));
  EXPECT_FALSE(gridHasArray("A", "GONE"));
  // Neither run stored a value, yet both names are listed: this case does not count as an error
  // that ends the run before the list is updated.
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP/SELF/GONE"));
  EXPECT_TRUE(recorder.infos.contains("The external cube is the input cube itself: nothing was computed."));
}

TEST_F(AttributeJob, ExternalCubeOnAOnePointSurface)
{
  const SeismicVolumeData volume = attributeVolume(17, false);
  const SeismicVolumeData other = attributeVolume(31, false);
  cube = makeCube(QStringLiteral("cube"), volume, false);
  // A single point offers no neighbour from which a grid step could be taken, and the trace must
  // still be found at its own inline and crossline.
  const HuxPointList one = {HuxPoint(26, 109, 101.0)};
  storeSurfaces(cube, Table, {surface("ONE", one)});
  const DBaseRef<DBaseObject> external = makeCube(QStringLiteral("external"), other, false);
  HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::ExternalCube, "EXT");
  s.externalCube = reference(external);
  runJob(s);
  checkGrid("ONE", one, "EXT", [&](const HuxPoint& p) { return plainAmplitude(other, p); }, 1e-6);
}

// A stored grid whose legacy header is damaged ends each attribute type with
// the damage on the running page, before VTK's reader sees it; the dataset
// keeps its values and ATTRIBUTES.
TEST_F(AttributeJob, AGridWithADamagedHeaderIsReportedAsDamage)
{
  makeDataset(attributeVolume(23, false), false);
  {
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    QByteArray bytes;
    int size = 0;
    db.readBlob(QStringLiteral("SELECT VTK_DATA FROM \"SURF\" WHERE SURFACE='A'"), bytes, size);
    ASSERT_TRUE(bytes.contains("DIMENSIONS ")) << bytes.left(120).toStdString();
    const int at = bytes.indexOf("DIMENSIONS ");
    // Replaces the text from the keyword up to the end of its line and leaves the rest of the blob
    // as stored, so the dimensions are the one thing wrong with it.
    bytes.replace(at, bytes.indexOf('\n', at) - at, "DIMENSIONS -100 100 1");
    db.writeBlob(QStringLiteral("UPDATE \"SURF\" SET VTK_DATA=@blob WHERE SURFACE='A'"), bytes, bytes.size());
  }
  for (const HuxSeismicAttributeType type : {HuxSeismicAttributeType::RMS, HuxSeismicAttributeType::AmplitudeAnomaly}) {
    // Cleared so that the message from the first attribute type cannot satisfy the check for the
    // second.
    recorder.infos.clear();
    runJob(settings(type, "DMG"));
    EXPECT_TRUE(recorder.infos.join('|').contains("The stored VTK data is damaged: DIMENSIONS -100 100 1"))
        << recorder.infos.join('|').toStdString();
    EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP"));
    // Surface B's grid is intact, but the run ends at the damage and must not have stored anything
    // for B either.
    EXPECT_FALSE(gridHasArray("B", "DMG"));
  }
}

TEST_F(AttributeJob, AmplitudeAnomalyKeepsUndefinedNodesOutOfTheStatistics)
{
  const SeismicVolumeData volume = attributeVolume(17, false);
  cube = makeCube(QStringLiteral("cube"), volume, false);
  // ABSAMP 0..10 and TIME 1000..2000 over the defined nodes; one hole.
  HuxPointList pts = {HuxPoint(20, 100, 1000.0, 0.0f), HuxPoint(24, 100, 2000.0, -10.0f),
                         HuxPoint(20, 106, 1500.0, 5.0f), HuxPoint(28, 112, 1250.0, -2.5f)};
  // Built by hand so that AMP holds the chosen amplitudes. checkGrid reads AMP as a point number
  // and so cannot be used in this test.
  HuxSurface s;
  s.setName("S");
  for (const HuxPoint& p : pts)
    s.appendPoint(p);
  storeSurfaces(cube, Table, {s});
  HuxAttributeJobSettings settingsAA = settings(HuxSeismicAttributeType::AmplitudeAnomaly, "AA");
  // Covers only the start of the surface's 1000 to 2000 ms, yet all four nodes are expected to get
  // a value: the range selects surfaces, not points.
  settingsAA.startTime = 900;
  settingsAA.endTime = 1100;
  runJob(settingsAA);

  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, "S");
  vtkDataArray* aa = grid->GetPointData()->GetArray("AA");
  vtkDataArray* time = grid->GetPointData()->GetArray("TIME");
  ASSERT_TRUE(aa);
  std::vector<double> defined;
  for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k) {
    const double t = time->GetComponent(k, 0);
    if (!(t <= Undefined)) {
      EXPECT_GT(aa->GetComponent(k, 0), Undefined) << k;
      continue;
    }
    const double absAmp = grid->GetPointData()->GetArray("ABSAMP")->GetComponent(k, 0);
    // Scaled amplitude over scaled time, with the ranges 10 and 1000 taken from the defined nodes.
    // The added 1 keeps the divisor above zero at the earliest time. ABSAMP 5 at 1500 gives 0.5 /
    // 0.501 = 0.998004.
    const double expected = (absAmp / 10.0) / ((1.0 + t - 1000.0) / 1000.0);
    EXPECT_NEAR(aa->GetComponent(k, 0), expected, 1e-5) << k;
    defined.push_back(expected);
    if (t == 1500.0) {
      EXPECT_NEAR(aa->GetComponent(k, 0), 0.998004, 1e-6) << "ABSAMP 5 at 1500 ms";
    }
  }
  ASSERT_EQ(defined.size(), 4u);
  const QStringList row = db.select(Table, {"MIN_AA", "MAX_AA", "AVG_AA"}, "SURFACE='S'");
  ASSERT_EQ(row.size(), 3);
  EXPECT_NEAR(row[0].toDouble(), 0.0, 1e-9);
  // The largest value is at 2000 ms with ABSAMP 10: 1 / (1001 / 1000). The smallest is 0, from the
  // point with zero amplitude.
  EXPECT_NEAR(row[1].toDouble(), 1.0 / 1.001, 1e-5);
  double sum = 0.0;
  for (double v : defined)
    sum += v;
  EXPECT_NEAR(row[2].toDouble(), sum / 4.0, 1e-5);
  EXPECT_TRUE(recorder.infos.contains("calculate amplitude anomaly for surface: S"));
}

// A tracking dataset whose inline slices hold the given horizons.
void storeTracking(const DBaseRef<DBaseObject>& cube, const QString& table,
                   const QMap<int, QList<HuxPointList>>& horizonsByInline)
{
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  db.createTrackingTable(table);
  for (auto it = horizonsByInline.begin(); it != horizonsByInline.end(); ++it) {
    // Each map key becomes one slice with that inline and -1 for the crossline.
    HuxSlice slice(it.key(), -1);
    for (const HuxPointList& pts : it.value()) {
      HuxHorizon h(2);
      for (const HuxPoint& p : pts)
        h.append(p);
      // Each point list stays a horizon of its own, which matters because the facies attribute
      // counts horizons.
      slice.horizons() << h;
    }
    db.addSlice(table, slice);
  }
}

TEST_F(AttributeJob, FaciesCountsHorizonsInTheWindowAndTheFirstPointDecides)
{
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "plain");
    TearDown();
    SetUp();
    cube = makeCube(QStringLiteral("cube"), attributeVolume(17, mirrored), false);
    // (20, 100) at 100 ms and, later in the list, (22, 100) at 200 ms on the same node.
    const HuxPointList pts = {HuxPoint(20, 100, 100.0), HuxPoint(20, 106, 100.0), HuxPoint(24, 106, 60.0),
                                 HuxPoint(22, 100, 200.0)};
    // The parameter names the tracking table stored next; the job falls back on it when its
    // settings give a source but no dataset.
    storeSurfaces(cube, Table, {surface("F", pts)}, "INLINE_TRACKING_DATASET=INL;");
    storeTracking(cube, "INL",
                  {{20, {{HuxPoint(20, 100, 95.0), HuxPoint(20, 106, 131.0)},  // 95 is above 100 + 0
                         {HuxPoint(20, 100, 110.0), HuxPoint(20, 106, 100.0)},
                         {HuxPoint(20, 100, 130.0)}}},
                   {22, {{HuxPoint(22, 100, 210.0)}}},
                   {24, {{HuxPoint(24, 106, 61.0)}, {HuxPoint(24, 106, 89.0)}, {HuxPoint(24, 106, 90.0)}}}});
    HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::Facies, "FACIES");
    s.windowTop = 0;
    s.windowBottom = 30;
    s.trackingSource = "From Inline"; // empty dataset: the surface dataset's own
    runJob(s);
    // The window is closed at both ends. At (20, 100) it is 100 to 130: 110 and 130 count, 95 does
    // not. At (20, 106), 100 counts and 131 does not. At (24, 106) it is 60 to 90 and holds 61, 89
    // and 90. By itself (22, 100) would count 1, but it shares the node of (20, 100), whose 2
    // stands.
    const QMap<QPair<int, int>, double> counts = {{{20, 100}, 2}, {{20, 106}, 1}, {{24, 106}, 3}, {{22, 100}, 2}};
    // Counts are whole numbers, so no tolerance is given.
    checkGrid("F", pts, "FACIES",
              [&](const HuxPoint& p) { return Expected{true, counts.value({p.iline(), p.crossline()})}; }, 0.0);
    EXPECT_TRUE(recorder.infos.contains("Initialize facies attribute..."));
  }
}

TEST_F(AttributeJob, ErrorsEndTheRunWithALineAndNoAttributesEntry)
{
  makeDataset(attributeVolume(17, false), false);
  HuxAttributeJobSettings gone = settings(HuxSeismicAttributeType::RMS, "RMS");
  gone.seismicReference = "survey : /no such cube";
  runJob(gone);
  EXPECT_EQ(recorder.infos.last(), QStringLiteral("The seismic dataset survey : /no such cube cannot be found."));

  HuxAttributeJobSettings facies = settings(HuxSeismicAttributeType::Facies, "FACIES");
  facies.trackingSource = "From Inline";
  // The dataset was stored without an INLINE_TRACKING_DATASET parameter, so the source has no
  // table to fall back on.
  runJob(facies);
  EXPECT_EQ(recorder.infos.last(), QStringLiteral("The surface dataset SURF names no INLINE_TRACKING_DATASET."));
  // Unlike a run that merely selects no surface, a run ended by an error leaves its name out of
  // the list.
  EXPECT_EQ(attributes(), QStringLiteral("/TIME/AMP/ABSAMP"));
}

TEST_F(AttributeJob, SingleSurfaceRmsReadsPointsOutsideTheTimesAndReportsPerInline)
{
  const SeismicVolumeData volume = attributeVolume(17, true);
  makeDataset(volume, true);
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, "A");
  const HuxSurface record = db.loadSurface(Table, "A");
  // The grid and the record are in memory by now, and the calculation gets them together with the
  // cube rather than this connection.
  db.close();
  HuxAttributeJobSettings s;
  s.windowTop = -10;
  s.windowBottom = 10;
  HuxAttributeCalJob job(nullptr);
  // Called on the test's own thread, without start or wait. The result is a new array in the grid
  // passed in, so it is read from there and not from the database.
  job.calculateRmsForSurface(cube, grid, record, s, "ONE", &recorder);
  QCoreApplication::processEvents();
  // Inlines 20, 22, 24, 28, 32.
  EXPECT_EQ(recorder.progress, (QList<QPair<int, int>>{{2235, 20}, {2235, 40}, {2235, 60}, {2235, 80}, {2235, 100}}));
  vtkDataArray* amp = grid->GetPointData()->GetArray("AMP");
  vtkDataArray* one = grid->GetPointData()->GetArray("ONE");
  ASSERT_TRUE(one);
  int checked = 0;
  for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k) {
    if (!(amp->GetComponent(k, 0) <= Undefined))
      continue;
    const HuxPoint& p = points[0][int(amp->GetComponent(k, 0)) - 1];
    // The last argument turns off the skipping of points outside the trace. The points at 4 and
    // 250 ms still have windows that reach samples, so each node that has a point must have a
    // value.
    const Expected e = plainRms(volume, p, -10, 10, false);
    ASSERT_TRUE(e.defined) << p.iline() << "/" << p.crossline();
    EXPECT_NEAR(one->GetComponent(k, 0), e.value, 1e-5 * e.value);
    ++checked;
  }
  // The lattice has 20 nodes and one hole; the twentieth point lies off the lattice and shares a
  // node.
  EXPECT_EQ(checked, 19);
}

TEST_F(AttributeJob, SingleSurfaceFaciesReadsTheDefaultTracking)
{
  cube = makeCube(QStringLiteral("cube"), attributeVolume(17, false), false);
  const HuxPointList pts = {HuxPoint(20, 100, 100.0), HuxPoint(24, 106, 60.0)};
  storeSurfaces(cube, Table, {surface("F", pts)});
  // For the window 0 to 30, the point at 100 ms finds 101 and 102, a count of 2, and the point at
  // 60 ms finds 70, a count of 1.
  storeTracking(cube, "MINE", {{20, {{HuxPoint(20, 100, 101.0)}, {HuxPoint(20, 100, 102.0)}}},
                               {24, {{HuxPoint(24, 106, 70.0)}}}});
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, "F");
  const HuxSurface record = db.loadSurface(Table, "F");
  db.close();
  HuxAttributeJobSettings s;
  s.windowTop = 0;
  s.windowBottom = 30;
  HuxAttributeCalJob job(nullptr);
  // The tracking table is passed by name, so the stored surface dataset needs no tracking
  // parameter here.
  job.calculateFaciesForSurface(cube, "MINE", grid, record, s, "F1", &recorder);
  QCoreApplication::processEvents();
  vtkDataArray* f = grid->GetPointData()->GetArray("F1");
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(f->GetComponent(0, 0), 2.0f);
  EXPECT_FLOAT_EQ(f->GetComponent(1 + 2 * 1, 0), 1.0f); // node (1, 1) of a 2 x 2 grid
  // Inlines 20..24 by 1: 20, 40, 60, 80, 100.
  ASSERT_EQ(recorder.progress.size(), 5);
  EXPECT_EQ(recorder.progress.last(), qMakePair(2235, 100));
}

} // namespace

namespace {

// The case's cube: 30 samples from 8 ms by 4 ms of fixed pseudo-random values.
SeismicVolumeData surveyVolume(const SurveyCase& c, unsigned seed)
{
  // The seed fixes the sequence, so a cube can be made again with the same samples; cubes with
  // different seeds do not agree by chance.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> amplitude(-1000.0f, 1000.0f);
  // Calls the overload that takes a sample function, not itself. The function ignores its indices,
  // so a value depends on the order in which samples are asked for. The trace runs from 8 to 124
  // ms.
  return surveyVolume(c, 30, 8.0, 4.0, [&](int, int, int) { return amplitude(random); });
}

// The surface lattice with a hole at its second inline and crossline; on a
// coarse lattice a point off it on the hole's inline, one cube step past the
// hole's crossline, whose node is the hole's.
HuxPointList surveyPoints(const SurveyCase& c)
{
  HuxPointList points;
  // The hole is one surface step in from the first line in both directions, so it has neighbours
  // before it.
  const int holeIl = c.firstIl + c.deltaIl(), holeXl = c.firstXl + c.deltaXl();
  for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
    for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl())
      if (!(il == holeIl && xl == holeXl))
        points << HuxPoint(il, xl, 30.0 + 2.0 * ((il - c.firstIl) / c.ilStep) + 1.5 * ((xl - c.firstXl) / c.xlStep));
  // With a factor of 1 the next cube crossline is a lattice line with a point of its own, so the
  // extra point is added on coarser lattices only.
  if (c.deltaFactor > 1)
    points << HuxPoint(holeIl, holeXl + c.xlStep, 61.0);
  return points;
}

} // namespace

TEST_F(AttributeJob, EveryValueLandsOnItsPointsNodeOnEverySurveyGeometry)
{
  int n = 0;
  for (const SurveyCase& c : surveyCases()) {
    SCOPED_TRACE(c.label());
    // A new project for each case, since cube and table names repeat.
    freshProject(++n);
    const SeismicVolumeData volume = surveyVolume(c, 41);
    cube = makeCube(QStringLiteral("cube"), volume, false);
    const HuxPointList pts = surveyPoints(c);
    ASSERT_NO_FATAL_FAILURE(storeSurveySurface(c, pts));
    HuxAttributeJobSettings s = settings(HuxSeismicAttributeType::RMS, "RMS");
    // Two sample steps to either side at 4 ms, short enough that a value taken from the wrong
    // trace or time shows up.
    s.windowTop = -8;
    s.windowBottom = 8;
    runJob(s);
    auto expect = [&](const HuxPoint& p) { return plainRms(volume, p, -8, 8); };
    const std::vector<double> defined = checkGrid("A", pts, "RMS", expect, 1e-5);
    // Every point has a node of its own (the one off the lattice the hole's).
    EXPECT_EQ(int(defined.size()), pts.size());
  }
}

TEST_F(AttributeJob, ExternalCubeOfAnotherNumberingIsReadAtEachNodesWorldPosition)
{
  // The external cube covers the cube's traces with its own numbering:
  // crosslines running the other way (the other handedness), other first
  // lines, and (cut) four inlines fewer. Each point reads the external trace
  // at its world position; points past the external cube's end keep no value,
  // and the running page says how many.
  int n = 0;
  for (SurveyCase c : surveyCases()) {
    // Keeps the cases with a shifted origin, a surface step of two cube steps and a crossline step
    // of 3, to limit the number of runs to one kind of lattice.
    if (c.x0 == 0.0 || c.deltaFactor != 2 || c.xlStep != 3)
      continue;
    for (bool cut : {false, true}) {
      SCOPED_TRACE(c.label() + (cut ? " cut" : ""));
      freshProject(++n);
      const SeismicVolumeData volume = surveyVolume(c, 41);
      cube = makeCube(QStringLiteral("cube"), volume, false);
      SurveyCase e = c;
      // Flipping the handedness and moving the origin to the first inline's last crossline makes
      // the external crosslines run back over the same ground, so both cubes cover the same
      // positions.
      e.mirrored = !c.mirrored;
      e.firstIl = 7;
      e.firstXl = 500;
      e.x0 = c.worldX(c.firstIl, c.lastXl());
      e.y0 = c.worldY(c.firstIl, c.lastXl());
      if (cut)
        e.nIl = c.nIl - 4;
      const SeismicVolumeData other = surveyVolume(e, 43);
      const DBaseRef<DBaseObject> external = makeCube(QStringLiteral("external"), other, true);
      const HuxPointList pts = surveyPoints(c);
      ASSERT_NO_FATAL_FAILURE(storeSurveySurface(c, pts));
      // The external trace of a point: the same count of steps from the
      // external cube's first inline, and from its first crossline back
      // from the cube's last.
      int beyond = 0;
      // Counts the points whose inline lies past the external cube's last one. Steps are counted
      // from 0, so a step equal to nIl is already outside.
      for (const HuxPoint& p : pts)
        beyond += (p.iline() - c.firstIl) / c.ilStep >= e.nIl;
      // Translates a point into the external numbering. The inline keeps its step count; the
      // crossline counts back from the last, so with a step of 3 a point 6 before the last
      // crossline reads external crossline 500 + 2 * 3 = 506.
      auto there = [&](const HuxPoint& p, bool& inside) {
        const int steps = (p.iline() - c.firstIl) / c.ilStep;
        inside = steps < e.nIl;
        HuxPoint at = p;
        at.setIline(e.firstIl + steps * e.ilStep);
        at.setCrossline(e.firstXl + (c.lastXl() - p.crossline()) / c.xlStep * e.xlStep);
        return at;
      };
      for (const HuxSeismicAttributeType type : {HuxSeismicAttributeType::ExternalCube, HuxSeismicAttributeType::RMS}) {
        const bool rms = type == HuxSeismicAttributeType::RMS;
        const QString name = rms ? QStringLiteral("EXT RMS") : QStringLiteral("EXT");
        // The same message is expected from both attribute types, so the recorder is emptied to
        // check each run by itself.
        recorder.infos.clear();
        HuxAttributeJobSettings s = settings(type, name);
        s.windowTop = -8;
        s.windowBottom = 8;
        s.externalCube = reference(external);
        runJob(s);
        auto expect = [&](const HuxPoint& p) {
          bool inside = false;
          const HuxPoint at = there(p, inside);
          // Returns before the volume is read, because the translated inline does not exist in the
          // shortened cube.
          if (!inside)
            return Expected{};
          return rms ? plainRms(other, at, -8, 8) : plainAmplitude(other, at);
        };
        checkGrid("A", pts, name, expect, 1e-5);
        const QString said = QStringLiteral("%1 points of surface A have no trace of the external cube within half "
                                            "a trace spacing: their nodes keep no value.")
                                 .arg(beyond);
        // Checks both directions: the cut cube must report the exact count, and the full cube must
        // not print the line with a count of 0.
        EXPECT_EQ(recorder.infos.contains(said), cut) << qPrintable(recorder.infos.join('\n'));
      }
    }
  }
}
