// The surface attributes command on a stepped, rotated bricked cube, checked
// node by node against plain reads of the same traces.

#include "CommandBinding.h"
#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"
#include "SurveyGeometry.h"

#include "CommandException.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "HuxDatasetParameters.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <limits>

using namespace Kalvor;

namespace {

// One dataset name shared by both fixtures and their commands, so what the fixtures store is what
// the commands read.
const QString Dataset = QStringLiteral("surfaces");
// Inlines run 10, 12 .. 22 and crosslines 200, 203 .. 224. The unequal steps and counts make a
// swapped axis or a line number taken for an index show up in the results.
constexpr int Il0 = 10, IlStep = 2, Xl0 = 200, XlStep = 3, NIl = 7, NXl = 9, NS = 60;
constexpr double TStart = 200.0, TStep = 4.0;
// The time of the last sample, not one step past it: 200 + 59 * 4 = 436 ms.
constexpr double TEnd = TStart + (NS - 1) * TStep;
// The value expected at a node that gets no attribute. It is compared for equality, so it has to
// stay the exact float that the command writes.
constexpr float Fill = 1e38f;

SeismicVolumeData steppedVolume()
{
  // The amplitude changes with inline, crossline and sample, so a value read from a neighbouring
  // trace or sample differs from the expected one by far more than the 1e-3 tolerance.
  return rotatedVolume({NIl, NXl, NS, Il0, IlStep, Xl0, XlStep, 33.0, TStart, TStep},
                       [](int i, int c, int s) { return 50.0 * std::sin(0.3 * s + 0.5 * i) + 3.0 * c - 0.7 * s; });
}

// Line numbers as the survey counts them, not indexes into the grid.
struct Node {
  int il, xl;
  float time;
};

// A surface on every step-th line of the cube with the time each point gets;
// (il, xl) pairs in skip are left out.
HuxSurface surface(const char* name, int step, const std::function<double(int, int)>& time,
                   const std::vector<std::pair<int, int>>& skip = {})
{
  HuxSurface s;
  s.setName(name);
  // The surface's own deltas also drive the loops below. With step 2 the inlines are 10, 14, 18,
  // 22 and the crosslines 200, 206 .. 224, which makes 20 points instead of 63.
  s.deltaInline = IlStep * step;
  s.deltaCrossline = XlStep * step;
  for (int il = Il0; il <= Il0 + (NIl - 1) * IlStep; il += s.deltaInline)
    for (int xl = Xl0; xl <= Xl0 + (NXl - 1) * XlStep; xl += s.deltaCrossline)
      if (std::find(skip.begin(), skip.end(), std::make_pair(il, xl)) == skip.end())
        s.appendPoint(HuxPoint(il, xl, time(il, xl)));
  return s;
}

// Gives each test a new cube with four stored surfaces. The order in which SetUp stores them fixes
// their row ids 1 to 4, which grid() and the tests use as plain numbers, so a new surface belongs
// at the end.
class SurfaceAttributes : public ProjectFixture {
protected:
  void SetUp() override
  {
    // Has to come first: the cube is created below the root of the project that the base class
    // prepares.
    ProjectFixture::SetUp();
    volume = steppedVolume();
    cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);
    HuxScopedDatabase db(cube);
    db.open(false);
    // The table comes before its parameters and rows. The two deltas in the parameter text repeat
    // IlStep and XlStep and must change with them.
    db.createSurfaceTable(Dataset);
    db.setParameters(Dataset, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=3;"));
    // Between samples, with a hole.
    store(db, surface("between", 1, [](int il, int xl) { return 230.0 + 2.1 * (il - Il0) + 0.7 * (xl - Xl0); },
                      {{Il0 + 2 * IlStep, Xl0 + 3 * XlStep}}));
    // A grid twice as coarse as the cube.
    store(db, surface("coarse", 2, [](int il, int xl) { return 300.0 + 1.3 * (il - Il0) - 0.4 * (xl - Xl0); }));
    // Near and past the end of the traces, and above their start.
    store(db, surface("edges", 1, [](int il, int xl) {
            // Neighbouring nodes take turns through four cases: 435 ms lies between the last two
            // samples, 445 ms is past the trace, 170 ms is before it, and 200.002 ms is so close
            // to the first sample that it counts as being on it.
            const int k = ((il - Il0) / IlStep + (xl - Xl0) / XlStep) % 4;
            return k == 0 ? TEnd - 1.0 : k == 1 ? TEnd + 9.0 : k == 2 ? TStart - 30.0 : TStart + 0.002;
          }));
    // A second row of the first surface's name, at other times.
    store(db, surface("between", 1, [](int il, int xl) { return 280.0 - 1.7 * (il - Il0) + 0.9 * (xl - Xl0); }));
  }

