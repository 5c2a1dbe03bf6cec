// Surface tables: stored rows, attribute columns, listings and picking.

#include "DatabaseFixture.h"
#include "SurveyGeometry.h"
#include "DBaseException.h"
#include "HuxSurface.h"
#include "HuxUtf8.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>

using namespace Kalvor;

namespace {

// Several tests write this name literally into SQL text or expected messages, so a new value here
// must be changed there too.
const QString Table = QStringLiteral("surfaces");

// Builds a 5 by 5 patch of 25 points. The dip turns about crossline 12, so time is the exact value
// there; the amplitude is inline minus crossline, from 100 - 14 = 86 to 104 - 10 = 94 with the
// default origin.
HuxSurface flatSurface(const char* name, double time, int il0 = 100, int xl0 = 10, double dip = 0.0)
{
  HuxSurface s;
  s.setName(name);
  for (int il = il0; il <= il0 + 4; ++il)
    for (int xl = xl0; xl <= xl0 + 4; ++xl)
      s.appendPoint(HuxPoint(il, xl, time + dip * (xl - 12), float(il - xl)));
  return s;
}

// Each test gets a database with an empty surface table whose grid steps are 1 by 1. The steps are
// set before any store or load because loading refuses a dataset without valid ones.
class SurfaceTableTest : public DatabaseTest {
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    db.createSurfaceTable(Table);
    db.setParameters(Table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;"));
  }
  // Takes the surface by value, so the save works on a copy. The false makes a repeated name add a
  // row; NamesKeepTheirCharacters passes true to replace the row instead.
  void store(HuxSurface s) { db.saveSurface(Table, s, nullptr, false, -1); }
};

TEST_F(SurfaceTableTest, ColumnsAfterTheFirstSurface)
{
  store(flatSurface("a", 100.0));
  store(flatSurface("b", 200.0));
  EXPECT_EQ(db.tableColumns(Table),
            (QStringList{"id", "SURFACE", "SNAP_MODE", "MIN_INLINE", "MAX_INLINE", "MIN_CROSSLINE", "MAX_CROSSLINE",
                         "SIZE", "BRICK_ID", "VTK_DATA", "RAW_DATA", "MIN_TIME", "MAX_TIME", "AVG_TIME", "MIN_AMP",
                         "MAX_AMP", "AVG_AMP", "MIN_ABSAMP", "MAX_ABSAMP", "AVG_ABSAMP"}));
  EXPECT_EQ(db.select(Table, {"MIN_INLINE", "MAX_CROSSLINE", "SIZE", "BRICK_ID", "MIN_AMP", "AVG_TIME"}, "id=1"),
            (QStringList{"100", "14", "25", "-1", "86.0", "100.0"}));
  EXPECT_TRUE(db.parameters(Table).endsWith(QStringLiteral(";ATTRIBUTES:/TIME/AMP/ABSAMP")));
  // The declared type matters: it contains none of the words by which SQLite recognises a text
  // column, so the column has numeric affinity and the name 007 is kept as the number 7, as the
  // next test expects.
  HuxTablePtr decl = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {Table});
  EXPECT_TRUE(decl->cell(0).contains(QStringLiteral("SURFACE VCAHR(256)")));
  const HuxSurface back = db.loadSurface(Table, QStringLiteral("b"));
  EXPECT_EQ(back.pointCount(), 25);
  EXPECT_EQ(back.deltaInline, 1);
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, QStringLiteral("b"));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->GetNumberOfPoints(), 25);
  // An unknown name is no error: the grid comes back null and the surface without points.
  EXPECT_FALSE(db.loadSurfaceVtkData(Table, QStringLiteral("zzz")));
  EXPECT_EQ(db.loadSurface(Table, QStringLiteral("zzz")).pointCount(), 0);
}

