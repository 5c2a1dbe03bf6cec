// Jobs stopped at any moment: killed at their n-th file write or after a
// fixed delay, or held to a file-size limit as on a full disk. Each dataset
// they write reads back afterwards as it was before the run or as a
// complete run leaves it, byte for byte; a failed write ends the job with its
// error and the process alive.

#include "KilledJob.h"
#include "SurfaceCubes.h"
#include "SurfaceFixture.h"
#include "TrackingJobFixture.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributeGridJob.h"
#include "HuxAttributeJobSettings.h"
#include "HuxFilteredTracking.h"
#include "GeobodyGrowth.h"
#include "HuxPickCubeSurf.h"
#include "HuxSurfacePostProcess.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicLine.h"
#include "Projects.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSliceWriter.h"
#include "HuxSurface.h"
#include "HuxSlice.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// The kill tests store a first result, read the file back and copy it, then let a second run with
// other settings replace that result, which gives a before and an after to judge stopped runs by.
// Jobs go to runKilled and runWithFileLimit as plain functions run in a child process, so what a
// job sets in the fixture's members there does not come back to the parent: the verdict rests on
// the file and on the text the function returns. This fixture builds such functions for the
// tracking job.
class KilledTracking : public TrackingJobFixture {
protected:
  // The parent never starts OpenMP's threads, so that its children can.
  void SetUp() override
  {
    omp_set_num_threads(1);
    TrackingJobFixture::SetUp();
  }
  // The names a repeated run of the wizard reuses, with a case variant of no
  // other dataset and a non-ASCII one.
  const QStringList names = {QStringLiteral("INL_A"), QStringLiteral("CRL_A"), QStringLiteral("ilDia"),
                             QString::fromUtf8("CRL_DIA_\xc3\x9f\xe6\x97\xa5")};

  // Names and enabled directions are fixed here and snapMode is left to the caller. Two runs on
  // one cube thus write to the same four datasets, and a different snapMode is what makes their
  // rows differ.
  void setUpRun(HuxTrackingJob& job, const DBaseRef<DBaseSeismicCube>& cube, int snapMode)
  {
    prepare(job, cube);
    job.snapMode = snapMode;
    job.inlineDataset = names[0];
    job.crosslineDataset = names[1];
    job.inlineDiagonalDataset = names[2];
    job.crosslineDiagonalDataset = names[3];
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
  }
  // The job is built inside the returned function, so each call starts with a fresh one in the
  // process that runs it. The cube reference and the mode are captured by value and outlive this
  // call, but the fixture is captured by pointer and must still exist when the function runs.
  std::function<void()> run(const DBaseRef<DBaseSeismicCube>& cube, int snapMode)
  {
    return [this, cube, snapMode] {
      HuxTrackingJob job(nullptr, nullptr);
      setUpRun(job, cube, snapMode);
      job.run();
    };
  }
  // The file as the product reopens it (which also removes what a killed job staged).
  static StoredFile reopened(const DBaseRefIFace& object)
  {
    // The open and close have to come before the read: they clear what a killed job staged, which
    // could otherwise show up as a difference from the before and after states.
    HuxScopedDatabase db(object);
    db.open(true);
    db.close();
    return StoredFile::read(HuxDatabase::fileName(HuxSeismicObject(object)));
  }
};

