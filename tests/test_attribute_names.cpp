// Attribute names as users type them (letters outside ASCII, names that
// differ only in case, list separators, very long names) through the
// seismic attributes job and the module database: stored arrays, columns,
// ATTRIBUTES and PARAMETERS hold exactly the name typed, or the name is
// refused and nothing changes.

#include "AttributeFixture.h"
#include "AttributeNameCases.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributeNames.h"
#include "HuxDatasetParameters.h"

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>

using namespace Kalvor;

namespace {

const QString Table = QStringLiteral("SURF");

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Surface lattice: inlines by 4, crosslines by 6, times that keep every
// RMS window inside the cube.
HuxPointList lattice(double base)
{
  HuxPointList points;
  for (int il = 20; il <= 32; il += 4)
    for (int xl = 100; xl <= 124; xl += 6)
      points << HuxPoint(il, xl, base + 3 * (il - 20) + 2 * (xl - 100));
  return points;
}

// The grid's array names, "|" between them.
std::string arrayNames(vtkStructuredPoints* grid)
{
  QStringList names;
  for (int i = 0; grid && i < grid->GetPointData()->GetNumberOfArrays(); ++i)
    names << QString::fromUtf8(grid->GetPointData()->GetArrayName(i));
  return names.join(QLatin1Char('|')).toStdString();
}

std::string joined(const QStringList& names) { return names.join(QLatin1Char('|')).toStdString(); }

class AttributeNames : public AttributeFixture {
protected:
  void SetUp() override
  {
    AttributeFixture::SetUp();
    cube = makeCube(QStringLiteral("cube"), attributeVolume(29, true), false);
    storeSurfaces(cube, Table, {surface("A", lattice(40.0)), surface("B", lattice(120.0))});
  }

  void runJob(HuxSeismicAttributeType type, const QString& name, const QString& table = Table)
  {
    HuxAttributeJobSettings s;
    s.seismicReference = reference(cube);
    s.surfaceDataset = table;
    s.startTime = 0;
    s.endTime = 400;
    s.attributeType = type;
    s.attributeName = name;
    s.windowTop = -8;
    s.windowBottom = 8;
    HuxAttributeCalJob job(nullptr);
    job.setEventReceiver(&recorder);
    job.settings = s;
    job.start();
    job.wait();
    QCoreApplication::processEvents();
  }

  vtkSmartPointer<vtkStructuredPoints> grid(const char* surfaceName, const QString& table = Table)
  {
    HuxScopedDatabase db(cube);
    EXPECT_TRUE(db.open(false));
    return db.loadSurfaceVtkData(table, surfaceName);
  }

  // MIN_, MAX_ and AVG_ of a name on a surface's row; empty when a column is missing.
  QStringList columns(const char* surfaceName, const QString& name, const QString& table = Table)
  {
    HuxScopedDatabase db(cube);
    EXPECT_TRUE(db.open(false));
    for (const char* prefix : {"MIN_", "MAX_", "AVG_"})
      if (!db.tableColumns(table).contains(QLatin1String(prefix) + name))
        return {};
    return db.select(table, quotedStatisticsColumns(name),
                     QStringLiteral("SURFACE='%1'").arg(QLatin1String(surfaceName)));
  }

  QString parameters(const QString& table = Table)
  {
    HuxScopedDatabase db(cube);
    EXPECT_TRUE(db.open(false));
    return db.parameters(table);
  }

  QString attributes(const QString& table = Table)
  {
    return getInfoValue(parameters(table), QStringLiteral("ATTRIBUTES"));
  }

  DBaseRef<DBaseObject> cube;
};

// The same RMS under an ASCII name and under names outside Latin-1, two of
// them CJK: every array is found under the name typed, holds the ASCII
// one's values, and its columns hold their statistics.
TEST_F(AttributeNames, NamesOutsideAsciiStoreTheValuesOfAnAsciiName)
{
  const QStringList names = {utf8("Åmp"), utf8("Ωmega"), utf8("北海"), utf8("北京"), utf8("😀 rms")};
  for (HuxSeismicAttributeType type : {HuxSeismicAttributeType::RMS, HuxSeismicAttributeType::AmplitudeAnomaly}) {
    SCOPED_TRACE(int(type));
    TearDown();
    SetUp();
    runJob(type, QStringLiteral("REF"));
    for (const QString& name : names)
      runJob(type, name);
    EXPECT_EQ(attributes().toStdString(), (QStringLiteral("/TIME/AMP/ABSAMP/REF/") + names.join(QLatin1Char('/'))).toStdString());
    for (const char* surfaceName : {"A", "B"}) {
      SCOPED_TRACE(surfaceName);
      vtkSmartPointer<vtkStructuredPoints> g = grid(surfaceName);
      ASSERT_TRUE(g);
      EXPECT_EQ(arrayNames(g), joined(QStringList{"TIME", "AMP", "ABSAMP", "REF"} + names));
      for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        expectSameValuesAndStatistics(g->GetPointData()->GetArray(name.toUtf8().constData()),
                                      g->GetPointData()->GetArray("REF"), columns(surfaceName, name), 10);
      }
    }
  }
}

