// Output names compared the way SQLite compares table names (ASCII letters
// without case): an output replaces its own earlier version only, never
// another dataset, the catalogue, a session's companion table or an input.
// The check alone, then every kind of output run with clashing names: the
// file stays byte for byte as it was and the run says why.

#include "DatabaseFixture.h"
#include "KilledJob.h"
#include "SurfaceFixture.h"

#include "HuxAttributeGridJob.h"
#include "HuxAttributeGridSlice.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxTaggedSurfaces.h"
#include "HuxTrackingJob.h"
#include "HuxJobMonitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

using namespace Kalvor;

namespace {

// Every kind of table a module database holds, with names that differ from
// the clashing ones only in the case of ASCII letters.
void storeEveryKind(HuxDatabase& db)
{
  const struct { const char* name; const char* type; } datasets[] = {
      {"INL_A", "INLINE_TRACKING"}, {"SURF", "SURFACE"}, {"GRID", "ATTRIBUTE_GRID"},
      {"L2D", "TRACKING_2D"}, {"\xc3\x84SURF", "SURFACE"}};
  for (const auto& d : datasets) {
    const QString name = QString::fromUtf8(d.name);
    db.createTrackingTable(name);
    db.setParameters(name, QStringLiteral("DATASET_TYPE=%1;").arg(QLatin1String(d.type)));
  }
  db.setParameters(QStringLiteral("S1"), QStringLiteral("DATASET_TYPE=INTERPRETATION_SESSION;"));
  db.createInterpretationSession(QStringLiteral("S1"));
  // A session whose pool was never made, and a dataset that has its pool's name.
  db.setParameters(QStringLiteral("S2"), QStringLiteral("DATASET_TYPE=INTERPRETATION_SESSION;"));
  db.createTrackingTable(QStringLiteral("NEW_surfacepool"));
  db.setParameters(QStringLiteral("NEW_surfacepool"), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;"));
}

TEST_F(DatabaseTest, AnOutputNameClashesWithEveryTableButItsOwnEarlierVersion)
{
  storeEveryKind(db);
  ASSERT_EQ(huxDatasetTypeFromText(QStringLiteral("TRACKING_2D")), Tracking2D);
  const struct {
    const char* name;
    int type;
    QStringList inputs, siblings;
    const char* clash; // a part of the message; null: no clash
  } cases[] = {
      // Its own earlier version of the same kind and spelling.
      {"INL_A", InlineTracking, {}, {}, nullptr},
      {"SURF", SurfaceDataset, {}, {}, nullptr},
      {"S1", InterpretationSession, {}, {}, nullptr},
      {"GRID", AttributeGrid, {}, {}, nullptr},
      {"\xc3\x84SURF", SurfaceDataset, {}, {}, nullptr},
      // New names; SQLite folds no letter beyond ASCII.
      {"INL_B", InlineTracking, {}, {}, nullptr},
      {"\xc3\xa4SURF", SurfaceDataset, {}, {}, nullptr},
      {"S3", InterpretationSession, {}, {}, nullptr},
      {"S2_x", SurfaceDataset, {}, {}, nullptr},
      // Case variants of another dataset.
      {"inl_a", InterpretationSession, {}, {}, "taken by the dataset \"INL_A\""},
      {"Inl_A", InlineTracking, {}, {}, "taken by the dataset \"INL_A\""},
      {"surf", SurfaceDataset, {}, {}, "taken by the dataset \"SURF\""},
      {"s1", InterpretationSession, {}, {}, "taken by the dataset \"S1\""},
      {"\xc3\x84Surf", SurfaceDataset, {}, {}, "taken by the dataset \"\xc3\x84SURF\""},
      // The same spelling, another kind.
      {"INL_A", CrosslineTracking, {}, {}, "taken by the dataset \"INL_A\""},
      {"SURF", InterpretationSession, {}, {}, "taken by the dataset \"SURF\""},
      {"GRID", SurfaceDataset, {}, {}, "taken by the dataset \"GRID\""},
      {"L2D", InlineTracking, {}, {}, "taken by the dataset \"L2D\""},
      // The catalogue and the module's own tables.
      {"DATASETDESC", InterpretationSession, {}, {}, "reserved"},
      {"datasetdesc", SurfaceDataset, {}, {}, "reserved"},
      {"DataSetDesc", InlineTracking, {}, {}, "reserved"},
      {"sqlite_master", SurfaceDataset, {}, {}, "reserved"},
      {"SQLITE_x", SurfaceDataset, {}, {}, "reserved"},
      {"hux_staging:INL_A", InlineTracking, {}, {}, "reserved"},
      {"HUX_KEY:SLICE_ID:INL_A", InlineTracking, {}, {}, "reserved"},
      {"tmp_sur", SurfaceDataset, {}, {}, "reserved"},
      // Companions of sessions, present or not yet made.
      {"S1_surfacepool", InlineTracking, {}, {}, "interpretation session \"S1\""},
      {"s1_SURFACEPOOL", SurfaceDataset, {}, {}, "interpretation session \"S1\""},
      {"S1_polygon", AttributeGrid, {}, {}, "interpretation session \"S1\""},
      {"S2_surfacepool", SurfaceDataset, {}, {}, "interpretation session \"S2\""},
      {"S2_Polygon", InlineTracking, {}, {}, "interpretation session \"S2\""},
      // A session whose companion name another dataset holds.
      {"NEW", InterpretationSession, {}, {}, "taken by the dataset \"NEW_surfacepool\""},
      {"new", InterpretationSession, {}, {}, "taken by the dataset \"NEW_surfacepool\""},
      // The run's own inputs and other outputs.
      {"SURF2", SurfaceDataset, {"surf2"}, {}, "input \"surf2\""},
      {"SURF", SurfaceDataset, {"INL_A", "SURF"}, {}, "input \"SURF\""},
      {"INL_C", CrosslineTracking, {}, {"inl_c"}, "Two outputs"},
      // Names no table can have.
      {"", InlineTracking, {}, {}, "no name"},
      {"  ", SurfaceDataset, {}, {}, "no name"},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    const QString clash = huxOutputNameClash(db, name, c.type, c.inputs, c.siblings);
    if (!c.clash) {
      EXPECT_TRUE(clash.isEmpty()) << c.name << " " << c.type << ": " << clash.toStdString();
      continue;
    }
    EXPECT_TRUE(clash.contains(QString::fromUtf8(c.clash))) << c.name << " " << c.type << ": " << clash.toStdString();
  }
  const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  EXPECT_TRUE(huxOutputNameClash(db, withNul, SurfaceDataset).contains(QStringLiteral("NUL")));
  EXPECT_THROW(huxRequireOutputName(db, QStringLiteral("inl_a"), SurfaceDataset), std::runtime_error);

  // SQLite itself finds the clashing case variants and not the others.
  for (const char* name : {"inl_a", "surf", "datasetdesc", "s1_SURFACEPOOL"})
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=? COLLATE NOCASE"),
                       {QString::fromUtf8(name)})
                  ->cell(0),
              QStringLiteral("1"))
        << name;
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=? COLLATE NOCASE"),
                     {QString::fromUtf8("\xc3\xa4SURF")})
                ->cell(0),
            QStringLiteral("0"));
}