TEST_F(KilledTracking, AKillAtAnyWriteLeavesEachDirectionAsBeforeOrComplete)
{
  // Snap mode 3 makes the earlier datasets and snap mode 1 the ones that replace them. The copy
  // has to be taken between the two runs, since the second overwrites the same names in the same
  // file.
  const auto cube = storeCube(makeVolume(16, 14, 80, 0.0), "cube", true);
  const QString file = HuxDatabase::fileName(HuxSeismicObject(cube));
  const QString copy = dirPath() + QStringLiteral("/before.sqlite");
  ASSERT_EQ(runKilled(run(cube, 3), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(cube);
  ASSERT_TRUE(QFile::copy(file, copy));
  // The complete reference run uses four threads while some of the stops below use one. A complete
  // dataset must therefore come out byte for byte the same whatever the number of threads.
  ASSERT_EQ(runKilled(run(cube, 1), 0, 0, 4), JobEnd::Completed);
  const StoredFile after = reopened(cube);
  for (const QString& name : names) {
    ASSERT_TRUE(before.catalogue.contains(name)) << name.toStdString();
    ASSERT_GT(before.tables.value(name).size(), 5) << name.toStdString();
    // The two runs store different rows: the test can tell them apart.
    ASSERT_FALSE(before.sameDataset(after, name)) << name.toStdString();
  }

  // Each stop gives a write count, a delay in milliseconds and a thread count, with either the
  // write or the delay set to 0. The write counts roughly double, from 1 to 1025, which reaches
  // both the first writes and late ones with few runs; the delays from 3 to 120 ms stop the job at
  // points not tied to a write.
  const std::vector<JobStop> stops = {{1, 0, 1},   {2, 0, 1},   {4, 0, 4},   {9, 0, 1},  {17, 0, 4},
                                       {33, 0, 1},  {65, 0, 4},  {129, 0, 1}, {257, 0, 4}, {513, 0, 1},
                                       {1025, 0, 1}, {0, 3, 1},  {0, 15, 4},  {0, 40, 1},  {0, 120, 4}};
  // The stopped runs use snap mode 1, the mode that produced after, since a finished direction is
  // compared with that state. With another mode a complete direction would match neither before
  // nor after.
  const KillCounts counts =
      killAtEveryStop(file, copy, run(cube, 1), [&] { return reopened(cube); }, names, before, after, stops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  // The table reaches every state: none of the run, some directions, all of it.
  EXPECT_GT(counts.old, 0);
  // Mixed means that some directions are new and others still old. That is allowed here because
  // each direction is replaced on its own; the bricked run further down requires this count to be
  // zero.
  EXPECT_GT(counts.mixed, 0);
  EXPECT_GT(counts.complete, 0);
}

TEST_F(KilledTracking, AFileSizeLimitEndsTheRunWithItsErrorAndKeepsTheEarlierDatasets)
{
  // The earlier datasets come from snap mode 3 and the limited run uses mode 1, so a direction
  // that was replaced in spite of the error would differ from before.
  const auto cube = storeCube(makeVolume(16, 14, 80, 0.0), "cube", true);
  const QString file = HuxDatabase::fileName(HuxSeismicObject(cube));
  ASSERT_EQ(runKilled(run(cube, 3), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(cube);
  // The limit is derived from the file as it stands with four stored directions, so it follows the
  // size of the test data. If the volume above changes, half of this size must still be too little
  // for the whole run.
  const qint64 size = QFileInfo(file).size();
  // Room for a part of the run: the first directions' rows, not the last.
  for (const int threads : {1, 4}) {
    QString report;
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          // Clearing the monitor first keeps lines of earlier runs out of the report, so an error
          // found there belongs to this run. The job reports its failure through these lines and
          // not by an exception, which is why they are returned as the result.
          monitor.lines.clear();
          run(cube, 1)();
          return monitor.lines.join(QLatin1Char('\n'));
        },
        rlim_t(size / 2), report, threads))
        << "the process did not survive: " << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Error: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << report.toStdString();
    // The message is checked together with the file: the user is told that nothing was stored, and
    // the loop below confirms that the four datasets are unchanged.
    EXPECT_TRUE(report.contains(QStringLiteral("nothing of it is stored"))) << report.toStdString();
    const StoredFile now = reopened(cube);
    EXPECT_EQ(now.integrity, QStringLiteral("ok"));
    for (const QString& name : names)
      EXPECT_TRUE(now.sameDataset(before, name)) << name.toStdString() << " " << threads;
  }
}

// A bricked cube's directions are put in place together at the end of the run.
TEST_F(KilledTracking, AKillDuringABrickRunLeavesTheEarlierDatasetsOrAllTheNewOnes)
{
  const auto bricks = storeBricks(makeVolume(64, 20, 40, 0.0), "bricks", 16, 2);
  const QString file = HuxDatabase::fileName(HuxSeismicObject(bricks));
  const QString copy = dirPath() + QStringLiteral("/bricks-before.sqlite");
  const QStringList brickNames = {names[0], names[3]};
  // Hides the fixture's run, since only two directions are enabled here. The inner function
  // captures snapMode and brickNames by value because it is called after this lambda has returned.
  const auto run = [&](int snapMode) {
    return [this, bricks, snapMode, brickNames] {
      HuxTrackingJob job(nullptr, nullptr);
      prepare(job, bricks);
      job.snapMode = snapMode;
      job.inlineDataset = brickNames[0];
      job.crosslineDiagonalDataset = brickNames[1];
      job.inlineEnabled = job.crosslineDiagonalEnabled = true;
      job.run();
    };
  };
  ASSERT_EQ(runKilled(run(3), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(bricks);
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(run(1), 0, 0, 4), JobEnd::Completed);
  const StoredFile after = reopened(bricks);
  for (const QString& name : brickNames) {
    // Having several rows per dataset matters: with a single row, a partly written dataset could
    // not be told from a whole one by its rows.
    ASSERT_GE(before.tables.value(name).size(), 4) << name.toStdString();
    ASSERT_FALSE(before.sameDataset(after, name)) << name.toStdString();
  }
  const std::vector<JobStop> stops = {{1, 0, 1},  {3, 0, 4},   {7, 0, 1},  {15, 0, 4}, {31, 0, 1},
                                       {63, 0, 4}, {127, 0, 1}, {0, 5, 4},  {0, 25, 1}, {0, 80, 4}};
  const KillCounts counts =
      killAtEveryStop(file, copy, run(1), [&] { return reopened(bricks); }, brickNames, before, after, stops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
  // One new direction beside one old one would be a failure here, since both are put in place in
  // one step at the end. No complete run is demanded of the table, because the new data appears
  // only that late.
  EXPECT_EQ(counts.mixed, 0) << "the directions of a bricked run appear together";
}

TEST_F(KilledTracking, AFileSizeLimitEndsABrickRunWithItsErrorAndKeepsTheEarlierDatasets)
{
  const auto bricks = storeBricks(makeVolume(64, 20, 40, 0.0), "bricks", 16, 2);
  // This lambda runs the job at once instead of returning a function, so the calls below wrap it
  // in another lambda before handing it over.
  const auto run = [&](int snapMode) {
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, bricks);
    job.snapMode = snapMode;
    job.inlineDataset = names[0];
    job.inlineEnabled = true;
    job.run();
  };
  ASSERT_EQ(runKilled([&] { run(3); }, 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(bricks);
  // Room for no staged table, and for a few batches of bricks.
  for (const auto& [limit, threads] : {std::pair<rlim_t, int>{100000, 1}, {100000, 4}, {600000, 1}, {600000, 4}}) {
    QString report;
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          monitor.lines.clear();
          run(1);
          return monitor.lines.join(QLatin1Char('\n'));
        },
        limit, report, threads))
        << "the process did not survive: " << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("nothing of it is stored"))) << report.toStdString();
    EXPECT_TRUE(reopened(bricks).sameDataset(before, names[0])) << limit << " " << threads;
  }
}