  void store(HuxScopedDatabase& db, HuxSurface s) { db.saveSurface(Dataset, s, nullptr, false, -1); }

  // A new command for each call, so no setting carries over from an earlier run. The default
  // window of 10 above and 30 below is repeated as literals where the tests call plainRms().
  void run(int type, const QString& name, float above = 10.0f, float below = 30.0f, const QString& function = {})
  {
    CommandSeismicSurfaceAttributes command;
    command.setAttributeType(type);
    command.setAttributeName(name);
    command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
    command.setSurfaceDataset(Dataset);
    command.setTimeAbove(above);
    command.setTimeBelow(below);
    command.setUserFunction(function);
    command.execute(cube);
  }

  // The attribute at every node of a surface's stored grid, with the node's line numbers and time.
  struct Grid {
    // Parallel to values: entry k of both belongs to the same node, stored row by row with the
    // inline changing fastest.
    std::vector<Node> nodes;
    std::vector<float> values;
  };
  // Rows: 1 "between", 2 "coarse", 3 "edges", 4 "between" again.
  Grid grid(int row, const QString& attribute)
  {
    // Opens the database anew, so the test sees what the command stored and not an object still
    // held in memory.
    HuxScopedDatabase db(cube);
    db.open(false);
    // Loaded by id because rows 1 and 4 share the name "between", and a name could not tell them
    // apart.
    const vtkSmartPointer<vtkStructuredPoints> g = db.loadSurfaceVtkDataById(Dataset, row);
    Grid out;
    int dims[3];
    g->GetDimensions(dims);
    vtkDataArray* values = g->GetPointData()->GetArray(attribute.toUtf8().constData());
    vtkDataArray* times = g->GetPointData()->GetArray("TIME");
    // A fatal assertion cannot be used in a function that returns a value. A missing array is
    // therefore recorded here and an empty grid returned, which the tests that need nodes catch
    // with their own check.
    EXPECT_TRUE(values) << qPrintable(attribute);
    if (!values)
      return out;
    // Row 2 is the coarse surface, whose nodes lie two cube lines apart on both axes.
    const int dIl = row == 2 ? 2 * IlStep : IlStep;
    const int dXl = row == 2 ? 2 * XlStep : XlStep;
    for (int r = 0; r < dims[1]; ++r)
      for (int c = 0; c < dims[0]; ++c) {
        // Inlines lie along the first dimension and crosslines along the second. In row 1, with 7
        // columns, id 15 is r = 2, c = 1, which is inline 12, crossline 206.
        const vtkIdType id = static_cast<vtkIdType>(r) * dims[0] + c;
        out.nodes.push_back({Il0 + c * dIl, Xl0 + r * dXl, static_cast<float>(times->GetTuple1(id))});
        out.values.push_back(static_cast<float>(values->GetTuple1(id)));
      }
    return out;
  }

  const float* trace(int il, int xl) const { return volume.trace(il, xl); }

