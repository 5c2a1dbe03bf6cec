// Grid exports read back independently: the host's Irap binary file by a
// reader of the public layout, the text columns of the ASCII writer, and
// the file names that exports make from grid names.
#include "IrapBinaryReader.h"

#include "HostInterp.h"
#include "HuxAsciiGridWriter.h"
#include "HuxExportFileName.h"
#include "HuxSeismicObject.h"
#include "HuxSurface.h"
#include "StaticWrapper.h"
#include "SurveyGeometry.h"
#include "VtkByteArray.h"
#include "UndefinedValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>

using namespace Kalvor;

namespace {

// Checks grid exports from both ends. IrapExport hands a grid to the host through StaticWrapper's
// activeKvObject, runs "sto gri" and reads the binary file back, while AsciiExport calls
// HuxAsciiGridWriter directly and reads the text lines. Expected values come from the formulas
// that fill the test grids, not from the exporters. The later tests build a grid from survey
// points, pass it through its byte form and require the reloaded grid to export like the session
// one. Hole is the infinity that marks an undefined node in the grids built here.
const float Hole = std::numeric_limits<float>::infinity();

// nx by ny nodes; TIME = t(i, j) (active), AMP = -t, holes undefined in both.
vtkSmartPointer<vtkStructuredPoints> grid(int nx, int ny, double dx, double dy, const std::function<bool(int, int)>& hole,
                                          double rotation = 0.0)
{
  // A raster of one layer with its first node at (1000, 5000). The expected positions in the tests
  // below are written against that origin.
  auto g = vtkSmartPointer<vtkStructuredPoints>::New();
  g->SetDimensions(nx, ny, 1);
  g->SetOrigin(1000.0, 5000.0, 0.0);
  g->SetSpacing(dx, dy, 1.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  // The active scalars carry this name, yet the ASCII writer lists them as the column TWT.
  time->SetName("scalars");
  auto amp = vtkSmartPointer<vtkFloatArray>::New();
  amp->SetName("AMP");
  // VTK counts points with x running fastest, so j must be the outer loop for node (i, j) to
  // become point j * nx + i.
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // Node (2, 1) gets 100 + 20 + 1000 + 0.25 = 1120.25. The sums used here are exact in single
      // precision, which lets the tests compare them with EXPECT_EQ.
      const float t = hole(i, j) ? Hole : float(100.0 + 10.0 * i + 1000.0 * j + 0.25);
      time->InsertNextValue(t);
      amp->InsertNextValue(hole(i, j) ? Hole : -t);
    }
  g->GetPointData()->SetScalars(time);
  g->GetPointData()->AddArray(amp);
  // The angle travels as a one-value field array and not in the geometry; origin and spacing stay
  // those of the unrotated raster.
  auto angle = vtkSmartPointer<vtkDoubleArray>::New();
  angle->SetName("ROTATION_ANGLE_DEGREES");
  angle->InsertNextValue(rotation);
  g->GetFieldData()->AddArray(angle);
  return g;
}

QStringList readLines(const QString& path)
{
  QFile file(path);
  // A file that cannot be opened reads as no lines, so the callers' line checks fail instead of
  // the helper.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  QStringList lines;
  QTextStream in(&file);
  while (!in.atEnd())
    lines << in.readLine();
  return lines;
}

// A cube geometry: inline step 2 along x (25 m a step), crossline step 4
// along y (12.5 m a step), rotated by angle degrees about the world origin.
HuxSeismicObject cubeObject(double angle)
{
  // Here one inline number moves 12.5 m and one crossline number 3.125 m, so the steps of 2 and 4
  // give 25 m and 12.5 m.
  HuxSeismicObject cube;
  cube.kind = HuxSeismicObject::SeismicCube;
  HuxCubeGeometry& g = cube.geometry;
  g.inlineRange[0] = 10; g.inlineRange[1] = 40; g.inlineRange[2] = 2;
  g.crosslineRange[0] = 200; g.crosslineRange[1] = 280; g.crosslineRange[2] = 4;
  const double a = angle * M_PI / 180.0;
  const double ix = 12.5 * std::cos(a), iy = 12.5 * std::sin(a);
  const double cx = -3.125 * std::sin(a), cy = 3.125 * std::cos(a);
  // The constant terms take off the shift of inline 10 and crossline 200. That line pair therefore
  // lands on (1000, 5000), the origin set by grid(), whatever the angle.
  g.transX[0] = ix; g.transX[1] = cx; g.transX[2] = 1000.0 - 10 * ix - 200 * cx;
  g.transY[0] = iy; g.transY[1] = cy; g.transY[2] = 5000.0 - 10 * iy - 200 * cy;
  g.angle = angle;
  return cube;
}

} // namespace