// The writer's own commits in parts fail like its inserts: the failure comes
// back from finish, the thread never throws past its edge.
TEST_F(KilledTracking, TheSliceWriterReportsAFailedCommitInsteadOfEndingTheProcess)
{
  // The test drives the slice writer without a tracking job around it, so the error text can only
  // come from the writer's own finish.
  const auto cube = storeCube(makeVolume(4, 4, 20, 0.0), "cube", false);
  QString report;
  ASSERT_TRUE(runWithFileLimit(
      [&] {
        HuxScopedDatabase db(cube);
        db.open(false);
        db.createTrackingTable(QStringLiteral("rows"));
        db.beginTransaction();
        std::string error;
        {
          // The writer lives in its own block so that it is finished and destroyed before the
          // transaction is rolled back. Rolling back while it still existed would have two users
          // on one database connection.
          HuxSliceWriter writer(db, QStringLiteral("rows"), 4, 1.0);
          // Each row carries 41000 bytes, so 400 rows make about 16.4 MB against a limit of
          // 2097152 bytes. The payload passes the limit after some 51 rows, long before the loop
          // ends, so later submits meet a writer that may already have failed and must still
          // return.
          for (int i = 0; i < 400; ++i) {
            HuxSliceRow row;
            row.key = QString::number(i);
            row.raw = QByteArray(40000, char(i));
            row.display = QByteArray(1000, char(i + 1));
            writer.submit(i, std::move(row));
          }
          // The failure is taken from finish as text. An empty string would mean success, which is
          // what the check on the report at the end rules out.
          error = writer.finish();
        }
        db.rollbackTransaction();
        return QString::fromStdString(error);
      },
      rlim_t(2 << 20), report))
      << report.toStdString();
  EXPECT_FALSE(report.isEmpty());
}

// The same file as the product reopens it, for any fixture.
StoredFile reopenedFile(const HuxSeismicObject& object)
{
  HuxScopedDatabase db(object);
  db.open(true);
  db.close();
  return StoredFile::read(HuxDatabase::fileName(object));
}

// Surface picking and attribute calculation both write to the surface dataset of one synthetic
// cube, so the tests build on each other's output: an attribute run needs a completed generation
// before it. The functions returned here capture the fixture by pointer and are meant to run in a
// child process.
class KilledSurfaceJobs : public SurfaceFixture {
protected:
  void SetUp() override
  {
    // Set before the base class does its work, for the same reason as in the tracking fixture:
    // once the parent has started OpenMP threads, a forked child can no longer rely on them.
    omp_set_num_threads(1);
    SurfaceFixture::SetUp();
    SyntheticSeismic model = peaksModel(20, 20, 80);
    SyntheticReflector r;
    r.t0 = 100.0;
    r.dipInline = 0.4;
    r.coefficient = 1.0;
    model.reflectors.push_back(r);
    // Resetting the reflector drops the inline dip of 0.4 from the first one. Without it the
    // second would dip in both directions.
    r = SyntheticReflector();
    r.t0 = 220.0;
    r.dipCrossline = -0.3;
    r.coefficient = 0.8;
    model.reflectors.push_back(r);
    makeCube(model);
    // The file name can only be asked for after makeCube, which sets the cube it is derived from.
    file = HuxDatabase::fileName(HuxSeismicObject(m_cube));
    copy = dirPath() + QStringLiteral("/before.sqlite");
  }
  // deleteSmall is the one setting that varies, 20 for the earlier surfaces and 60 for the later
  // ones. Nothing is caught here: a failed run shows in the pick's log lines, where the file-limit
  // test looks for it.
  std::function<void()> generation(int deleteSmall)
  {
    return [this, deleteSmall] {
      std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(QString::fromUtf8("SURF_\xc3\xa9"));
      pick->criteria().deleteSmall = deleteSmall;
      pick->mergeSurfaces();
    };
  }
  // The surfaces must already be stored under the name used below. Unlike the generation, a
  // failing attribute job throws, and the text is kept in attributeError for the caller to return
  // from the child process.
  std::function<void()> attribute(const QString& name, int top)
  {
    return [this, name, top] {
      HuxAttributeCalJob job(nullptr);
      HuxAttributeJobSettings s;
      s.seismicReference = projectName(m_cube.dbase()) + QStringLiteral(" : ") + m_cube.path_as_string();
      s.surfaceDataset = QString::fromUtf8("SURF_\xc3\xa9");
      // The time range lies far outside the reflectors at 100 and 220, so it excludes no part of
      // the surfaces. What changes the values between two runs is the window's top.
      s.startTime = -100000;
      s.endTime = 100000;
      s.attributeType = HuxSeismicAttributeType::RMS;
      s.attributeName = name;
      s.windowTop = top;
      s.windowBottom = 8;
      try {
        job.runSettings(s);
      } catch (const std::exception& e) {
        attributeError = QString::fromLocal8Bit(e.what());
      }
    };
  }
  StoredFile reopened() { return reopenedFile(HuxSeismicObject(m_cube)); }

  QString file, copy;
  QString attributeError; // what the last attribute run in this process threw
};

// The write counts grow as 1, 2, 3, 5, 8 up to 89, close together at first and wider later,
// followed by three stops by delay alone. Several fixtures share the table, so a change here
// affects the surface, grid, post-processing and filter tests, some of which need both an old and
// a complete outcome from it.
const std::vector<JobStop> SurfaceStops = {{1, 0, 1},  {2, 0, 1},  {3, 0, 4},   {5, 0, 1},  {8, 0, 4},
                                           {13, 0, 1}, {21, 0, 4}, {34, 0, 1},  {55, 0, 1}, {89, 0, 1},
                                           {0, 2, 1},  {0, 10, 4}, {0, 30, 1}};