TEST_F(SurfaceTableTest, NumericNamesAndSecondRowsOfOneName)
{
  store(flatSurface("007", 100.0));
  EXPECT_EQ(db.surfaceNames(Table, QString()), QStringList{"7"});
  // The spelling with leading zeros must still find the row whose name is now 7.
  EXPECT_EQ(db.loadSurface(Table, QStringLiteral("007")).pointCount(), 25);
  QString name;
  EXPECT_TRUE(db.surfaceName(Table, 1, name));
  EXPECT_EQ(name, QStringLiteral("7"));
  EXPECT_FALSE(db.surfaceName(Table, 9, name));

  // Dropping one point lets the second row be told apart by its count of 24, while its mean time
  // stays 300 because the surface is flat.
  HuxSurface second = flatSurface("007", 300.0);
  second.removePoint(0);
  store(second);
  store(flatSurface("007", 500.0));
  // Each row keeps its own points and statistics; the name finds the first.
  EXPECT_EQ(db.loadSurfaceById(Table, 1).pointCount(), 25);
  EXPECT_EQ(db.loadSurfaceById(Table, 2).pointCount(), 24);
  EXPECT_DOUBLE_EQ(db.loadSurfaceById(Table, 3).points()[0].time(), 500.0);
  EXPECT_EQ(db.loadSurface(Table, QStringLiteral("007")).pointCount(), 25);
  EXPECT_EQ(db.select(Table, {"AVG_TIME"}, QString()), (QStringList{"100.0", "300.0", "500.0"}));
  // Three rows of one name collapse to one entry for type 5, the surface type; another type finds
  // nothing in a surface table.
  EXPECT_EQ(db.distinctSliceIds(Table, 5), QStringList{"7"});
  EXPECT_TRUE(db.distinctSliceIds(Table, 0).isEmpty());
  EXPECT_TRUE(db.orderedKeys(Table, QStringLiteral("MIN_TIME"), true, 2).isEmpty());
}

// A name stored and read back still matches its SURFACE key, so saving it
// again replaces its row instead of adding one.
TEST_F(SurfaceTableTest, NamesKeepTheirCharacters)
{
  // The names cover two-byte, three-byte and four-byte characters, a leading byte order mark, and
  // a last name whose final byte is not valid UTF-8.
  const char* const names[] = {"/Horizons/H\xc3\xb6he", "\xef\xbb\xbf" "Top", "\xce\xa9mega-\xe6\x97\xa5",
                               "\xf0\x9f\x8c\x8b", "caf\xe9"};
  for (const char* name : names)
    store(flatSurface(name, 100.0));
  const QStringList stored = db.surfaceNames(Table, QStringLiteral("ORDER BY id"));
  ASSERT_EQ(stored.size(), 5);
  EXPECT_EQ(stored[0], QString::fromUtf8("/Horizons/H\xc3\xb6he"));
  // The expected text is built from the character itself, because decoding with QString::fromUtf8
  // can drop a leading byte order mark.
  EXPECT_EQ(stored[1], QString(QChar(0xfeff)) + QStringLiteral("Top"));
  EXPECT_EQ(stored[2].toUtf8(), QByteArray("\xce\xa9mega-\xe6\x97\xa5"));
  EXPECT_EQ(stored[3].size(), 2); // one character as a surrogate pair
  EXPECT_EQ(stored[4], QStringLiteral("caf") + QChar(QChar::ReplacementCharacter));
  for (int id = 1; id <= 5; ++id) {
    const HuxSurface back = db.loadSurfaceById(Table, id);
    QString key;
    ASSERT_TRUE(db.surfaceName(Table, id, key));
    EXPECT_EQ(huxFromUtf8(back.name()), key) << id;
    EXPECT_EQ(db.loadSurface(Table, key).pointCount(), 25) << id;
    HuxSurface again = back;
    // With true the save looks for a row of the same name. A name altered on the way would miss
    // its row and raise the count of five checked below.
    db.saveSurface(Table, again, nullptr, true, -1);
  }
  EXPECT_EQ(db.surfaceNames(Table, QString()).size(), 5);
  // Every row is UTF-8 text to any reader of the file.
  EXPECT_EQ(db.select(Table, {"COUNT(*)"}, QStringLiteral("SURFACE = CAST(CAST(SURFACE AS BLOB) AS TEXT)")),
            QStringList{"5"});
}