// A NUL in a name gets the module's message, whatever the operation; nothing is made.
TEST_F(DatabaseTest, ANameWithANulGetsTheModulesMessage)
{
  const QString name = QStringLiteral("INL") + QChar(0) + QStringLiteral("A");
  const std::vector<std::function<void()>> operations = {
      [&] { db.createTrackingTable(name); },        [&] { db.createSurfaceTable(name); },
      [&] { db.createAttributeGridTable(name); },   [&] { db.createInterpretationSession(name); },
      [&] { db.tableColumns(name); },               [&] { db.removeDataset(name); },
      [&] { HuxStagedTable staged(db, name); },     [&] { db.loadSlice(name, QStringLiteral("1")); },
  };
  const auto tables = [&] {
    QStringList names;
    const HuxTablePtr rows = db.query(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name"));
    for (const QVector<QString>& row : rows->rows)
      names << row.value(0);
    return names;
  };
  const QStringList tablesBefore = tables();
  for (std::size_t k = 0; k < operations.size(); ++k) {
    try {
      operations[k]();
      ADD_FAILURE() << "operation " << k << " took the name";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("holds a NUL character"), std::string::npos) << k << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("INL\\0A"), std::string::npos) << k << ": " << e.what();
    }
  }
  EXPECT_EQ(tables(), tablesBefore);
}

// Tracking's worker threads post lines too.
class LineMonitor : public HuxJobMonitor {
public:
  void postInfo(const QString& line) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines.append(line);
  }
  void postProgress(int, int) override {}
  QStringList lines;

private:
  std::mutex m_mutex;
};