// Separators and control characters become underscores, one for one. Dots stay inside a longer
// name but are replaced when the name is only "." or "..", and an empty name becomes "_" so that a
// file name remains.
TEST(ExportFileNames, NamesCannotLeaveTheChosenFolder)
{
  const struct {
    QString name;
    QString file;
  } cases[] = {
      {"surface12", "surface12"},         {"A_m_B_c", "A_m_B_c"},   {"a/b", "a_b"},
      {"../../etc/passwd", ".._.._etc_passwd"}, {"a\\b", "a_b"},  {"..", "__"},
      {".", "_"},                          {"", "_"},               {QString("x\ny\tz"), "x_y_z"},
      {"a..b", "a..b"},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(exportFileName(c.name), c.file) << qPrintable(c.name);
    // The joined path is checked as well as the bare name: its folder must still be the chosen one
    // after cleaning.
    const QFileInfo path(exportFilePath(dir.path(), c.name));
    EXPECT_EQ(QDir::cleanPath(path.absolutePath()), QDir::cleanPath(dir.path())) << qPrintable(c.name);
  }
}

// The interpreter is made once for the suite, while m_dir is new for every test. The active grid
// is static and outlives a test, so a test must set it before it runs the command.
class IrapExport : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_grid_exports"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;
  QTemporaryDir m_dir;
};
std::unique_ptr<HostInterp> IrapExport::s_interp;

// Writes three grids through the host command and compares the header and every node with the
// numbers the grid was built from.
TEST_F(IrapExport, HeaderNodeOrderAndUndefinedValueFollowThePublicLayout)
{
  // Unequal steps, a rotated grid, holes; nx != ny so a swapped order shows.
  const struct {
    int nx, ny;
    double dx, dy, rotation;
  } cases[] = {{5, 3, 25.0, 12.5, 0.0}, {4, 7, 10.0, 30.0, 33.5}, {1, 1, 5.0, 5.0, -90.0}};
  for (const auto& c : cases) {
    // In the 5 by 3 grid this leaves out (1, 0), (4, 1) and (2, 2). The pattern is not symmetric
    // in i and j, so swapped indices would move the holes.
    auto hole = [](int i, int j) { return (i + 2 * j) % 5 == 1; };
    vtkSmartPointer<vtkStructuredPoints> g = grid(c.nx, c.ny, c.dx, c.dy, hole, c.rotation);
    // The command takes no grid argument; it exports whatever is active, so this must come before
    // eval.
    StaticWrapper<vtkDataSet>::activeKvObject = g;
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("A%1").arg(c.nx));
    QString result;
    ASSERT_TRUE(s_interp->eval(QStringLiteral("sto gri {%1}").arg(path), &result)) << qPrintable(result);

    const IrapGrid irap = readIrapBinary(path);
    ASSERT_TRUE(irap.ok) << qPrintable(irap.error);
    EXPECT_EQ(irap.id, -996);
    EXPECT_EQ(irap.nx, c.nx);
    EXPECT_EQ(irap.ny, c.ny);
    EXPECT_FLOAT_EQ(irap.xinc, float(c.dx));
    EXPECT_FLOAT_EQ(irap.yinc, float(c.dy));
    EXPECT_FLOAT_EQ(irap.xmin, 1000.0f);
    EXPECT_FLOAT_EQ(irap.ymin, 5000.0f);
    // The far corner is that of the unrotated raster, even for a rotated case: 5 nodes of 25 give
    // 1000 + 4 * 25 = 1100. The angle is written separately.
    EXPECT_FLOAT_EQ(irap.xmax, float(1000.0 + (c.nx - 1) * c.dx));
    EXPECT_FLOAT_EQ(irap.ymax, float(5000.0 + (c.ny - 1) * c.dy));
    EXPECT_FLOAT_EQ(irap.rotation, float(c.rotation));
    // The origin of the rotation is the first node, so it repeats xmin and ymin.
    EXPECT_FLOAT_EQ(irap.xori, 1000.0f);
    EXPECT_FLOAT_EQ(irap.yori, 5000.0f);
    for (int j = 0; j < c.ny; ++j)
      for (int i = 0; i < c.nx; ++i) {
        // Infinity in the grid must come out as 9999900. In the 5 by 3 grid node (3, 1) is value 1
        // * 5 + 3 = 8 and holds 1130.25.
        const float expected = hole(i, j) ? 9999900.0f : float(100.0 + 10.0 * i + 1000.0 * j + 0.25);
        EXPECT_EQ(irap.values[std::size_t(j * c.nx + i)], expected) << i << "," << j;
      }
  }
}