  BoundCommands bound;
  SeismicVolumeData volume;
  DBaseRef<DBaseSeismicBrickCube> cube;
};

// A node without a surface point is recognised by its time alone, which is either not finite or
// far beyond any real time. The comparison with Fill depends on this test.
bool definedTime(float t) { return std::isfinite(t) && t < 1e13f; }

// Plain reads of one trace at a surface time; false where the trace has no sample for it.
bool plainAmplitude(const float* s, float t, float& m)
{
  // The time as a fractional sample index: 230 ms gives 7.5, halfway between samples 7 and 8.
  const double u = (t - TStart) / TStep;
  // The lower bound forgives rounding just before the first sample. The upper one is NS, not NS -
  // 1, so a time less than one step past the end still has a value: 438 ms gives 59.5 and takes
  // sample 59.
  if (u <= -0.001 || u >= NS)
    return false;
  const int k = static_cast<int>(u);
  const double f = u - k;
  // A time within a thousandth of a step after a sample takes that sample as it is. The test on k
  // + 1 also keeps the interpolation from reading past the last sample. On a false return m is
  // left untouched.
  m = f < 0.001 || k + 1 >= NS ? s[k] : static_cast<float>((1 - f) * s[k] + f * s[k + 1]);
  return true;
}

bool plainRms(const float* s, float t, float above, float below, float& m)
{
  // The window's ends in the surface time's single precision, as the command takes them.
  const double b = std::max(TStart, double(t - above)), e = std::min(TEnd, double(t + below));
  // The window's length sets the number of samples, and max(b, e) keeps that at one or more when
  // the window closes before it opens. For 230 ms with 10 above and 30 below, b = 220 and e = 260
  // give n = 11 and j0 = 6, so samples 6 to 16 count.
  const int n = static_cast<int>((std::max(b, e) - b) / TStep) + 1;
  const int j0 = static_cast<int>((b - TStart) / TStep) + 1;
  double sum = 0.0;
  int count = 0;
  // The run of n samples can pass the end of the trace. At 430 ms it covers 56 to 60, and sample
  // 60 is dropped from both the sum and the count, so the mean is over four.
  for (int j = j0; j < j0 + n; ++j)
    if (j >= 0 && j < NS) {
      sum += double(s[j]) * s[j];
      ++count;
    }
  // Reached when the window starts at or beyond the last sample, since counting begins one sample
  // after the start.
  if (count == 0)
    return false;
  m = static_cast<float>(std::sqrt(sum / count));
  return true;
}

} // namespace

// Runs the five attribute types over the whole dataset first and compares afterwards, which also
// shows that a later run leaves the arrays of the earlier ones in place.
TEST_F(SurfaceAttributes, EveryTypeAgainstPlainReads)
{
  run(0, QStringLiteral("AMPL"));
  run(1, QStringLiteral("RMS"));
  run(2, QStringLiteral("FACIES"));
  run(3, QStringLiteral("ANOMALY"));
  // The formula mixes the amplitude with both line numbers, so exchanged inline and crossline
  // values cannot cancel out. It is given a window of zero, and the expected value below does not
  // depend on one.
  run(4, QStringLiteral("USER"), 0, 0, QStringLiteral("AMP*2+INL-CRL/3"));

  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    const Grid amp = grid(row, QStringLiteral("AMPL"));
    const Grid rms = grid(row, QStringLiteral("RMS"));
    const Grid facies = grid(row, QStringLiteral("FACIES"));
    const Grid anomaly = grid(row, QStringLiteral("ANOMALY"));
    const Grid user = grid(row, QStringLiteral("USER"));
    // Stops here if the array was missing, because the loop would otherwise pass without comparing
    // anything.
    ASSERT_FALSE(amp.nodes.empty());
    int defined = 0;
    for (std::size_t k = 0; k < amp.nodes.size(); ++k) {
      // The nodes come from the amplitude grid and serve all five: grids of one row have the same
      // layout, so index k means the same node in each.
      const Node& n = amp.nodes[k];
      SCOPED_TRACE(testing::Message() << n.il << "/" << n.xl << " t " << n.time);
      if (!definedTime(n.time)) {
        // The hole: no attribute.
        EXPECT_EQ(amp.values[k], Fill);
        EXPECT_EQ(facies.values[k], Fill);
        EXPECT_EQ(user.values[k], Fill);
        continue;
      }
      ++defined;
      // The second row of a name keeps its own grid.
      if (row == 4) {
        EXPECT_NEAR(n.time, 280.0 - 1.7 * (n.il - Il0) + 0.9 * (n.xl - Xl0), 1e-3);
      }
      const float* s = trace(n.il, n.xl);
      float m = 0.0f;
      // Types 2 and 3 write a constant wherever the node has a time, even where the trace has no
      // sample for it, such as the 445 ms and 170 ms nodes of row 3.
      EXPECT_EQ(facies.values[k], -2.0f);
      EXPECT_EQ(anomaly.values[k], -3.0f);
      if (plainAmplitude(s, n.time, m)) {
        EXPECT_NEAR(amp.values[k], m, 1e-3);
      } else {
        EXPECT_EQ(amp.values[k], Fill);
      }
      if (plainRms(s, n.time, 10.0f, 30.0f, m)) {
        EXPECT_NEAR(rms.values[k], m, 1e-3);
      } else {
        EXPECT_EQ(rms.values[k], Fill);
      }
      // The user function works on the sample after the time, without interpolation: 230 ms gives
      // 7 + 1 = 8. At 170 ms the index is -6 and at 445 ms it is 62, and both nodes stay at Fill.
      const int j = static_cast<int>((n.time - TStart) / TStep) + 1;
      if (j >= 0 && j < NS) {
        EXPECT_NEAR(user.values[k], 2.0 * s[j] + n.il - n.xl / 3.0, 1e-3);
      } else {
        EXPECT_EQ(user.values[k], Fill);
      }
    }
    // Keeps a row from passing on undefined nodes alone.
    EXPECT_GT(defined, 3);
  }

  HuxScopedDatabase db(cube);
  db.open(false);
  // New names are appended in the order of the runs, behind the three that storing the surfaces
  // had already listed.
  EXPECT_EQ(getInfoValue(db.parameters(Dataset), QStringLiteral("ATTRIBUTES")),
            QStringLiteral("/TIME/AMP/ABSAMP/AMPL/RMS/FACIES/ANOMALY/USER"));
  // The range columns of an attribute cover its defined nodes.
  EXPECT_EQ(db.select(Dataset, {"MIN_FACIES", "MAX_FACIES", "AVG_FACIES"}, "id=4"),
            (QStringList{"-2.0", "-2.0", "-2.0"}));
}