// A surface's dataset must hold valid grid steps: without them it cannot be read.
TEST_F(SurfaceTableTest, MissingOrZeroStepsAreErrors)
{
  store(flatSurface("s", 100.0));
  // The first case lacks both steps and reports the inline one, so that step is checked first.
  // Zero, negative and non-numeric values are refused like a missing one.
  const struct {
    const char* parameters;
    const char* message;
  } cases[] = {
      {"DATASET_TYPE=SURFACE;", "no valid DELTA_INLINE (missing)"},
      {"DATASET_TYPE=SURFACE;DELTA_INLINE=2;", "no valid DELTA_CROSSLINE (missing)"},
      {"DATASET_TYPE=SURFACE;DELTA_INLINE=0;DELTA_CROSSLINE=1;", "no valid DELTA_INLINE (0)"},
      {"DATASET_TYPE=SURFACE;DELTA_INLINE=3;DELTA_CROSSLINE=-2;", "no valid DELTA_CROSSLINE (-2)"},
      {"DATASET_TYPE=SURFACE;DELTA_INLINE=x;DELTA_CROSSLINE=1;", "no valid DELTA_INLINE (x)"},
  };
  for (const auto& c : cases) {
    db.setParameters(Table, QLatin1String(c.parameters));
    for (int byId = 0; byId < 2; ++byId) {
      try {
        byId ? db.loadSurfaceById(Table, 1) : db.loadSurface(Table, QStringLiteral("s"));
        ADD_FAILURE() << c.parameters << ": no error";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"surfaces\""), std::string::npos) << e.what();
      }
    }
  }
  // Valid steps that contradict the stored grid: the grid's own (1 by 1) hold.
  db.setParameters(Table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=3;DELTA_CROSSLINE=2;"));
  HuxSurface s = db.loadSurface(Table, QStringLiteral("s"));
  EXPECT_EQ(s.deltaInline, 1);
  EXPECT_EQ(s.deltaCrossline, 1);
  s.deltaCrossline = 0;
  EXPECT_THROW(s.toStructuredPoints(db.object()), std::runtime_error);
}

TEST_F(SurfaceTableTest, ListingsOrderAndClauses)
{
  // The later surface is stored first, so plain row order cannot pass for ascending time order.
  store(flatSurface("late", 300.0));
  store(flatSurface("early", 100.0));
  EXPECT_EQ(db.orderedKeys(Table, QStringLiteral("MIN_TIME"), true, 5), (QStringList{"early", "late"}));
  EXPECT_EQ(db.orderedKeys(Table, QStringLiteral("MIN_TIME"), false, 5), (QStringList{"late", "early"}));
  EXPECT_EQ(db.surfaceNames(Table, QStringLiteral("WHERE MIN_TIME > 200")), QStringList{"late"});
}

TEST_F(SurfaceTableTest, UserAttributeNamesAreQuotedColumns)
{
  store(flatSurface("a", 100.0));
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(Table, QStringLiteral("a"));
  // The name holds quotes and a whole SQL statement; it must end up as one column identifier and
  // leave the table in place.
  const QString name = QStringLiteral("rms \"x\"; DROP TABLE surfaces");
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetName(name.toUtf8().constData());
  // Node 3 carries a huge value that must not enter the statistics: the other nodes are 0 or
  // 3.14159, and the maximum expected below is 3.14159.
  for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k)
    values->InsertNextValue(k == 3 ? 1.0e38f : 3.14159265f * (k % 2));
  grid->GetPointData()->AddArray(values);
  // Starting from 20 columns, the two list entries bring three, the minimum, maximum and average
  // of the named attribute, hence 23.
  db.updateSurfaceAttributes(Table, QStringLiteral("a"), grid, {name, QString()});
  db.updateSurfaceVtkData(Table, QStringLiteral("a"), grid);
  EXPECT_TRUE(db.hasTable(Table));
  EXPECT_EQ(db.tableColumns(Table).size(), 23);
  HuxTablePtr t = db.query(QStringLiteral("SELECT \"MIN_%1\", \"MAX_%1\" FROM surfaces").arg(QStringLiteral("rms \"\"x\"\"; DROP TABLE surfaces")));
  EXPECT_EQ(t->cell(0), QStringLiteral("0.0"));
  EXPECT_EQ(t->cell(1), QStringLiteral("3.14159"));
  EXPECT_TRUE(db.loadSurfaceVtkData(Table, QStringLiteral("a"))->GetPointData()->GetArray(name.toUtf8().constData()));
}