TEST_F(KilledSurfaceJobs, AKillDuringSurfaceGenerationLeavesTheEarlierSurfacesOrAllTheNewOnes)
{
  // Generation replaces the whole surface set under one name, so a single dataset is compared. It
  // must hold at least two surfaces, or a half-replaced set could not occur in the test.
  const QStringList names = {QString::fromUtf8("SURF_\xc3\xa9")};
  ASSERT_EQ(runKilled(generation(20), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(generation(60), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  ASSERT_GE(before.tables.value(names[0]).size(), 2);
  ASSERT_FALSE(before.sameDataset(after, names[0]));
  const KillCounts counts =
      killAtEveryStop(file, copy, generation(60), [&] { return reopened(); }, names, before, after, SurfaceStops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
}

TEST_F(KilledSurfaceJobs, AKillDuringAnAttributeRunLeavesValuesAndNameTogether)
{
  const QStringList names = {QString::fromUtf8("SURF_\xc3\xa9")};
  // The attribute run needs stored surfaces, so before is the state after a generation and a first
  // attribute. Attribute values belong to the surface dataset itself, which is why its name is the
  // only one compared.
  ASSERT_EQ(runKilled(generation(20), 0, 0), JobEnd::Completed);
  ASSERT_EQ(runKilled(attribute(QStringLiteral("RMS"), 4), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  ASSERT_TRUE(QFile::copy(file, copy));
  // A second attribute, named in another case and beyond ASCII.
  const QString second = QString::fromUtf8("rms_\xc3\x9f");
  ASSERT_EQ(runKilled(attribute(second, 12), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  ASSERT_FALSE(before.sameDataset(after, names[0]));
  ASSERT_TRUE(after.catalogue.value(names[0]).contains(second));
  // Values and name are a few writes apart: every write of the run's first part.
  std::vector<JobStop> stops;
  // Consecutive writes leave no gap in which the values could be stored without their name. Every
  // third stop, at writes 3, 6 and so on up to 39, uses four threads and the others one.
  for (int writes = 1; writes <= 40; ++writes)
    stops.push_back({writes, 0, writes % 3 == 0 ? 4 : 1});
  const KillCounts counts =
      killAtEveryStop(file, copy, attribute(second, 12), [&] { return reopened(); }, names, before, after, stops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
}

TEST_F(KilledSurfaceJobs, AFileSizeLimitEndsSurfaceAndAttributeRunsWithTheirErrorAndKeepsTheEarlierResult)
{
  const QString name = QString::fromUtf8("SURF_\xc3\xa9");
  ASSERT_EQ(runKilled(generation(20), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  // The log of a transaction holds each page it changes (64 KiB): room for one.
  const rlim_t limit = 100000;
  for (int threads : {1, 4}) {
    QString report;
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          // The pick's log may already hold lines from earlier runs. Remembering their number and
          // taking the rest keeps the report to this run: with 12 lines present, mid(12) starts at
          // the thirteenth.
          const int seen = pickLines.lines().size();
          generation(60)();
          return pickLines.lines().mid(seen).join(QLatin1Char('\n'));
        },
        limit, report, threads))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << report.toStdString();
    EXPECT_TRUE(reopened().sameDataset(before, name)) << threads;

    // The attribute run starts from the surfaces that the failed generation has just left in
    // place, so it also shows that they can still be used after that failure.
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          attribute(QStringLiteral("RMS2"), 4)();
          return attributeError;
        },
        limit, report, threads));
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << report.toStdString();
    const StoredFile now = reopened();
    EXPECT_TRUE(now.sameDataset(before, name)) << threads;
    // The name is checked apart from the dataset's content: an attribute listed in the catalogue
    // without its values would be the half-done result that must not occur.
    EXPECT_FALSE(now.catalogue.value(name).contains(QStringLiteral("RMS2")));
  }
}


// A job held to file-size limits that leave its log room for no page and for
// one: it returns with the disk's error, the file is sound and the named
// datasets read as before.
void expectAFullDiskKeeps(const std::function<QString()>& job, const std::function<StoredFile()>& reopen,
                          const StoredFile& before, const QStringList& names)
{
  // With pages of 64 KiB, or 65536 bytes, the limit of 20000 is too small for one page, while
  // 100000 holds one but not the 131072 bytes of two. The job thus fails at its first logged page
  // in one round and after it in the other.
  for (const rlim_t limit : {rlim_t(20000), rlim_t(100000)}) {
    QString report;
    // A failed assertion leaves only this helper, not the test that called it. The report must be
    // the job's error text; a job that succeeded would return an empty one and fail the next
    // check.
    ASSERT_TRUE(runWithFileLimit(job, limit, report)) << "the process did not survive: " << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << limit << ": " << report.toStdString();
    const StoredFile now = reopen();
    EXPECT_EQ(now.integrity, QStringLiteral("ok"));
    for (const QString& name : names)
      EXPECT_TRUE(now.sameDataset(before, name)) << name.toStdString() << " " << limit;
  }
}

// An attribute-grid dataset of one slice, its values filled from seed: large
// enough to take several pages of the file.
std::function<void()> storeGrid(const HuxSeismicObject& object, const QString& name, int seed, QString* error = nullptr)
{
  // Object, name and seed are copied into the function, but error is a plain pointer and must
  // outlive the call. When it is null the message is dropped, and the caller judges the run by the
  // file alone.
  return [object, name, seed, error] {
    HuxAttributeGridSlice slice;
    slice.nx = 160;
    slice.ny = 90;
    // The 14400 values depend on position and seed, so two seeds differ at each position. For k =
    // 0, seed 1 gives 104729 % 100003 = 4726, stored as 278.0, and seed 2 gives 9452, stored as
    // 556.0. The largest product stays well within an int.
    for (int k = 0; k < slice.nx * slice.ny; ++k)
      slice.values.push_back(double((k * 7919 + seed * 104729) % 100003) / 17.0);
    try {
      HuxScopedDatabase db(object);
      db.open(false);
      HuxAttributeGridJob::store(db, name, slice);
    } catch (const std::exception& e) {
      if (error)
        *error = QString::fromLocal8Bit(e.what());
    }
  };
}

TEST_F(KilledSurfaceJobs, AKillDuringAnAttributeGridStoreLeavesTheEarlierGridOrTheNewOne)
{
  const QStringList names = {QString::fromUtf8("Dip_\xc3\xa9")};
  const HuxSeismicObject object(m_cube);
  ASSERT_EQ(runKilled(storeGrid(object, names[0], 1), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(storeGrid(object, names[0], 2), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  // The whole grid is one row, so a stopped store can leave only the earlier row or the new one.
  // Both outcomes must occur among the stops for the test to mean anything.
  ASSERT_EQ(before.tables.value(names[0]).size(), 1);
  ASSERT_FALSE(before.sameDataset(after, names[0]));
  const KillCounts counts =
      killAtEveryStop(file, copy, storeGrid(object, names[0], 2), [&] { return reopened(); }, names, before, after,
                      SurfaceStops, [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
  EXPECT_GT(counts.complete, 0);
}

TEST_F(KilledSurfaceJobs, AFileSizeLimitEndsAnAttributeGridStoreWithItsErrorAndKeepsTheEarlierGrid)
{
  const QString name = QString::fromUtf8("Dip_\xc3\xa9");
  const HuxSeismicObject object(m_cube);
  ASSERT_EQ(runKilled(storeGrid(object, name, 1), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  // The error variable lives inside the job function, so each round starts with an empty text and
  // returns only its own failure.
  expectAFullDiskKeeps(
      [&] {
        QString error;
        storeGrid(object, name, 2, &error)();
        return error;
      },
      [&] { return reopened(); }, before, {name});
}

// Post-processing writes "<dataset>_NEW" from a dataset of a bricked cube:
// each surface snapped back onto the cube's extrema, or copied as it is.
class KilledPostProcessing : public ProjectFixture {
protected:
  void SetUp() override
  {
    omp_set_num_threads(1);
    ProjectFixture::SetUp();
    SyntheticTruth truth;
    // Both cubes are made from one volume, so the surfaces stored with the bricked cube match the
    // extrema in the plain one. generateCube also fills truth, which the surface points below are
    // computed from.
    const SeismicVolumeData volume = surfaceModel(12, 14).generateCube(truth);
    bricks = brickCubeFromVolume(project().root(), "bricks", volume);
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(input);
    db.setParameters(input, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;"));
    // Surfaces a few samples off the trough: back-snap moves every point.
    for (int k = 0; k < 6; ++k) {
      HuxSurface s;
      s.setName(QStringLiteral("s%1").arg(k).toStdString());
      for (int il = 1; il <= 12; ++il)
        for (int xl = 1; xl <= 14; ++xl)
          if ((il + xl + k) % 5 != 0)
            s.appendPoint(HuxPoint(il, xl, truth.time(0, il, xl) + 3.0 + 0.5 * k));
      db.saveSurface(input, s, nullptr, false, -1);
    }
    file = HuxDatabase::fileName(HuxSeismicObject(bricks));
    copy = dirPath() + QStringLiteral("/before.sqlite");
  }
  // Without back-snap the surfaces are copied, with it their points move. Both runs write the same
  // output name, which gives two results of equal row count and different content.
  std::function<void()> run(bool backsnap)
  {
    return [this, backsnap] {
      HuxSurfacePostProcessOptions options;
      options.backsnap = backsnap;
      options.maxShift = 8;
      try {
        HuxSurfacePostProcess::run(bricks, input, cube, options, [](int, int) { return true; });
      } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
      }
    };
  }
  StoredFile reopened() { return reopenedFile(HuxSeismicObject(bricks)); }

  const QString input = QString::fromUtf8("SURF_\xc3\xa9");
  DBaseRef<DBaseObject> bricks, cube;
  QString file, copy;
  QString error; // what the last run in this process threw
};

TEST_F(KilledPostProcessing, AKillLeavesTheEarlierOutputOrTheWholeNewOne)
{
  // The input is listed beside the output, so each stop also checks that the dataset being read is
  // unharmed.
  const QStringList names = {HuxSurfacePostProcess::outputName(input), input};
  ASSERT_EQ(runKilled(run(false), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(run(true), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  ASSERT_EQ(before.tables.value(names[0]).size(), after.tables.value(names[0]).size());
  ASSERT_GE(before.tables.value(names[0]).size(), 6);
  ASSERT_FALSE(before.sameDataset(after, names[0]));
  ASSERT_TRUE(before.sameDataset(after, names[1])) << "the input is read, never written";
  const KillCounts counts =
      killAtEveryStop(file, copy, run(true), [&] { return reopened(); }, names, before, after, SurfaceStops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
  EXPECT_EQ(counts.mixed, 0);
}

TEST_F(KilledPostProcessing, AFileSizeLimitEndsTheRunWithItsErrorAndKeepsTheEarlierOutput)
{
  const QString output = HuxSurfacePostProcess::outputName(input);
  ASSERT_EQ(runKilled(run(false), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  expectAFullDiskKeeps(
      [&] {
        run(true)();
        return error;
      },
      [&] { return reopened(); }, before, {output, input});
}


// The trackline filter stores the tracklines it passes as a tracking dataset
// of their 2D line, beside the source tracking.
class KilledFilteredTracking : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    // A single line of 300 traces with 40 samples each, spaced 25 apart along a fixed direction.
    // The amplitudes are constant because the filter's save works on tracklines and not on the
    // samples.
    SeismicVolumeData d;
    d.crosslineRange[0] = 1;
    d.crosslineRange[1] = 300;
    d.nSamples = 40;
    d.sampleInterval = 4.0;
    d.samples.assign(300 * 40, 0.5f);
    d.live.assign(300, 1);
    for (int k = 0; k < 300; ++k) {
      d.x.push_back(419680.46 + 25.0 * k * std::cos(2.3));
      d.y.push_back(6722924.21 + 25.0 * k * std::sin(2.3));
    }
    line = DBaseSeismicLine::createFromVolume(project().root(), "L1", d);
    // The braces are needed: with parentheses this would declare a function that takes a parameter
    // named line, not a database object.
    HuxScopedDatabase db{HuxSeismicObject(line)};
    ASSERT_TRUE(db.open(false));
    db.setParameters(source, QStringLiteral("DATASET_TYPE=%1;").arg(huxDatasetTypeText(HuxDatasetType::Tracking2D)));
    db.createTrackingTable(source);
    db.addTrackingRecord(source, line.name(), tracklines(0, 400));
    db.close();
    file = HuxDatabase::fileName(HuxSeismicObject(line));
    copy = dirPath() + QStringLiteral("/before.sqlite");
  }
  // count tracklines of 30 points each, their times shifted by seed: the
  // filter's output of two different runs.
  static vtkSmartPointer<vtkPolyData> tracklines(int seed, int count)
  {
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    for (int t = 0; t < count; ++t) {
      lines->InsertNextCell(30);
      // Positions wrap at the end of the line and stay within 1 to 300. Trackline 39 starts at
      // 274, reaches 300 at k = 26 and goes on at 1. The loop must insert exactly the 30 points
      // announced to InsertNextCell, or the cell array would be inconsistent.
      for (int k = 0; k < 30; ++k)
        lines->InsertCellPoint(points->InsertNextPoint(1 + (t * 7 + k) % 300, 0.0, 8.0 + t % 37 + 0.25 * seed + 0.1 * k));
    }
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(lines);
    return poly;
  }
  // A save can fail in two ways that are kept apart: a refusal is returned as text, empty when the
  // dataset was stored, while a database error is thrown and ends up in error.
  std::function<void()> save(int seed, int count)
  {
    return [this, seed, count] {
      try {
        refused = storeFilteredTracking(HuxSeismicObject(line), line.name(), source, output, tracklines(seed, count));
      } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
      }
    };
  }
  StoredFile reopened() { return reopenedFile(HuxSeismicObject(line)); }

  const QString source = QStringLiteral("LINE");
  const QString output = QString::fromUtf8("LINE_filtered_\xc3\xa9");
  DBaseRef<DBaseSeismicLine> line;
  QString file, copy;
  QString refused, error; // what the last save in this process said
};

TEST_F(KilledFilteredTracking, AKillDuringTheSaveLeavesTheEarlierFilteredTrackingOrTheNewOne)
{
  const QStringList names = {output, source};
  // The two runs differ both in seed and in count, 120 against 260 tracklines, so a mixture of
  // them would match neither state.
  ASSERT_EQ(runKilled(save(1, 120), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(save(2, 260), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  ASSERT_TRUE(before.catalogue.contains(output));
  ASSERT_FALSE(before.tables.value(output).isEmpty());
  ASSERT_FALSE(before.sameDataset(after, output));
  ASSERT_TRUE(before.sameDataset(after, source)) << "the source is read, never written";
  const KillCounts counts =
      killAtEveryStop(file, copy, save(2, 260), [&] { return reopened(); }, names, before, after, SurfaceStops,
                      [](const std::string& what) { ADD_FAILURE() << what; });
  EXPECT_GT(counts.old, 0);
  EXPECT_GT(counts.complete, 0);
}

TEST_F(KilledFilteredTracking, AFileSizeLimitEndsTheSaveWithItsErrorAndKeepsTheEarlierFilteredTracking)
{
  // Called directly in the test's own process, so that refused and error can be read afterwards; a
  // child process would keep them to itself.
  save(1, 120)();
  ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const StoredFile before = reopened();
  expectAFullDiskKeeps(
      [&] {
        // The 2600 tracklines have 78000 points, ten times as many as in the kill test, so the new
        // dataset is far larger than the one it would replace.
        save(2, 2600)();
        return error;
      },
      [&] { return reopened(); }, before, {output, source});
}

// The save refuses what would replace its source or store nothing, and keeps
// the earlier dataset then.
TEST_F(KilledFilteredTracking, RefusedSavesKeepEveryDataset)
{
  save(1, 120)();
  ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
  const StoredFile before = reopened();
  // The names cover a blank one, the source in another case and the source between spaces: the
  // comparison with the source ignores both case and surrounding blanks. The last case has a valid
  // name but no trackline, and must not empty the earlier dataset.
  const struct {
    QString name;
    int count;
    const char* says;
  } cases[] = {{QStringLiteral("  "), 10, "needs a name"},
               {QStringLiteral("line"), 10, "cannot replace its source"},
               {QStringLiteral(" LINE "), 10, "cannot replace its source"},
               {output, 0, "No trackline passes"}};
  for (const auto& c : cases) {
    refused.clear();
    refused = storeFilteredTracking(HuxSeismicObject(line), line.name(), source, c.name, tracklines(3, c.count));
    EXPECT_TRUE(refused.contains(QLatin1String(c.says))) << c.name.toStdString() << ": " << refused.toStdString();
    const StoredFile now = reopened();
    EXPECT_TRUE(now.sameDataset(before, output)) << c.name.toStdString();
    EXPECT_TRUE(now.sameDataset(before, source)) << c.name.toStdString();
  }
}


// Geobody growth writes a bricked cube of arrival times and then its object
// in the project; a stopped run leaves neither half of it behind.
class KilledGeobody : public ProjectFixture {
protected:
  void SetUp() override
  {
    omp_set_num_threads(1);
    ProjectFixture::SetUp();
    // 40 inlines 301..379 step 2, 30 crosslines, 100 samples, on a survey
    // turned by 135 degrees: slowness 1 in an ellipsoid, 10 outside.
    SeismicVolumeData v;
    // The counts agree with the ranges: (379 - 301) / 2 + 1 = 40 inlines, 69 - 40 + 1 = 30
    // crosslines, and samples from 200 to 200 + 4 * 99 = 596. Changing one means changing the
    // run's ranges below and the grid text the kill test expects.
    const int ni = 40, nj = 30, nk = 100;
    v.inlineRange[0] = 301;
    v.inlineRange[1] = 379;
    v.inlineRange[2] = 2;
    v.crosslineRange[0] = 40;
    v.crosslineRange[1] = 69;
    v.crosslineRange[2] = 1;
    v.firstSample = 200.0;
    v.sampleInterval = 4.0;
    v.nSamples = nk;
    const double a = 135.0 * 3.14159265358979 / 180.0;
    v.transX[0] = 6.25 * std::cos(a);
    v.transX[1] = -10.0 * std::sin(a);
    v.transX[2] = 419680.46;
    v.transY[0] = 6.25 * std::sin(a);
    v.transY[1] = 10.0 * std::cos(a);
    v.transY[2] = 6722924.21;
    // Samples are appended with the inline outermost and the time innermost, so sample (i, j, k)
    // sits at index (i * 30 + j) * 100 + k. The ellipsoid spans i from 6 to 34, j from 4 to 26 and
    // k from 10 to 90 and so touches no side of the cube.
    for (int i = 0; i < ni; ++i)
      for (int j = 0; j < nj; ++j)
        for (int k = 0; k < nk; ++k) {
          const double r = std::pow((i - 20) / 14.0, 2) + std::pow((j - 15) / 11.0, 2) + std::pow((k - 50) / 40.0, 2);
          v.samples.push_back(r <= 1.0 ? 1.0f : 10.0f);
        }
    v.live.assign(std::size_t(ni) * nj, 1);
    brickCubeFromVolume(project().root(), "slow", v, 8);
    run.inlines[0] = run.inlineBox[0] = 301;
    run.inlines[1] = run.inlineBox[1] = 379;
    run.inlines[2] = 2;
    run.crosslines[0] = run.crosslineBox[0] = 40;
    run.crosslines[1] = run.crosslineBox[1] = 69;
    run.crosslines[2] = 1;
    run.times[0] = run.timeBox[0] = 200.0;
    run.times[1] = run.timeBox[1] = 200.0 + 4.0 * (nk - 1);
    run.times[2] = 4.0;
    // Both seeds lie in the ellipsoid. The first maps to i = 20, j = 15, k = 50, its centre; the
    // second to i = 17, j = 10, k = 45, where r is about 0.27.
    run.seeds = {{341, 55, 400.0}, {335, 50, 380.0}};
    run.threshold = 5.0f;
    run.amplitudeMax = 10.0f;
    // An earlier body that no later run may touch.
    ASSERT_EQ(runKilled(grow(QStringLiteral("earlier")), 0, 0), JobEnd::Completed);
    // The project is closed before its file is copied, so the copy is a settled state. It already
    // contains the earlier body, which is therefore present again after each restore.
    Projects::closeAll();
    projectCopy = dirPath() + QStringLiteral("/before.db");
    ASSERT_TRUE(QFile::copy(path(), projectCopy));
  }
  // A run as the host makes it: the project opened afresh, the input found by name;
  // killAt > 0 stops it where the march has accepted that many samples.
  std::function<void()> grow(const QString& name, std::int64_t killAt = 0)
  {
    return [this, name, killAt] {
      Projects::closeAll();
      DBase& p = Projects::open(path()).project();
      // The name is set on a copy, so the fixture's run keeps its settings for the next call.
      GeobodyGrowthRun r = run;
      r.name = name;
      try {
        refused = growGeobodyCube(p, DBaseRef<DBaseSeismicBrickCube>(p.root().child(QStringLiteral("slow"))), r,
                                  [killAt](std::int64_t accepted, std::int64_t) {
                                    // The comparison is with at least killAt, since the callback
                                    // need not see each count. With killAt 0 it just lets the
                                    // march go on.
                                    if (killAt > 0 && accepted >= killAt) {
                                      // The byte written to the pipe announces that the chosen
                                      // point is reached. The process then waits to be killed;
                                      // pause returns after a handled signal, hence the loop
                                      // around it.
                                      const char inside = 'c';
                                      (void)::write(WriteTrap::pipe, &inside, 1);
                                      for (;;)
                                        pause();
                                    }
                                    return true;
                                  });
      } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
      }
      Projects::closeAll();
    };
  }
  // The stored body of that name: its grid and brick file ("" and none when absent).
  struct Body {
    bool exists = false;
    QString grid;
    QByteArray bricks;
    int children = 0;
  };
  Body body(const QString& name)
  {
    Body b;
    DBase& p = Projects::open(path()).project();
    // For an absent name the defaults are returned, so callers can compare bodies without a
    // special case. The project is closed again on both paths, because later steps copy or replace
    // its file.
    if (p.root().child_exists(name)) {
      const DBaseRef<DBaseSeismicBrickCube> cube(p.root().child(name));
      b.exists = true;
      const SeismicCubeGeometry& g = cube->geometry();
      b.grid = QStringLiteral("%1 %2 %3 / %4 %5 %6 / %7 %8 %9")
                   .arg(g.inlineRange[0]).arg(g.inlineRange[1]).arg(g.inlineRange[2])
                   .arg(g.crosslineRange[0]).arg(g.crosslineRange[1]).arg(g.crosslineRange[2])
                   .arg(g.timesliceRange[0]).arg(g.timesliceRange[1]).arg(g.timesliceRange[2]);
      QFile f(cube->kvfPath());
      if (f.open(QIODevice::ReadOnly))
        b.bricks = f.readAll();
      cube.for_each_child([&](DBaseRef<DBaseObject>) {
        ++b.children;
        return true;
      });
    }
    Projects::closeAll();
    return b;
  }
  QString folder(const QString& name)
  {
    const QString f = DBaseSeismicBrickCube::folderFor(Projects::open(path()).project(), name);
    Projects::closeAll();
    return f;
  }
  void restore(const QString& name)
  {
    Projects::closeAll();
    // The folder goes first, since finding it opens the project, which must happen before the
    // project's file is removed. Doing it later would open a project that is no longer there.
    QDir(folder(name)).removeRecursively();
    // The side files have to go with the database: SQLite could otherwise apply a killed run's log
    // to the restored copy. The main file must go too, as QFile::copy does not overwrite.
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
      QFile::remove(path() + QLatin1String(tail));
    ASSERT_TRUE(QFile::copy(projectCopy, path()));
  }

  GeobodyGrowthRun run;
  QString projectCopy;
  QString refused, error; // what the last run in this process said
};

TEST_F(KilledGeobody, AKillLeavesNoBodyOrAWholeOneAndNeverBlocksTheNextRun)
{
  const QString name = QString::fromUtf8("body_\xc3\xa9");
  const Body earlier = body(QStringLiteral("earlier"));
  ASSERT_TRUE(earlier.exists);
  ASSERT_GT(earlier.bricks.size(), 1000);
  const StoredFile before = StoredFile::read(path());
  ASSERT_EQ(runKilled(grow(name), 0, 0), JobEnd::Completed);
  const Body complete = body(name);
  const StoredFile after = StoredFile::read(path());
  ASSERT_TRUE(complete.exists);
  ASSERT_EQ(complete.grid, QStringLiteral("301 379 2 / 40 69 1 / 200 596 4"));
  ASSERT_GT(complete.bricks.size(), 1000);
  ASSERT_EQ(complete.children, 1) << "the outline";
  ASSERT_NE(before.tables, after.tables);

  struct Stop {
    int writes, delayMs;
    std::int64_t accepted;
  };
  // Each entry sets one of the three ways to stop: at a write, after a delay, or once the march
  // has accepted a number of samples. The 20000 accepted samples are fewer than the roughly 25800
  // in the ellipsoid, so that stop falls late in the body's growth.
  const Stop stops[] = {{1, 0, 0},  {2, 0, 0},  {3, 0, 0},  {5, 0, 0},  {8, 0, 0},  {13, 0, 0},
                        {21, 0, 0}, {0, 0, 1000}, {0, 0, 20000}, {0, 1, 0},  {0, 3, 0},  {0, 8, 0},
                        {0, 20, 0}, {0, 50, 0}, {0, 120, 0}};
  int none = 0, whole = 0;
  for (const Stop& stop : stops) {
    const std::string where = " at write " + std::to_string(stop.writes) + " / " + std::to_string(stop.delayMs) +
                              " ms / sample " + std::to_string(stop.accepted);
    restore(name);
    const JobEnd end = runKilled(grow(name, stop.accepted), stop.writes, stop.delayMs);
    // A run that completes before its stop is accepted here, since a long delay can outlast the
    // job; only a run that failed by itself ends the test.
    ASSERT_NE(end, JobEnd::Failed) << where;
    const Body now = body(name);
    const StoredFile stored = StoredFile::read(path());
    EXPECT_EQ(stored.integrity, QStringLiteral("ok")) << where;
    const Body earlierNow = body(QStringLiteral("earlier"));
    EXPECT_TRUE(earlierNow.exists && earlierNow.bricks == earlier.bricks) << where;
    // A body that can be found must equal the complete one in grid, bricks, outline and project
    // tables. Finding the object alone would not show that its brick file is whole.
    if (now.exists) {
      ++whole;
      EXPECT_EQ(now.grid, complete.grid) << where;
      EXPECT_TRUE(now.bricks == complete.bricks) << where << ": " << now.bricks.size() << " bytes";
      EXPECT_EQ(now.children, 1) << where;
      EXPECT_TRUE(stored.tables == after.tables) << where;
    } else {
      ++none;
      EXPECT_TRUE(stored.tables == before.tables) << "half a body in the project" << where;
      // A missing body is right only for a run that was stopped; one that reported completion must
      // have stored it.
      EXPECT_FALSE(end == JobEnd::Completed) << where;
      // Whatever the stopped run left, the next run stores the whole body.
      refused.clear();
      // There is no restore before this run, so it starts from what the stopped one left, such as
      // a partly filled folder, and must still reach the same bytes as an undisturbed run.
      ASSERT_EQ(runKilled(grow(name), 0, 0), JobEnd::Completed);
      const Body again = body(name);
      EXPECT_TRUE(again.exists) << "the re-run is blocked" << where;
      EXPECT_TRUE(again.bricks == complete.bricks) << where;
    }
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(whole, 0);
}

TEST_F(KilledGeobody, AFileSizeLimitEndsTheRunWithItsErrorAndLeavesNoBody)
{
  const QString name = QString::fromUtf8("body_\xc3\xa9");
  const Body earlier = body(QStringLiteral("earlier"));
  const StoredFile before = StoredFile::read(path());
  // Room for a part of the brick file; then for all of it but not the project's change.
  for (const rlim_t limit : {rlim_t(20000), rlim_t(200000)}) {
    restore(name);
    QString report;
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          grow(name)();
          // The failure may be thrown or returned as a refusal, so both texts are joined. An empty
          // result would mean that the run noticed nothing.
          return error + refused;
        },
        limit, report))
        << "the process did not survive: " << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Cannot write brick file")) || report.contains(QStringLiteral("disk")) ||
                report.contains(QStringLiteral("full")) || report.contains(QStringLiteral("too large")))
        << limit << ": " << report.toStdString();
    EXPECT_FALSE(body(name).exists) << limit;
    EXPECT_TRUE(StoredFile::read(path()).tables == before.tables) << limit;
    EXPECT_TRUE(body(QStringLiteral("earlier")).bricks == earlier.bricks) << limit;
    // Apart from the project's tables, the brick file itself must be gone: it is written before
    // the object, so a failure at the object would otherwise leave it behind.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder(name)).filePath(QStringLiteral("cube.kvf")))) << limit;
    // The run is repeated without a limit and without a restore, which shows that a failed run
    // does not stand in the way of the next one.
    ASSERT_EQ(runKilled(grow(name), 0, 0), JobEnd::Completed);
    EXPECT_TRUE(body(name).exists) << "the re-run is blocked after " << limit;
  }
}

} // namespace