// Grids written before names were UTF-8 hold Latin-1 array names: the array
// is still found by its name, its statistics are computed from it, and a
// new run under that name replaces it rather than adding a second one.
TEST_F(AttributeNames, ArraysStoredUnderLatin1NamesAreStillFound)
{
  const QString name = utf8("Åmp");
  {
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    vtkSmartPointer<vtkStructuredPoints> g = db.loadSurfaceVtkData(Table, "A");
    ASSERT_TRUE(g);
    auto old = vtkSmartPointer<vtkFloatArray>::New();
    old->SetName(name.toLatin1().constData());
    old->SetNumberOfTuples(g->GetNumberOfPoints());
    for (vtkIdType k = 0; k < g->GetNumberOfPoints(); ++k)
      old->SetValue(k, float(k % 2 ? 476 : 640));
    g->GetPointData()->AddArray(old);
    db.updateSurfaceVtkData(Table, "A", g);
  }
  {
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    vtkSmartPointer<vtkStructuredPoints> g = db.loadSurfaceVtkData(Table, "A");
    ASSERT_TRUE(g);
    EXPECT_EQ(arrayNames(g), joined({"TIME", "AMP", "ABSAMP", name}));
    EXPECT_EQ(huxArrayNameText(name.toLatin1().constData()), name);
    db.updateSurfaceAttributes(Table, "A", g, {name});
  }
  const QStringList stored = columns("A", name);
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[0].toDouble(), 476.0);
  EXPECT_EQ(stored[1].toDouble(), 640.0);

  runJob(HuxSeismicAttributeType::RMS, QStringLiteral("REF"));
  runJob(HuxSeismicAttributeType::RMS, name);
  vtkSmartPointer<vtkStructuredPoints> g = grid("A");
  ASSERT_TRUE(g);
  EXPECT_EQ(arrayNames(g), joined({"TIME", "AMP", "ABSAMP", name, "REF"}));
  vtkDataArray* array = g->GetPointData()->GetArray(name.toUtf8().constData());
  ASSERT_TRUE(array);
  for (vtkIdType k = 0; k < g->GetNumberOfPoints(); ++k)
    ASSERT_EQ(array->GetComponent(k, 0), g->GetPointData()->GetArray("REF")->GetComponent(k, 0)) << k;
}