TEST_F(IrapExport, AHostCommandWithoutGridOrWritableFileFails)
{
  QString result;
  // Cleared explicitly, because a grid from an earlier test would otherwise still be active and
  // the export could succeed.
  StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
  EXPECT_FALSE(s_interp->eval(QStringLiteral("sto gri {%1/x}").arg(m_dir.path()), &result));
  // Now a grid is active, so the failure below can only come from the folder, which the export
  // does not create.
  StaticWrapper<vtkDataSet>::activeKvObject = grid(2, 2, 1, 1, [](int, int) { return false; });
  EXPECT_FALSE(s_interp->eval(QStringLiteral("sto gri {%1/missing/x}").arg(m_dir.path()), &result));
  // Other forms of the command stay the host's tool settings.
  EXPECT_TRUE(s_interp->eval(QStringLiteral("sto tool 1"), &result)) << qPrintable(result);
}

// These tests need no interpreter, since the writer is called directly. Files go into a folder
// made anew for each test.
class AsciiExport : public ::testing::Test {
protected:
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QTemporaryDir m_dir;
};

// The position columns come first, then the shared arrays once, then the array that only the
// second grid has.
TEST_F(AsciiExport, ColumnListIsTheUnionOfTheGridsArraysInOrder)
{
  vtkSmartPointer<vtkStructuredPoints> a = grid(2, 2, 1, 1, [](int, int) { return false; });
  vtkSmartPointer<vtkStructuredPoints> b = grid(2, 2, 1, 1, [](int, int) { return false; });
  auto extra = vtkSmartPointer<vtkFloatArray>::New();
  extra->SetName("RMS");
  // Sizes the array to the four nodes without filling it; only the names matter to columnList.
  extra->SetNumberOfValues(4);
  b->GetPointData()->AddArray(extra);
  auto angle = vtkSmartPointer<vtkFloatArray>::New();
  // An array of this name is not offered as a column, although it sits beside the others in the
  // point data.
  angle->SetName("Rotation Angle");
  angle->SetNumberOfValues(4);
  b->GetPointData()->AddArray(angle);
  EXPECT_EQ(HuxAsciiGridWriter::columnList({a, b}),
            (QStringList{"INLINE", "CROSSLINE", "X", "Y", "TWT", "AMP", "RMS"}));
}

TEST_F(AsciiExport, LinesHoldTheRotatedWorldPositionLineNumbersAndValues)
{
  // Grid nodes on every line of a cube of steps 2 and 4, rotated by 30
  // degrees: node (i, j) lies on inline 10 + 2i, crossline 200 + 4j.
  for (double angle : {0.0, 30.0}) {
    // The grid's own angle stays 0 while the cube's is 0 or 30. The expected positions turn with
    // the cube, so the writer must take the rotation from there.
    const HuxSeismicObject cube = cubeObject(angle);
    auto hole = [](int i, int j) { return i == 1 && j == 2; };
    vtkSmartPointer<vtkStructuredPoints> g = grid(3, 4, 25.0, 12.5, hole);
    HuxAsciiGridWriter writer;
    writer.columns = HuxAsciiGridWriter::columnList({g});
    ASSERT_TRUE(writer.write(g, cube, path("g")));
    const QStringList lines = readLines(path("g"));
    // One header and 12 nodes, less the hole at (1, 2), make 12 lines.
    ASSERT_EQ(lines.size(), 1 + 3 * 4 - 1); // the hole is left out
    // Titles are padded to 15 characters, the same width as the values below them.
    EXPECT_EQ(lines[0], QStringLiteral("INLINE         CROSSLINE      X              Y              TWT            "
                                       "AMP            "));
    int line = 1;
    const double a = angle * M_PI / 180.0;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 3; ++i) {
        if (hole(i, j))
          continue;
        // The line counter advances only for nodes that were written, so it stays in step with the
        // file across the hole.
        const QStringList f = lines[line++].split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(f.size(), 6) << qPrintable(lines[line - 1]);
        const double px = 25.0 * i, py = 12.5 * j;
        // Node (2, 3) must read inline 14 and crossline 212.
        EXPECT_EQ(f[0].toInt(), 10 + 2 * i) << angle;
        EXPECT_EQ(f[1].toInt(), 200 + 4 * j) << angle;
        EXPECT_NEAR(f[2].toDouble(), 1000.0 + std::cos(a) * px - std::sin(a) * py, 1e-5);
        EXPECT_NEAR(f[3].toDouble(), 5000.0 + std::sin(a) * px + std::cos(a) * py, 1e-5);
        // Positions have six decimals, while the values below have six significant digits: 1120.25
        // is written whole.
        EXPECT_EQ(f[2].section('.', 1).size(), 6);
        const float t = float(100.0 + 10.0 * i + 1000.0 * j + 0.25);
        EXPECT_EQ(f[4], QString::number(t, 'g', 6));
        EXPECT_EQ(f[5], QString::number(-t, 'g', 6));
      }
  }
}