class ClashingOutputs : public SurfaceFixture {
protected:
  void SetUp() override
  {
    SurfaceFixture::SetUp();
    SyntheticSeismic model = peaksModel(16, 16, 80);
    SyntheticReflector r;
    r.t0 = 120.0;
    r.dipInline = 0.4;
    r.coefficient = 1.0;
    model.reflectors.push_back(r);
    makeCube(model);
    HuxScopedDatabase db{HuxSeismicObject(m_cube)};
    db.open(false);
    db.setParameters(QStringLiteral("S1"), QStringLiteral("DATASET_TYPE=INTERPRETATION_SESSION;"));
    db.createInterpretationSession(QStringLiteral("S1"));
    db.close();
    std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(QStringLiteral("SURF"));
    pick->mergeSurfaces();
    ASSERT_GT(storedSurfaces(QStringLiteral("SURF")).size(), 0u);
  }
  QString file() const { return HuxDatabase::fileName(HuxSeismicObject(m_cube)); }
  QString reference() const { return projectName(m_cube.dbase()) + QStringLiteral(" : ") + m_cube.path_as_string(); }
};

// Names that each take a table that is not the output's own: another
// dataset's in another case, an input's, the catalogue's, a companion's; and no name.
const char* const Clashing[] = {"inl_track", "INL_TRACK", "Surf", "DATASETDESC", "datasetdesc", "S1_surfacepool",
                                "s1_Polygon", "s1", "Crl_Track", "", " "};

TEST_F(ClashingOutputs, EveryKindOfOutputRefusesANameThatIsNotItsOwn)
{
  const StoredFile before = StoredFile::read(file());
  ASSERT_TRUE(before.tables.contains(QStringLiteral("S1_surfacepool")));
  const auto unchanged = [&](const std::string& what) {
    const StoredFile now = StoredFile::read(file());
    EXPECT_EQ(now.tables.keys(), before.tables.keys()) << what;
    EXPECT_TRUE(now.tables == before.tables) << what;
    EXPECT_TRUE(now.catalogue == before.catalogue) << what;
  };
  for (const char* raw : Clashing) {
    const QString name = QString::fromUtf8(raw);
    // Tracking: one direction of a cube. Its own name "INL_TRACK" replaces it
    // (below), so that case is left out here.
    if (name != QLatin1String("INL_TRACK")) {
      LineMonitor monitor;
      HuxTrackingJob job(nullptr, nullptr);
      job.setMonitor(&monitor);
      job.seismicReference = reference();
      job.snapMode = 2;
      job.crosslineDataset = name;
      job.crosslineEnabled = true;
      job.run();
      unchanged("tracking " + name.toStdString());
      EXPECT_TRUE(monitor.lines.join(' ').contains(QStringLiteral("Nothing is tracked")))
          << raw << ": " << monitor.lines.join('|').toStdString();
    }
    // Surface generation reading the four tracking datasets.
    {
      const int seen = pickLines.lines().size();
      std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(name);
      if (name == QLatin1String("Surf"))
        pick->outputDataset = QStringLiteral("surf");
      pick->mergeSurfaces();
      unchanged("surfaces " + name.toStdString());
      const QStringList lines = pickLines.lines().mid(seen);
      EXPECT_TRUE(lines.join(' ').contains(QStringLiteral("No surface is generated")))
          << raw << ": " << lines.join('|').toStdString();
    }
    // An attribute grid from the attribute dialog.
    {
      HuxScopedDatabase db{HuxSeismicObject(m_cube)};
      db.open(false);
      HuxAttributeGridSlice slice;
      slice.nx = slice.ny = 1;
      slice.values = {1.0};
      EXPECT_THROW(HuxAttributeGridJob::store(db, name, slice), std::runtime_error) << raw;
      db.close();
      unchanged("attribute grid " + name.toStdString());
    }
    // Surfaces copied into a new dataset by the surface processor.
    {
      HuxScopedDatabase db{HuxSeismicObject(m_cube)};
      db.open(false);
      EXPECT_THROW(HuxTaggedSurfaces::copyToNewDataset(db, QStringLiteral("SURF"), name, {1}), std::runtime_error)
          << raw;
      db.close();
      unchanged("copied surfaces " + name.toStdString());
    }
  }
  // A tracking run into its own earlier dataset replaces it.
  LineMonitor monitor;
  HuxTrackingJob job(nullptr, nullptr);
  job.setMonitor(&monitor);
  job.seismicReference = reference();
  job.snapMode = 1;
  job.inlineDataset = QStringLiteral("INL_TRACK");
  job.inlineEnabled = true;
  job.run();
  const StoredFile now = StoredFile::read(file());
  EXPECT_NE(now.catalogue.value(QStringLiteral("INL_TRACK")), before.catalogue.value(QStringLiteral("INL_TRACK")));
  EXPECT_TRUE(now.tables.value(QStringLiteral("SURF")) == before.tables.value(QStringLiteral("SURF")));
}

} // namespace