// The two types write different constants, -2 and -3, so the values tell which run is stored. The
// attribute list must name CODE once, not twice.
TEST_F(SurfaceAttributes, ASecondRunReplacesTheAttribute)
{
  run(2, QStringLiteral("CODE"));
  run(3, QStringLiteral("CODE"));
  const Grid code = grid(1, QStringLiteral("CODE"));
  for (std::size_t k = 0; k < code.nodes.size(); ++k) {
    if (definedTime(code.nodes[k].time)) {
      EXPECT_EQ(code.values[k], -3.0f);
    }
  }
  HuxScopedDatabase db(cube);
  db.open(false);
  EXPECT_EQ(getInfoValue(db.parameters(Dataset), QStringLiteral("ATTRIBUTES")), QStringLiteral("/TIME/AMP/ABSAMP/CODE"));
}

// Two cases that end without an exception: with no seismic object set nothing is written, and with
// no surface to work on the name is still added to the list.
TEST_F(SurfaceAttributes, NothingWithoutASeismicObjectAndAnEmptyDatasetStillListsTheName)
{
  CommandSeismicSurfaceAttributes command;
  command.setAttributeType(2);
  command.setAttributeName(QStringLiteral("X1"));
  command.setSurfaceDataset(Dataset);
  command.execute(cube);
  {
    // The inner block ends this handle's life before the command runs again on the same cube.
    HuxScopedDatabase db(cube);
    db.open(false);
    EXPECT_FALSE(db.parameters(Dataset).contains(QStringLiteral("X1")));
    db.createSurfaceTable(QStringLiteral("empty"));
    db.setParameters(QStringLiteral("empty"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  }
  // The same command object goes on, so type 2 and the name X1 still hold from above.
  command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
  command.setSurfaceDataset(QStringLiteral("empty"));
  command.execute(cube);
  HuxScopedDatabase db(cube);
  db.open(false);
  // The list holds X1 alone: no surface was ever saved here, so TIME and the others were never
  // added.
  EXPECT_EQ(getInfoValue(db.parameters(QStringLiteral("empty")), QStringLiteral("ATTRIBUTES")), QStringLiteral("/X1"));
}

// One command meets two failures in turn: a formula that cannot be parsed, then a seismic object
// that does not exist.
TEST_F(SurfaceAttributes, Failures)
{
  CommandSeismicSurfaceAttributes command;
  command.setAttributeType(4);
  command.setAttributeName(QStringLiteral("U"));
  command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
  command.setSurfaceDataset(Dataset);
  command.setUserFunction(QStringLiteral("AMP*("));
  EXPECT_THROW(command.execute(cube), CommandException);
  // The formula is made valid first, so that the unknown object is the one remaining reason for
  // the second exception.
  command.setUserFunction(QStringLiteral("AMP"));
  command.setSurfaceSeismic(QStringLiteral("survey : /nothing"));
  EXPECT_THROW(command.execute(cube), CommandException);
  // The attribute reached no grid.
  HuxScopedDatabase db(cube);
  db.open(false);
  EXPECT_FALSE(db.loadSurfaceVtkDataById(Dataset, 1)->GetPointData()->GetArray("U"));
}

// A script can hand the command any name: one the dataset cannot hold is
// refused with the page's message before any grid is read or written.
TEST_F(SurfaceAttributes, NamesTheDatasetCannotHoldAreRefusedBeforeAnythingIsWritten)
{
  // Puts RMS into the dataset, which the name "rms" in the list below then collides with.
  run(1, QStringLiteral("RMS"));
  // Everything a refused run could have changed: the table's columns, the dataset's parameters and
  // the number of arrays in each of the four grids.
  auto snapshot = [this] {
    HuxScopedDatabase db(cube);
    db.open(false);
    QStringList state = db.tableColumns(Dataset);
    state << db.parameters(Dataset);
    for (int row = 1; row <= 4; ++row)
      state << QString::number(db.loadSurfaceVtkDataById(Dataset, row)->GetPointData()->GetNumberOfArrays());
    return state;
  };
  const QStringList before = snapshot();
  // The first three names break the rule on characters. The last two are well formed but would
  // need a column that exists already: "rms" meets the attribute stored above, and "inline" a
  // column of the table itself.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"a/b", "The attribute name a/b holds a space at either end or one of / ; = :."},
      {"x;y", "The attribute name x;y holds a space at either end or one of / ; = :."},
      {" RMS2", "The attribute name  RMS2 holds a space at either end or one of / ; = :."},
      {"rms", "The name rms would share the column MIN_RMS of the surface dataset surfaces (column names ignore "
              "case): please choose another name."},
      {"inline", "The name inline would share the column MIN_INLINE of the surface dataset surfaces (column names "
                 "ignore case): please choose another name."},
  };
  for (const auto& c : cases) {
    try {
      run(1, QString::fromUtf8(c.name));
      // Not fatal, so the comparison of the snapshots and the remaining names still run.
      ADD_FAILURE() << c.name << " was taken";
    } catch (const CommandException& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

namespace {

// Builds cube, surface and attribute for one survey geometry inside a helper rather than in SetUp,
// because a test may go through many geometries.
class SurveyAttributes : public ProjectFixture {
protected:
  // The amplitude command on a bricked cube of the case, over one surface
  // on the case's lattice (a hole at its second node of each axis); each
  // node's line numbers, time and attribute.
  std::vector<std::tuple<int, int, float, float>> amplitudes(const SurveyCase& c, int* holes)
  {
    // Linear in the sample index, so interpolating between two samples is exact and plainSample()
    // can give the value for any time without reading a trace.
    auto sample = [](int il, int xl, int s) { return float(0.5 * il - 0.25 * xl + 10.0 * s); };
    const SeismicVolumeData volume = surveyVolume(c, 4, 100.0, 4.0, sample);
    cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), volume);
    HuxSurface s;
    s.setName("top");
    s.deltaInline = c.deltaIl();
    s.deltaCrossline = c.deltaXl();
    // Follows the loop to the last crossline it really visits, from which the rows of a mirrored
    // grid are counted down.
    int lastXl = c.firstXl;
    *holes = 0;
    for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
      for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl()) {
        lastXl = xl;
        // Leaves out one node away from the grid's first row and column, and counts it so that the
        // tests can tell the intended hole from a node that was missed.
        if (il == c.firstIl + c.deltaIl() && xl == c.firstXl + c.deltaXl()) {
          ++*holes;
          continue;
        }
        // Times of 104, 105 or 106 ms lie at sample positions 1, 1.25 and 1.5, well inside the
        // four samples from 100 to 112 ms.
        s.appendPoint(HuxPoint(il, xl, 104.0 + ((il + xl) % 3)));
      }
    {
      HuxScopedDatabase db(cube);
      db.open(false);
      db.createSurfaceTable(Dataset);
      db.setParameters(Dataset, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=%1;DELTA_CROSSLINE=%2;")
                                    .arg(c.deltaIl())
                                    .arg(c.deltaXl()));
      db.saveSurface(Dataset, s, nullptr, false, -1);
    }
    CommandSeismicSurfaceAttributes command;
    command.setAttributeType(0);
    command.setAttributeName(QStringLiteral("AMPL"));
    command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
    command.setSurfaceDataset(Dataset);
    command.execute(cube);

    HuxScopedDatabase db(cube);
    db.open(false);
    const vtkSmartPointer<vtkStructuredPoints> g = db.loadSurfaceVtkDataById(Dataset, 1);
    std::vector<std::tuple<int, int, float, float>> out;
    // Recorded without ending the test, as the function returns a value. The check that follows
    // then avoids reading a missing array.
    EXPECT_TRUE(g && g->GetPointData()->GetArray("AMPL"));
    if (!g || !g->GetPointData()->GetArray("AMPL"))
      return out;
    int dims[3];
    g->GetDimensions(dims);
    // Rows from the last crossline on a mirrored survey.
    for (int r = 0; r < dims[1]; ++r)
      for (int col = 0; col < dims[0]; ++col) {
        const vtkIdType id = vtkIdType(r) * dims[0] + col;
        const int il = c.firstIl + col * c.deltaIl();
        // The first row of a mirrored survey is its last crossline. With a last crossline of 224
        // and a step of 3, row 1 is 221.
        const int xl = c.mirrored ? lastXl - r * c.deltaXl() : c.firstXl + r * c.deltaXl();
        out.emplace_back(il, xl, float(g->GetPointData()->GetArray("TIME")->GetTuple1(id)),
                         float(g->GetPointData()->GetArray("AMPL")->GetTuple1(id)));
      }
    return out;
  }

  BoundCommands bound;
  DBaseRef<DBaseSeismicBrickCube> cube;
};

// The amplitude at a time between samples of the sample function above.
float plainSample(int il, int xl, float t)
{
  // Start 100 and step 4 repeat what amplitudes() gives to surveyVolume() and must change with it.
  // At 105 ms u is 1.25 and the sample part of the amplitude 12.5.
  const double u = (t - 100.0) / 4.0;
  return float(0.5 * il - 0.25 * xl + 10.0 * u);
}

} // namespace

TEST_F(SurveyAttributes, EveryNodeOfEverySurveyGeometryGetsItsTracesValue)
{
  int n = 0;
  for (const SurveyCase& c : surveyCases()) {
    // Keeps the geometries with equal steps and, of the unequal ones, the pair 2 and 3.
    if (c.ilStep != c.xlStep && !(c.ilStep == 2 && c.xlStep == 3))
      continue;
    SCOPED_TRACE(c.label());
    // A project of its own for each geometry, since amplitudes() creates a cube of the same name
    // every time.
    freshProject(++n);
    int holes = 0;
    const auto nodes = amplitudes(c, &holes);
    ASSERT_FALSE(nodes.empty());
    int defined = 0;
    for (const auto& [il, xl, time, value] : nodes) {
      if (!definedTime(time)) {
        EXPECT_EQ(value, Fill) << il << "/" << xl;
        continue;
      }
      ++defined;
      // Checks the mapping from grid to line numbers before the amplitude: a wrong row order would
      // pair a node with another node's time.
      EXPECT_EQ(time, float(104.0 + ((il + xl) % 3))) << il << "/" << xl;
      EXPECT_NEAR(value, plainSample(il, xl, time), 1e-3) << il << "/" << xl;
    }
    // Each undefined node must be the hole that was left on purpose, so a node the surface lost
    // fails here.
    EXPECT_EQ(defined + holes, int(nodes.size()));
  }
}

TEST_F(SurveyAttributes, AWideTurnedSurveyGetsTheAttributeOnEveryNode)
{
  // 3 inlines by 3000 crosslines at 60 degrees, at map coordinates.
  SurveyCase c = utmSurvey();
  // Replaces the angle, steps and size of the prepared survey but keeps the rest of it. Steps of 1
  // make each grid node a trace of its own.
  c.angle = 60.0;
  c.mirrored = false;
  c.ilStep = c.xlStep = 1;
  c.nIl = 3;
  c.nXl = 3000;
  int holes = 0;
  const auto nodes = amplitudes(c, &holes);
  ASSERT_EQ(nodes.size(), 9000u);
  int defined = 0;
  for (const auto& [il, xl, time, value] : nodes)
    if (definedTime(time)) {
      ++defined;
      EXPECT_NEAR(value, plainSample(il, xl, time), 1e-3) << il << "/" << xl;
    }
  EXPECT_EQ(defined, 9000 - holes);
}

// Windows typed into a script: any finite size is counted on the trace (a
// window reaching past both ends takes the whole trace, one starting beyond
// its end takes nothing); non-finite ones are refused before anything runs.
TEST_F(SurfaceAttributes, WindowsOfAnySize)
{
  // What the window should take. The sizes of 3e38 are close to the largest float but still
  // finite, so they are accepted: the open window covers the trace, and a negative size above
  // moves the start far past its end.
  enum Expected { Whole, Nothing, OneSample };
  const struct {
    const char* name;
    float above, below;
    Expected expected;
  } windows[] = {
      {"HUGE", 3e38f, 3e38f, Whole},
      {"NEGHUGE", -3e38f, 30.0f, Nothing},
      // The window closes above its start: the one sample after the start.
      {"BELOWNEG", 10.0f, -3e38f, OneSample},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    run(1, QString::fromLatin1(w.name), w.above, w.below);
    const Grid g = grid(1, QString::fromLatin1(w.name));
    ASSERT_FALSE(g.nodes.empty());
    int checked = 0;
    for (std::size_t k = 0; k < g.nodes.size(); ++k) {
      const Node& n = g.nodes[k];
      if (!definedTime(n.time))
        continue;
      const float* s = trace(n.il, n.xl);
      if (w.expected == Nothing) {
        EXPECT_EQ(g.values[k], Fill) << n.il << "/" << n.xl;
        continue;
      }
      double expected = 0.0;
      if (w.expected == Whole) {
        // From the first sample after the start to the last one.
        for (int j = 1; j < NS; ++j)
          expected += double(s[j]) * s[j];
        // Divided by 59, not 60: the window's start is clamped to the first sample, and counting
        // begins one sample after it.
        expected = std::sqrt(expected / (NS - 1));
      } else {
        // At 230 ms with 10 above, the start of 220 ms gives sample 5 + 1 = 6. The end lies before
        // the start, which still leaves one sample.
        const int j = static_cast<int>((std::max(TStart, double(n.time - w.above)) - TStart) / TStep) + 1;
        if (j >= NS) {
          EXPECT_EQ(g.values[k], Fill);
          continue;
        }
        // The root mean square of a single sample is its absolute value.
        expected = std::fabs(s[j]);
      }
      EXPECT_NEAR(g.values[k], expected, 1e-3) << n.il << "/" << n.xl;
      ++checked;
    }
    // At least one node must have been compared when values are expected. The Nothing case leaves
    // the loop before counting, so there the count has to stay zero.
    EXPECT_EQ(checked > 0, w.expected != Nothing);
  }

  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // One bad size in each entry, next to a valid one, so the message must name the right setting.
  // Both signs of infinity are covered.
  const struct {
    float above, below;
    const char* message;
  } refused[] = {
      {inf, 30.0f, "timeAbove is inf: it must be a finite time."},
      {10.0f, -inf, "timeBelow is -inf: it must be a finite time."},
      {nan, 30.0f, "timeAbove is nan: it must be a finite time."},
  };
  for (const auto& r : refused) {
    CommandSeismicSurfaceAttributes command;
    command.setAttributeType(1);
    command.setAttributeName(QStringLiteral("REFUSED"));
    command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
    command.setSurfaceDataset(Dataset);
    command.setTimeAbove(r.above);
    command.setTimeBelow(r.below);
    try {
      command.execute(cube);
      ADD_FAILURE() << r.message;
    } catch (const CommandException& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(r.message));
    }
  }
  HuxScopedDatabase db(cube);
  db.open(false);
  // The name must not even be listed, so the refusal comes before the dataset's parameters are
  // touched.
  EXPECT_FALSE(getInfoValue(db.parameters(Dataset), QStringLiteral("ATTRIBUTES")).contains(QStringLiteral("REFUSED")));
}