// One writer is reused with changed settings, so later blocks inherit what earlier ones set, such
// as the omitted header and the undefined text.
TEST_F(AsciiExport, HeaderUndefinedValuesAndChosenColumns)
{
  auto hole = [](int i, int) { return i == 0; };
  vtkSmartPointer<vtkStructuredPoints> g = grid(2, 1, 25.0, 12.5, hole);
  HuxAsciiGridWriter writer;
  writer.columns = QStringList{"X", "AMP"};
  writer.omitHeader = true;
  writer.exportUndefined = true;
  writer.undefinedText = QStringLiteral("-999.25");
  ASSERT_TRUE(writer.write(g, cubeObject(0.0), path("u")));
  const QStringList lines = readLines(path("u"));
  ASSERT_EQ(lines.size(), 2);
  // With exportUndefined on, the undefined first node keeps its line and position, and only its
  // value is replaced by the text.
  EXPECT_EQ(lines[0], QStringLiteral("1000.000000    -999.25        "));
  EXPECT_EQ(lines[1], QStringLiteral("1025.000000    -110.25        "));

  // A value longer than its field pushes the next one right, whole.
  writer.columns = QStringList{"X", "Y"};
  writer.exportUndefined = false;
  auto far = grid(1, 1, 1, 1, [](int, int) { return false; });
  // The X text, 123456789.500000, has 16 characters and overruns the 15 of its field, so Y follows
  // without a space.
  far->SetOrigin(123456789.5, 2.0, 0.0);
  ASSERT_TRUE(writer.write(far, HuxSeismicObject(), path("w")));
  EXPECT_EQ(readLines(path("w")), QStringList{"123456789.500000" + QStringLiteral("2.000000       ")});

  // A grid lacking a chosen array writes the undefined text in its column;
  // the line columns need a cube.
  writer.columns = QStringList{"INLINE", "Y", "RMS"};
  // INLINE leaves no field at all, since the object is no cube. The row is written although
  // exportUndefined is off, because the node's own time is defined.
  ASSERT_TRUE(writer.write(far, HuxSeismicObject(), path("r")));
  EXPECT_EQ(readLines(path("r")), QStringList{"2.000000       -999.25        "});
}

// Covers the two ways write returns false: a grid without active scalars and a path whose folder
// does not exist.
TEST_F(AsciiExport, NoScalarsOrUnwritableFileWritesNothing)
{
  auto bare = vtkSmartPointer<vtkStructuredPoints>::New();
  bare->SetDimensions(2, 2, 1);
  HuxAsciiGridWriter writer;
  writer.columns = QStringList{"X"};
  EXPECT_FALSE(writer.write(bare, HuxSeismicObject(), path("bare")));
  // QFileInfo reports size 0 for an absent file too, so this holds whether or not an empty file
  // was created.
  EXPECT_EQ(QFileInfo(path("bare")).size(), 0);
  EXPECT_FALSE(writer.write(grid(2, 2, 1, 1, [](int, int) { return false; }), HuxSeismicObject(), path("no/such")));
}

namespace {

// A grid of the survey's surface lattice with a hole, as the session makes
// it from the points, and as a stored row gives it back.
struct SurveyGrids {
  HuxSeismicObject cube;
  // The time put in at each inline and crossline, kept apart from the grids as the expected
  // content.
  std::map<std::pair<int, int>, double> times;
  vtkSmartPointer<vtkStructuredPoints> session, stored;
  // The crossline at the grid's first node; on a mirrored survey that is the last one.
  int firstNodeXl = 0;
};

// Fills the survey's lattice with points, leaves one out, makes the session grid from them and
// reloads it from its bytes.
SurveyGrids surveyGrids(const SurveyCase& c)
{
  SurveyGrids out;
  out.cube.kind = HuxSeismicObject::SeismicCube;
  out.cube.geometry = c.geometry();
  HuxSurface s;
  s.deltaInline = c.deltaIl();
  s.deltaCrossline = c.deltaXl();
  int lastXl = c.firstXl;
  for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
    for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl()) {
      // Remembers the last crossline reached, which can fall short of c.lastXl() when the delta
      // does not divide the range.
      lastXl = xl;
      if (il == c.firstIl + c.deltaIl() && xl == c.firstXl)
        continue;
      const double t = 1000.0 + 3.0 * il + 0.5 * xl;
      s.appendPoint(HuxPoint(il, xl, t, 1.0f));
      out.times[{il, xl}] = t;
    }
  out.firstNodeXl = c.mirrored ? lastXl : c.firstXl;
  out.session = s.toStructuredPoints(out.cube);
  // A failed reload or another data type gives null here, so callers assert stored before using
  // it.
  out.stored = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(vtkDataSetToQByteArray(out.session)));
  return out;
}