TEST_F(SurfaceTableTest, PickingTheNearestSurface)
{
  // Both span the picked time; at the picked trace one is 3 off, the other 5.
  store(flatSurface("three off", 103.0, 100, 10, 4.0));
  store(flatSurface("five off", 95.0, 100, 10, 4.0));
  const HuxCubeGeometry& g = db.object().geometry;
  // At inline 102, crossline 12 the dip term is zero, so the times there are exactly 103 and 95,
  // that is 3 and 5 from the picked 100.
  const double x = g.worldX(102, 12), y = g.worldY(102, 12);
  int id = 0;
  EXPECT_TRUE(db.findSurfaceAtPoint(Table, x, y, 100.0, 20.0, &id));
  EXPECT_EQ(id, 1);
  // A nearest surface beyond the tolerance gives false while id stays 1; a place that no surface
  // covers gives false and sets id to -1.
  EXPECT_FALSE(db.findSurfaceAtPoint(Table, x, y, 100.0, 2.0, &id));
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(db.findSurfaceAtPoint(Table, g.worldX(150, 12), y, 100.0, 20.0, &id));
  EXPECT_EQ(id, -1);

  // Without a lattice there is nothing to pick.
  db.setParameters(Table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=0;DELTA_CROSSLINE=1;"));
  // Unlike loading, picking answers a zero step with false instead of an exception.
  EXPECT_FALSE(db.findSurfaceAtPoint(Table, x, y, 100.0, 20.0, &id));
  EXPECT_EQ(id, -1);
}

TEST_F(SurfaceTableTest, PickOutsideAStoredGridFindsNothing)
{
  // A row whose bounds claim more than its grid holds.
  store(flatSurface("small", 100.0));
  // Inline 140 now lies within the row's bounds of 100 to 150 but outside its grid of 100 to 104,
  // so the pick has to check the grid itself.
  db.exec(QStringLiteral("UPDATE surfaces SET MAX_INLINE=150"));
  const HuxCubeGeometry& g = db.object().geometry;
  int id = 0;
  EXPECT_FALSE(db.findSurfaceAtPoint(Table, g.worldX(140, 12), g.worldY(140, 12), 100.0, 20.0, &id));
  EXPECT_EQ(id, -1);
  // Picking needs a cube: on a seismic line it throws instead of returning false.
  openAs(HuxSeismicObject::SeismicLine);
  EXPECT_THROW(db.findSurfaceAtPoint(Table, 0, 0, 100.0, 20.0, &id), Kalvor::DBaseException);
}

} // namespace

TEST_F(SurfaceTableTest, EachGridsOwnStepsHoldWhereTheDatasetsDiffer)
{
  // Surfaces of two and three cube steps in one dataset, whose steps are one
  // cube step (their common divisor): each reads back on its own lattice,
  // and its grid made again has every node of the stored one.
  for (SurveyCase c : surveyCases()) {
    if (c.deltaFactor != 1 || c.ilStep != 2)
      continue;
    SCOPED_TRACE(c.label());
    HuxSeismicObject cube = object();
    cube.geometry = c.geometry();
    db.close();
    db.setObject(cube);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(Table);
    db.setParameters(Table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=%1;DELTA_CROSSLINE=%2;")
                                .arg(c.ilStep)
                                .arg(c.xlStep));
    for (int factor : {2, 3}) {
      HuxSurface s;
      s.setName(factor == 2 ? "two" : "three");
      s.deltaInline = factor * c.ilStep;
      s.deltaCrossline = factor * c.xlStep;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
          s.appendPoint(HuxPoint(c.firstIl + i * s.deltaInline, c.firstXl + j * s.deltaCrossline, 100.0 + i + j));
      store(s);
    }
    // Ids follow the order of storing, so id 1 holds factor 2 and id 2 holds factor 3.
    for (int id = 1; id <= 2; ++id) {
      const int factor = id + 1;
      const HuxSurface back = db.loadSurfaceById(Table, id);
      EXPECT_EQ(back.deltaInline, factor * c.ilStep) << id;
      EXPECT_EQ(back.deltaCrossline, factor * c.xlStep) << id;
      vtkSmartPointer<vtkStructuredPoints> again = back.toStructuredPoints(db.object());
      vtkSmartPointer<vtkStructuredPoints> stored = db.loadSurfaceVtkDataById(Table, id);
      ASSERT_TRUE(stored);
      int dims[3];
      again->GetDimensions(dims);
      EXPECT_EQ(dims[0] * dims[1], 20) << id;
      int defined = 0;
      for (vtkIdType k = 0; k < again->GetNumberOfPoints(); ++k) {
        const double t = again->GetPointData()->GetScalars()->GetComponent(k, 0);
        defined += std::isfinite(t);
        // Exact equality also fails for an undefined node, because NaN equals nothing.
        EXPECT_EQ(t, stored->GetPointData()->GetScalars()->GetComponent(k, 0)) << id << " node " << k;
      }
      EXPECT_EQ(defined, 20) << id;
    }
  }

  // A grid whose spacing is no whole number of the cube's lines is refused by name.
  vtkSmartPointer<vtkStructuredPoints> odd = db.loadSurfaceVtkDataById(Table, 2);
  ASSERT_TRUE(odd);
  // This builds on row 2 of the last survey case, whose spacing is 3 * 2 = 6 lines.
  odd->SetSpacing(odd->GetSpacing()[0] * 0.75, odd->GetSpacing()[1], 0.0); // 4.5 lines
  db.updateSurfaceVtkDataById(Table, 2, odd);
  try {
    db.loadSurfaceById(Table, 2);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("The grid of surface three has a spacing of"), std::string::npos) << e.what();
  }
}