// A survey larger than the one above, turned by 60 degrees with line steps 2
// and 3, a surface on sample times, and attribute and surface names beyond
// ASCII: each node's amplitude is its trace's sample, stored under the name
// as given, and the range columns cover them.
class SurfaceAttributesLarge : public ProjectFixture {
protected:
  BoundCommands bound;
};

TEST_F(SurfaceAttributesLarge, TurnedSurveyAndNamesBeyondAscii)
{
  // Inlines run from 1001 to 1045 and crosslines from 2001 to 2091. The 80 samples leave room for
  // the indexes 10 to 59 that sampleOf can return.
  const int nIl = 23, nXl = 31, nS = 80, il0 = 1001, xl0 = 2001;
  const double tStart = 500.0, tStep = 2.0;
  SeismicVolumeData v = rotatedVolume({nIl, nXl, nS, il0, 2, xl0, 3, 60.0, tStart, tStep},
                                      [](int i, int c, int k) { return 100.0 * std::sin(0.2 * k + 0.3 * i) - 2.0 * c; });
  const DBaseRef<DBaseSeismicBrickCube> cube = brickCubeFromVolume(project().root(), QStringLiteral("cube"), v);
  const QString dataset = QStringLiteral("surfaces");
  // The sample of each node: 10 + (i + 2c) mod 50.
  const auto sampleOf = [](int i, int c) { return 10 + (i + 2 * c) % 50; };
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    db.createSurfaceTable(dataset);
    db.setParameters(dataset, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=3;"));
    HuxSurface surface;
    surface.setName("Fläche Süd");
    surface.deltaInline = 2;
    surface.deltaCrossline = 3;
    for (int i = 0; i < nIl; ++i)
      for (int c = 0; c < nXl; ++c)
        surface.appendPoint(HuxPoint(il0 + 2 * i, xl0 + 3 * c, tStart + tStep * sampleOf(i, c)));
    db.saveSurface(dataset, surface, nullptr, false, -1);
  }
  // Both names go into the same dataset, one after the other, so the second run also meets a table
  // that already has columns beyond ASCII.
  for (const QString& name : {QStringLiteral("Ampl_é"), QStringLiteral("振幅")}) {
    SCOPED_TRACE(qPrintable(name));
    CommandSeismicSurfaceAttributes command;
    command.setAttributeType(0);
    command.setAttributeName(name);
    command.setSurfaceSeismic(QStringLiteral("survey : /cube"));
    command.setSurfaceDataset(dataset);
    command.execute(cube);

    HuxScopedDatabase db(cube);
    db.open(false);
    const vtkSmartPointer<vtkStructuredPoints> g = db.loadSurfaceVtkDataById(dataset, 1);
    ASSERT_TRUE(g);
    int dims[3];
    g->GetDimensions(dims);
    ASSERT_EQ(dims[0], nIl);
    ASSERT_EQ(dims[1], nXl);
    // The array is looked up by the UTF-8 bytes of the name, the same form that run by run must
    // match the stored one.
    vtkDataArray* values = g->GetPointData()->GetArray(name.toUtf8().constData());
    ASSERT_TRUE(values);
    double lo = 1e30, hi = -1e30;
    for (int c = 0; c < nXl; ++c)
      for (int i = 0; i < nIl; ++i) {
        // The surface lies exactly on sample times, so the trace's value is expected without
        // interpolation. Node i = 22, c = 30 has sample 10 + 82 mod 50 = 42, at 584 ms.
        const float expected = v.trace(il0 + 2 * i, xl0 + 3 * c)[sampleOf(i, c)];
        ASSERT_NEAR(values->GetTuple1(vtkIdType(c) * nIl + i), expected, 1e-3) << i << "/" << c;
        lo = std::min(lo, double(expected));
        hi = std::max(hi, double(expected));
      }
    EXPECT_TRUE(getInfoValue(db.parameters(dataset), QStringLiteral("ATTRIBUTES")).contains(QLatin1Char('/') + name));
    const QStringList range = db.select(dataset, {"MIN_" + name, "MAX_" + name}, "id=1");
    // Ends the test before the two entries are read if a column was not found.
    ASSERT_EQ(range.size(), 2);
    EXPECT_NEAR(range[0].toDouble(), lo, 1e-3);
    EXPECT_NEAR(range[1].toDouble(), hi, 1e-3);
  }
}