std::vector<SurveyCase> mapCoordinateCases()
{
  // Leaves out the surveys whose x0 is 0 and keeps those placed at map coordinates.
  std::vector<SurveyCase> out;
  for (const SurveyCase& c : surveyCases())
    if (c.x0 != 0.0)
      out.push_back(c);
  return out;
}

} // namespace

// Exports the reloaded grid and requires its origin to be the world position of its first node,
// which a mirrored survey has at its last crossline.
TEST_F(IrapExport, StoredGridStartsAtItsFirstNode)
{
  for (const SurveyCase& c : mapCoordinateCases()) {
    SCOPED_TRACE(c.label());
    const SurveyGrids g = surveyGrids(c);
    ASSERT_TRUE(g.stored);
    StaticWrapper<vtkDataSet>::activeKvObject = g.stored;
    // The cases share one file name; each is read back before the next overwrites it.
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("stored"));
    QString result;
    ASSERT_TRUE(s_interp->eval(QStringLiteral("sto gri {%1}").arg(path), &result)) << qPrintable(result);
    const IrapGrid irap = readIrapBinary(path);
    ASSERT_TRUE(irap.ok) << qPrintable(irap.error);
    // The file holds single floats: the nearest float to the node's position.
    EXPECT_EQ(irap.xori, float(c.worldX(c.firstIl, g.firstNodeXl)));
    EXPECT_EQ(irap.yori, float(c.worldY(c.firstIl, g.firstNodeXl)));
    EXPECT_EQ(irap.xmin, irap.xori);
    EXPECT_EQ(irap.ymin, irap.yori);
    // The node spacing is the cube's bin times the delta factor, since the surface may use only
    // every few lines.
    EXPECT_FLOAT_EQ(irap.xinc, float(c.ilBin * c.deltaFactor));
    EXPECT_FLOAT_EQ(irap.yinc, float(c.xlBin * c.deltaFactor));
  }
}

// Compares the two files as text first, then checks one of them against the survey, so that a
// shared error is caught too.
TEST_F(AsciiExport, StoredGridWritesWhatTheSessionGridWrites)
{
  for (const SurveyCase& c : mapCoordinateCases()) {
    SCOPED_TRACE(c.label());
    const SurveyGrids g = surveyGrids(c);
    ASSERT_TRUE(g.stored);
    HuxAsciiGridWriter writer;
    writer.columns = QStringList{"INLINE", "CROSSLINE", "X", "Y", "TIME"};
    ASSERT_TRUE(writer.write(g.session, g.cube, path("session")));
    ASSERT_TRUE(writer.write(g.stored, g.cube, path("stored")));
    const QStringList lines = readLines(path("stored"));
    EXPECT_EQ(lines, readLines(path("session")));
    // One header and one line for each point; the missing point must not appear.
    ASSERT_EQ(lines.size(), int(g.times.size()) + 1);
    std::map<std::pair<int, int>, double> seen;
    for (int k = 1; k < lines.size(); ++k) {
      const QStringList f = lines[k].split(' ', Qt::SkipEmptyParts);
      ASSERT_EQ(f.size(), 5) << qPrintable(lines[k]);
      const int il = f[0].toInt(), xl = f[1].toInt();
      // The text has six decimals, so the tolerance leaves little more than the rounding.
      EXPECT_NEAR(f[2].toDouble(), c.worldX(il, xl), 2e-6) << il << "/" << xl;
      EXPECT_NEAR(f[3].toDouble(), c.worldY(il, xl), 2e-6) << il << "/" << xl;
      // Keyed by line numbers, so the order of lines does not matter. A repeated node would leave
      // the map smaller than times and fail the size check.
      seen[{il, xl}] = f[4].toDouble();
    }
    ASSERT_EQ(seen.size(), g.times.size());
    // Six significant digits turn 1234.567 into 1234.57, hence the tolerance of 0.01.
    for (const auto& [at, t] : g.times)
      EXPECT_NEAR(seen[at], t, 0.01) << at.first << "/" << at.second;
  }
}
