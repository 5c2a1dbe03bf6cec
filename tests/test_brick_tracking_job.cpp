// The tracking job on bricked cubes: batches of as many bricks as threads
// with their progress, tables and timing lines, cancellation between batches
// through the event loop, and the directions switched on.

#include "TrackingJobFixture.h"

#include "HuxBrickTracking.h"

#include <QCoreApplication>
#include "ThreadCount.h"

#include <gtest/gtest.h>
#include <omp.h>

using namespace Kalvor;

namespace {


} // namespace

class BrickTrackingJob : public TrackingJobFixture {
protected:
  // 120 inlines, 20 crosslines, 40 samples in bricks of 32 with border 2:
  // 5 x 1 x 2 = 10 bricks.
  void SetUp() override
  {
    TrackingJobFixture::SetUp();
    bricks = storeBricks(makeVolume(120, 20, 40, 0.0), "bricks", 32, 2);
  }
  DBaseRef<DBaseSeismicBrickCube> bricks;
};

TEST_F(BrickTrackingJob, TenBricksOnFourThreadsRunInThreeBatchesIntoTheTables)
{
  ThreadCount four(4);
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, bricks);
  job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
  job.extraStep = 4;
  job.run();

  EXPECT_EQ(monitor.progress, (std::vector<int>{0, 40, 80, 100, 100}));
  EXPECT_TRUE(monitor.lines.contains("Initializing dataset table: XLDIA"));
  EXPECT_TRUE(monitor.lines.contains(" Tracking 10 bricks using 4 threads."));
  ASSERT_EQ(monitor.linesStartingWith(" load brick time = ").size(), 1);
  EXPECT_TRUE(monitor.lines.last().startsWith(" save track time = "));
  EXPECT_EQ(monitor.linesStartingWith(" track brick time = ").size(), 1);
  EXPECT_TRUE(monitor.linesStartingWith(" load brick time = ")[0].endsWith("s (async so should be close to 0)."));

  const char* const tables[] = {"INL", "XL", "ILDIA", "XLDIA"};
  for (int type = 0; type < 4; ++type) {
    const QString p = parameters(bricks, tables[type]);
    EXPECT_TRUE(p.contains("START_TIME=0;END_TIME=156;INT_TIME=4;EXTRA_STEP=4;SNAP_MODE=3;")) << p.toStdString();
    const auto r = rows(bricks, tables[type], true);
    ASSERT_EQ(r.size(), 10u) << tables[type];
    int withHorizons = 0;
    for (const auto& [key, row] : r) {
      EXPECT_EQ(row.trackingType, type);
      HuxBrickTracking record;
      record.fromByteArray(row.raw);
      EXPECT_EQ(QString::number(record.brickId()), key);
      // Slices k = 0, 4, 8, ...: the extra step.
      for (const auto& [id, slice] : record.slices())
        EXPECT_EQ(id % 4, 0);
      QList<HuxHorizon> horizons;
      record.horizons(horizons);
      withHorizons += !horizons.isEmpty();
    }
    EXPECT_GE(withHorizons, 5) << tables[type];
  }
}

TEST_F(BrickTrackingJob, CancelBetweenBatchesKeepsTheBatchesStored)
{
  ThreadCount four(4);
  // Cancel pressed while the pass of the given progress call reports: the
  // job gives the event loop its turn right after.
  const struct { int pressedAt; size_t stored; } cases[] = {{2, 0}, {3, 4}};
  for (const auto& c : cases) {
    monitor.lines.clear();
    monitor.progress.clear();
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, bricks);
    job.inlineEnabled = true;
    monitor.onProgress = [&](int calls) {
      if (calls == c.pressedAt)
        QMetaObject::invokeMethod(qApp, [&job] { job.cancelRequested = true; }, Qt::QueuedConnection);
    };
    job.run();
    monitor.onProgress = nullptr;
    EXPECT_TRUE(job.cancelRequested);
    EXPECT_EQ(rows(bricks, "INL", true).size(), c.stored) << c.pressedAt;
    EXPECT_TRUE(datasets(bricks).contains("INL"));
    EXPECT_EQ(monitor.progress.back(), 100);
    EXPECT_TRUE(monitor.lines.contains(QStringLiteral("Tracking cancelled: %1 of 10 bricks were tracked and stored; "
                                                      "the other %2 were not tracked.")
                                           .arg(c.stored)
                                           .arg(10 - c.stored)))
        << monitor.lines.join('\n').toStdString();
  }
}

// Cancel pressed while a brick is tracked is seen after the direction in
// hand: the brick is not stored, no other brick is begun, and the running
// page says how many bricks were kept.
TEST_F(BrickTrackingJob, CancelDuringABrickStopsAfterItsDirectionAndSaysWhatWasKept)
{
  ThreadCount one(1);
  // Event turns: one before each batch, one after each direction; with one
  // thread a batch is one brick of four directions.
  const struct { int pressedAtTurn; size_t stored; } cases[] = {{3, 0}, {5, 0}, {8, 1}, {9, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressedAtTurn);
    monitor.lines.clear();
    monitor.progress.clear();
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, bricks);
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
    int turns = 0;
    monitor.onEventTurn = [&] {
      if (++turns == c.pressedAtTurn)
        job.cancelRequested = true;
    };
    job.run();
    monitor.onEventTurn = nullptr;
    for (const char* table : {"INL", "XL", "ILDIA", "XLDIA"})
      EXPECT_EQ(rows(bricks, table, true).size(), c.stored) << table;
    EXPECT_EQ(monitor.lines.last(), QStringLiteral("Tracking cancelled: %1 of 10 bricks were tracked and stored; "
                                                   "the other %2 were not tracked.")
                                        .arg(c.stored)
                                        .arg(10 - c.stored));
    // No brick is begun after the press: at most the batch loop's own turn follows it.
    EXPECT_LE(turns, c.pressedAtTurn + 1);
  }
}

TEST_F(BrickTrackingJob, OnlyTheDirectionsSwitchedOnAreTracked)
{
  HuxTrackingJob none(nullptr, nullptr);
  prepare(none, bricks);
  none.run();
  EXPECT_EQ(monitor.lines, QStringList{"nothing to do.."});
  EXPECT_TRUE(datasets(bricks).isEmpty());

  HuxTrackingJob one(nullptr, nullptr);
  prepare(one, bricks);
  one.crosslineDiagonalEnabled = true;
  one.run();
  EXPECT_EQ(datasets(bricks), QStringList{"XLDIA"});
  for (const auto& [key, row] : rows(bricks, "XLDIA", true)) {
    HuxBrickTracking record;
    record.fromByteArray(row.raw);
    EXPECT_EQ(record.trackingType(), 3);
    EXPECT_EQ(record.slices().size(), 57u); // 2 * core + 1 diagonals
  }
}

TEST_F(BrickTrackingJob, APickedLineIsReadWholeFromTheBricks)
{
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, bricks);
  job.snapMode = 2;
  job.seismicReference += "->Inline60";
  job.run();
  ASSERT_TRUE(job.displayData);
  EXPECT_GE(job.displayData->GetNumberOfPoints(), 20);
  EXPECT_TRUE(datasets(bricks).isEmpty());
}
