// Jobs stopped at any moment: killed at their n-th file write or after a
// fixed delay, or held to a file-size limit as on a full disk. Each dataset
// they write reads back afterwards as it was before the run or as a
// complete run leaves it, byte for byte; a failed write ends the job with its
// error and the process alive.

#include "KilledJob.h"
#include "TrackingJobFixture.h"

#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSliceWriter.h"
#include "HuxSlice.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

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
  std::function<void()> run(const DBaseRef<DBaseSeismicCube>& cube, int snapMode)
  {
    return [this, cube, snapMode] {
      HuxTrackingJob job(nullptr, nullptr);
      setUpRun(job, cube, snapMode);
      job.run();
    };
  }
  static void removeFiles(const QString& file)
  {
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
      QFile::remove(file + QLatin1String(tail));
  }
  static void restore(const QString& copy, const QString& file)
  {
    removeFiles(file);
    ASSERT_TRUE(QFile::copy(copy, file));
  }
  // The file as the product reopens it (which also removes what a killed job staged).
  static StoredFile reopened(const DBaseRefIFace& object)
  {
    HuxScopedDatabase db(object);
    db.open(true);
    db.close();
    return StoredFile::read(HuxDatabase::fileName(HuxSeismicObject(object)));
  }
};

TEST_F(KilledTracking, AKillAtAnyWriteLeavesEachDirectionAsBeforeOrComplete)
{
  const auto cube = storeCube(makeVolume(16, 14, 80, 0.0), "cube", true);
  const QString file = HuxDatabase::fileName(HuxSeismicObject(cube));
  const QString copy = dirPath() + QStringLiteral("/before.sqlite");
  ASSERT_EQ(runKilled(run(cube, 3), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(cube);
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(run(cube, 1), 0, 0, 4), JobEnd::Completed);
  const StoredFile after = reopened(cube);
  for (const QString& name : names) {
    ASSERT_TRUE(before.catalogue.contains(name)) << name.toStdString();
    ASSERT_GT(before.tables.value(name).size(), 5) << name.toStdString();
    // The two runs store different rows: the test can tell them apart.
    ASSERT_FALSE(before.sameDataset(after, name)) << name.toStdString();
  }

  struct Stop { int writes, delayMs, threads; };
  const Stop stops[] = {{1, 0, 1},   {2, 0, 1},   {4, 0, 4},    {9, 0, 1},    {17, 0, 4},  {33, 0, 1},
                        {65, 0, 4},  {129, 0, 1}, {257, 0, 4},  {513, 0, 1},  {1025, 0, 1}, {0, 3, 1},
                        {0, 15, 4},  {0, 40, 1},  {0, 120, 4}};
  int old = 0, complete = 0, mixed = 0;
  for (const Stop& stop : stops) {
    restore(copy, file);
    const JobEnd end = runKilled(run(cube, 1), stop.writes, stop.delayMs, stop.threads);
    ASSERT_NE(end, JobEnd::Failed) << stop.writes << " " << stop.delayMs;
    const StoredFile now = reopened(cube);
    EXPECT_EQ(now.integrity, QStringLiteral("ok"));
    for (const QString& table : now.tables.keys())
      EXPECT_FALSE(huxIsStagingName(table)) << table.toStdString() << " left after write " << stop.writes;
    int asBefore = 0;
    for (const QString& name : names) {
      const bool wasBefore = now.sameDataset(before, name), isAfter = now.sameDataset(after, name);
      EXPECT_TRUE(wasBefore || isAfter) << name.toStdString() << " half written at write " << stop.writes
                                        << " / " << stop.delayMs << " ms: " << now.tables.value(name).size()
                                        << " rows";
      asBefore += wasBefore;
    }
    if (end == JobEnd::Completed) {
      EXPECT_EQ(asBefore, 0) << stop.writes;
    }
    if (stop.writes == 1) {
      EXPECT_EQ(asBefore, names.size()) << "nothing of the run is stored before its first write";
    }
    old += asBefore == names.size();
    complete += asBefore == 0;
    mixed += asBefore > 0 && asBefore < names.size();
  }
  // The table reaches every state: none of the run, some directions, all of it.
  EXPECT_GT(old, 0);
  EXPECT_GT(mixed, 0);
  EXPECT_GT(complete, 0);
}

TEST_F(KilledTracking, AFileSizeLimitEndsTheRunWithItsErrorAndKeepsTheEarlierDatasets)
{
  const auto cube = storeCube(makeVolume(16, 14, 80, 0.0), "cube", true);
  const QString file = HuxDatabase::fileName(HuxSeismicObject(cube));
  ASSERT_EQ(runKilled(run(cube, 3), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened(cube);
  const qint64 size = QFileInfo(file).size();
  // Room for a part of the run: the first directions' rows, not the last.
  for (const int threads : {1, 4}) {
    QString report;
    ASSERT_TRUE(runWithFileLimit(
        [&] {
          monitor.lines.clear();
          run(cube, 1)();
          return monitor.lines.join(QLatin1Char('\n'));
        },
        rlim_t(size / 2), report, threads))
        << "the process did not survive: " << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Error: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("nothing of it is stored"))) << report.toStdString();
    const StoredFile now = reopened(cube);
    EXPECT_EQ(now.integrity, QStringLiteral("ok"));
    for (const QString& name : names)
      EXPECT_TRUE(now.sameDataset(before, name)) << name.toStdString() << " " << threads;
  }
}

// The writer's own commits in parts fail like its inserts: the failure comes
// back from finish, the thread never throws past its edge.
TEST_F(KilledTracking, TheSliceWriterReportsAFailedCommitInsteadOfEndingTheProcess)
{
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
          HuxSliceWriter writer(db, QStringLiteral("rows"), 4, 1.0);
          for (int i = 0; i < 400; ++i) {
            HuxSliceRow row;
            row.key = QString::number(i);
            row.raw = QByteArray(40000, char(i));
            row.display = QByteArray(1000, char(i + 1));
            writer.submit(i, std::move(row));
          }
          error = writer.finish();
        }
        db.rollbackTransaction();
        return QString::fromStdString(error);
      },
      rlim_t(2 << 20), report))
      << report.toStdString();
  EXPECT_FALSE(report.isEmpty());
}

} // namespace