// SQLite's column names ignore the case of ASCII letters: a name whose
// MIN_, MAX_ or AVG_ column would be another's (an attribute's, or the
// table's own MIN_INLINE) is refused before anything is stored, and the job
// says so instead of failing half way. Letters outside ASCII keep their case.
TEST_F(AttributeNames, NamesThatDifferOnlyInCaseFromAColumnAreRefused)
{
  runJob(HuxSeismicAttributeType::RMS, QStringLiteral("RMS"));
  runJob(HuxSeismicAttributeType::RMS, utf8("Åmp"));
  const QString listed = utf8("/TIME/AMP/ABSAMP/RMS/Åmp");
  ASSERT_EQ(attributes(), listed);
  const std::string before = arrayNames(grid("A"));
  const QStringList rmsBefore = columns("A", QStringLiteral("RMS"));
  ASSERT_EQ(rmsBefore.size(), 3);

  const struct {
    const char* name;
    const char* column; // the column named in the refusal
  } refused[] = {{"rms", "MIN_RMS"},     {"Rms", "MIN_RMS"},         {"time", "MIN_TIME"},
                 {"Absamp", "MIN_ABSAMP"}, {"INLINE", "MIN_INLINE"}, {"crossline", "MIN_CROSSLINE"}};
  for (const auto& c : refused)
    for (HuxSeismicAttributeType type : {HuxSeismicAttributeType::RMS, HuxSeismicAttributeType::AmplitudeAnomaly}) {
      SCOPED_TRACE(testing::Message() << c.name << " type " << int(type));
      recorder.infos.clear();
      runJob(type, QLatin1String(c.name));
      ASSERT_FALSE(recorder.infos.isEmpty());
      EXPECT_EQ(recorder.infos.last(),
                QStringLiteral("The name %1 would share the column %2 of the surface dataset SURF (column names "
                               "ignore case): please choose another name. Nothing was stored.")
                    .arg(QLatin1String(c.name), QLatin1String(c.column)));
      EXPECT_EQ(attributes(), listed);
      EXPECT_EQ(arrayNames(grid("A")), before);
      EXPECT_EQ(columns("A", QStringLiteral("RMS")), rmsBefore);
      EXPECT_TRUE(columns("A", QLatin1String(c.name)).isEmpty());
    }
  // The surface's own inline and crossline bounds, by plain loops over its points.
  int minInline = 1 << 30, maxInline = -(1 << 30);
  for (const HuxPoint& p : lattice(40.0)) {
    minInline = std::min(minInline, p.iline());
    maxInline = std::max(maxInline, p.iline());
  }
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  EXPECT_EQ(db.select(Table, {"MIN_INLINE", "MAX_INLINE"}, "SURFACE='A'"),
            (QStringList{QString::number(minInline), QString::number(maxInline)}));
  db.close();

  // An exact repeat writes the attribute again; a case outside ASCII is another name.
  runJob(HuxSeismicAttributeType::RMS, QStringLiteral("RMS"));
  runJob(HuxSeismicAttributeType::RMS, utf8("åmp"));
  EXPECT_EQ(attributes(), listed + utf8("/åmp"));
  EXPECT_EQ(columns("A", QStringLiteral("RMS")), rmsBefore);
  EXPECT_EQ(columns("A", utf8("åmp")), columns("A", utf8("Åmp")));
  EXPECT_EQ(arrayNames(grid("A")), before + "|" + utf8("åmp").toStdString());
}

// Names shaped like SQL reach statements only as quoted identifiers and
// bound values: a table and an attribute holding a double quote, a
// semicolon and "--" are stored and read back exactly, and the table beside
// them is untouched. A semicolon in an attribute name is refused, as it
// would end the dataset's ATTRIBUTES entry.
TEST_F(AttributeNames, NamesShapedLikeSqlStayNames)
{
  const QString table = QStringLiteral("S\"; DROP TABLE \"SURF\"; --");
  storeSurfaces(cube, table, {surface("A", lattice(40.0))});
  runJob(HuxSeismicAttributeType::RMS, QStringLiteral("REF"), table);
  const QString name = QStringLiteral("a\" -- b' OR 1=1");
  recorder.infos.clear();
  runJob(HuxSeismicAttributeType::RMS, name, table);
  EXPECT_TRUE(recorder.infos.contains(QStringLiteral("The attribute name %1 holds a space at either end or one of "
                                                     "/ ; = :. Nothing was stored.")
                                          .arg(name)));
  const QString quoted = QStringLiteral("a\" -- b' OR 1");
  runJob(HuxSeismicAttributeType::RMS, quoted, table);
  const QString semicolon = QStringLiteral("x\"; DROP TABLE \"SURF\"; --");
  runJob(HuxSeismicAttributeType::RMS, semicolon, table);

  EXPECT_EQ(attributes(table), QStringLiteral("/TIME/AMP/ABSAMP/REF/") + quoted);
  EXPECT_EQ(getInfoValue(parameters(table), QStringLiteral("DELTA_INLINE")), QStringLiteral("4"));
  vtkSmartPointer<vtkStructuredPoints> g = grid("A", table);
  ASSERT_TRUE(g);
  EXPECT_EQ(arrayNames(g), joined({"TIME", "AMP", "ABSAMP", "REF", quoted}));
  expectSameValuesAndStatistics(g->GetPointData()->GetArray(quoted.toUtf8().constData()),
                                g->GetPointData()->GetArray("REF"), columns("A", quoted, table), 10);

  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  EXPECT_EQ(db.datasetNames(), (QStringList{Table, table}));
  EXPECT_EQ(db.surfaceIds(table, QString()), QList<int>{1});
  EXPECT_EQ(db.surfaceNames(table, QString()), QStringList{"A"});
  EXPECT_THROW(db.addAttributeNames(table, {semicolon}), std::runtime_error);
  EXPECT_EQ(getInfoValue(db.parameters(table), QStringLiteral("ATTRIBUTES")), QStringLiteral("/TIME/AMP/ABSAMP/REF/") + quoted);
  db.removeDataset(table);
  EXPECT_EQ(db.datasetNames(), QStringList{Table});
  EXPECT_EQ(db.surfaceIds(Table, QString()), (QList<int>{1, 2}));
}

} // namespace
