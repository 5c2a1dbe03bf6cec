// The tracking job on regular cubes: the four datasets with their parameter
// texts and rows, the messages of a cube without crossline optimisation,
// progress, diagonal order and deletion skips, a single picked slice, the
// same tables for 1 and 8 threads, and workers' failures kept inside their loop.

#include "TrackingJobFixture.h"

#include "HuxWorkerFailure.h"
#include "VtkByteArray.h"

#include "ThreadCount.h"

#include <QFile>

#include <gtest/gtest.h>
#include <omp.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <set>

using namespace Kalvor;

namespace {


// Sums over all horizons of a slice, for comparison with the number of points in the stored VTK
// data.
int pointCount(const HuxSlice& s)
{
  int n = 0;
  for (const HuxHorizon& h : s.horizons())
    n += h.size();
  return n;
}

} // namespace

TEST_F(TrackingJobFixture, FullCubeRunWritesTheFourDatasetsWithTheirParametersAndRows)
{
  // 80 samples at 4 ms end at 79 * 4 = 316 ms, the END_TIME expected below. The last argument
  // stores the cube with the crossline optimisation that the other three directions need.
  const auto cube = storeCube(makeVolume(12, 10, 80, 0.0), "cube", true);
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, cube);
  job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
  job.run();

  // The text depends on the snap mode, so the 3 given here must agree with SNAP_MODE=3 in the
  // ranges.
  const QString criteria = QString::fromStdString(job.trackCriteria.asString() + job.stopCriteria.asString(3));
  const QString ranges = "START_INLINE=1;END_INLINE=12;INT_INLINE=1;START_CROSSLINE=1;END_CROSSLINE=10;"
                         "INT_CROSSLINE=1;START_TIME=0;END_TIME=316;INT_TIME=4;SNAP_MODE=3;";
  const struct { const char* table; const char* type; } directions[] = {
      {"INL", "INLINE_TRACKING;"}, {"XL", "CROSSLINE_TRACKING;"}, {"ILDIA", "INLINE_DIAGONAL_TRACKING;"},
      {"XLDIA", "CROSSLINE_DIAGONAL_TRACKING;"}};
  for (const auto& d : directions)
    EXPECT_EQ(parameters(cube, d.table), QString("DATASET_TYPE=") + d.type + ranges + criteria) << d.table;

  // One row per slice with horizons, keyed as the slice, both blobs set.
  std::set<QString> inlines, diagonals;
  // Inline rows are keyed by the inline number. Diagonal rows are keyed by their first cell as
  // inline-crossline: 1-9 down to 1-2, then 1-1 to 11-1, which makes 19 possible keys. The
  // single-cell corners 1-10 and 12-1 are not among them.
  for (int i = 1; i <= 12; ++i)
    inlines.insert(QString::number(i));
  for (int c = 9; c > 1; --c)
    diagonals.insert(QString("1-%1").arg(c));
  for (int i = 1; i <= 11; ++i)
    diagonals.insert(QString("%1-1").arg(i));
  const auto inl = rows(cube, "INL");
  const auto dia = rows(cube, "ILDIA");
  EXPECT_EQ(inl.size(), 12u);
  for (const auto& [key, row] : inl) {
    EXPECT_TRUE(inlines.count(key)) << key.toStdString();
    HuxSlice slice;
    slice.fromByteArray(row.raw);
    // The key and the id inside the raw blob must agree, as either may be used to identify the
    // slice.
    EXPECT_EQ(QString::number(slice.id()), key);
    EXPECT_EQ(slice.trackingType(), 0);
    const vtkSmartPointer<vtkDataSet> data = QByteArrayToVTKDataSet(row.vtk);
    // SafeDownCast gives null for another kind of data set, and the ASSERT stops the test before
    // the pointer is used.
    auto* poly = vtkPolyData::SafeDownCast(data);
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->GetNumberOfPoints(), pointCount(slice));
    for (const HuxHorizon& h : slice.horizons())
      for (const HuxPoint& p : h.points())
        EXPECT_EQ(p.iline(), slice.id());
  }
  // Only a lower bound: a short diagonal may yield no horizon, and a slice without horizons gets
  // no row.
  EXPECT_GE(dia.size(), 12u);
  for (const auto& [key, row] : dia)
    EXPECT_TRUE(diagonals.count(key)) << key.toStdString();
  EXPECT_EQ(rows(cube, "XL").size(), 10u);

  for (const char* line : {"inline tracking...", "crossline tracking...", "inline diagonal tracking...",
                           "crossline diagonal tracking...", "tracking inline 7...", "tracking crossline 3...",
                           "tracking inline diagonal from inline 1, crossline 9...",
                           "tracking crossline diagonal from inline 4, crossline 10..."})
    EXPECT_TRUE(monitor.lines.contains(line)) << line;
  // One synchronisation for each of the four directions, not one per slice.
  EXPECT_EQ(monitor.lines.count("synchronizing with database..."), 4);
  ASSERT_FALSE(monitor.progress.empty());
  EXPECT_EQ(monitor.progress.back(), 100);
  EXPECT_EQ(*std::max_element(monitor.progress.begin(), monitor.progress.end()), 100);
  EXPECT_TRUE(std::all_of(monitor.types.begin(), monitor.types.end(), [](int t) { return t == 2235; }));
}

TEST_F(TrackingJobFixture, InlineProgressReachesNinetyOnTheLastSliceThenNinetyNineAndHundred)
{
  // With one thread the slices finish in order, which makes the exact progress sequence below
  // repeatable.
  ThreadCount one(1);
  const auto cube = storeCube(makeVolume(10, 6, 60, 0.0), "cube", false);
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, cube);
  job.inlineEnabled = true;
  job.run();
  // The ten slices take the values 0 to 90 in steps of 10, so the last slice itself reaches 90.
  // The 99 and 100 follow after the tracking loop.
  EXPECT_EQ(monitor.progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99, 100}));
}

TEST_F(TrackingJobFixture, CrosslineAndDiagonalTrackingNeedAnOptimisedCube)
{
  // In the first case the inline direction runs and is stored before the missing optimisation
  // stops the crossline one, and the diagonals after it do not start. In the second nothing can
  // run, so no dataset appears.
  const struct { bool inl, xl, dia; const char* message; std::vector<QString> tables; } cases[] = {
      {true, true, true, "Please run optimization on this dataset before crossline tracking", {"INL"}},
      {false, false, true, "Please run optimization on this dataset before diagonal tracking", {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own cube; datasets stored by the first would otherwise show up in the
    // second.
    const auto cube = storeCube(makeVolume(6, 5, 60, 0.0), QString("cube%1").arg(n++), false);
    monitor.lines.clear();
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, cube);
    job.inlineEnabled = c.inl;
    job.crosslineEnabled = c.xl;
    job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = c.dia;
    job.run();
    // The message must be the last line, which shows that no later direction was attempted.
    EXPECT_EQ(monitor.lines.last(), c.message);
    QStringList names = datasets(cube);
    names.sort();
    EXPECT_EQ(std::vector<QString>(names.begin(), names.end()), c.tables);
    if (c.inl) {
      EXPECT_EQ(rows(cube, "INL").size(), 6u);
    }
  }
}

TEST_F(TrackingJobFixture, DiagonalsRunInTheirOrderAndShortOnesAreSkipped)
{
  ThreadCount one(1);
  const auto cube = storeCube(makeVolume(5, 4, 60, 0.0), "cube", true);
  const QString il = "tracking inline diagonal from inline %1, crossline %2...";
  const QString xl = "tracking crossline diagonal from inline %1, crossline %2...";
  // On 5 by 4 cells the inline diagonals start along inline 1 towards crossline 1 and then along
  // crossline 1; the crossline diagonals mirror this at crossline 4. Progress rises by 12.5 per
  // diagonal, cut to whole numbers. In the last case the diagonals from 1,3 and 4,1 hold two cells
  // each and drop out, yet the step stays the same, so tracking ends at 37 before 99 and 100.
  const struct { bool inlineDiagonal; bool deletion; std::vector<std::pair<int, int>> starts; std::vector<int> progress; } cases[] = {
      {true, false, {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, {0, 12, 25, 37, 50, 62, 99, 100}},
      {false, false, {{1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, {0, 12, 25, 37, 50, 62, 99, 100}},
      // Deletion of horizons shorter than 3 traces: diagonals of 2 cells go.
      {true, true, {{1, 2}, {1, 1}, {2, 1}, {3, 1}}, {0, 12, 25, 37, 99, 100}},
  };
  for (const auto& c : cases) {
    monitor.lines.clear();
    monitor.progress.clear();
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, cube);
    job.inlineDiagonalEnabled = c.inlineDiagonal;
    job.crosslineDiagonalEnabled = !c.inlineDiagonal;
    job.trackCriteria.deletion = c.deletion;
    // Set in all cases, but it has an effect only where deletion is on.
    job.trackCriteria.deletionLimit = 3;
    job.run();
    QStringList expected;
    for (const auto& [i, x] : c.starts)
      expected.append((c.inlineDiagonal ? il : xl).arg(i).arg(x));
    EXPECT_EQ(monitor.linesStartingWith("tracking "), expected);
    EXPECT_EQ(monitor.progress, c.progress);
  }
  // Deleting longer segments skips nothing.
  monitor.lines.clear();
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, cube);
  job.inlineDiagonalEnabled = true;
  job.trackCriteria.deletion = true;
  // Now horizons above the limit are deleted, so a two-cell diagonal may hold horizons that stay,
  // and all six must be tracked.
  job.trackCriteria.deleteLonger = 1;
  job.trackCriteria.deletionLimit = 3;
  job.run();
  EXPECT_EQ(monitor.linesStartingWith("tracking ").size(), 6);
}

TEST_F(TrackingJobFixture, OneCrosslineCubeWithCrosslineStepTwoTracksItsDiagonalWithoutDividingByZero)
{
  // With a single crossline no diagonal has more than one cell, so there is nothing to track; the
  // run must still finish and report 100.
  SeismicVolumeData v = makeVolume(3, 1, 60, 0.0);
  v.crosslineRange[2] = 2; // diagonal total (2 + 0 - 2 + 2) / ... used to be 0
  v.inlineRange[1] = 3;
  const auto cube = storeCube(v, "cube", true);
  HuxTrackingJob job(nullptr, nullptr);
  prepare(job, cube);
  job.inlineDiagonalEnabled = true;
  ASSERT_NO_THROW(job.run());
  EXPECT_EQ(monitor.progress.back(), 100);
  // A wrong divisor could also give a wild percentage without ending the run, so each report is
  // checked to lie within 0 to 100.
  EXPECT_TRUE(std::all_of(monitor.progress.begin(), monitor.progress.end(), [](int p) { return p >= 0 && p <= 100; }));
}

TEST_F(TrackingJobFixture, PickedSliceGoesToTheDisplayDataAndNothingIsStored)
{
  const auto cube = storeCube(makeVolume(8, 12, 80, 0.0), "cube", true);
  const struct { const char* slice; bool tracked; int constant; } cases[] = {
      {"->Inline5", true, 5}, {"->Crossline7", true, 7}, {"->Timeslice100", false, 0}};
  // One job for all runs, as the wizard keeps it: a run that tracks nothing
  // leaves no earlier run's result to display.
  HuxTrackingJob job(nullptr, nullptr);
  // Kept in its own smart pointer, so the object stays alive and no new result can be given the
  // same address; the pointer comparison below depends on this.
  auto before = vtkSmartPointer<vtkPolyData>::New();
  job.displayData = before;
  for (const auto& c : cases) {
    // Called for each case because the slice suffix is appended to the reference below; without a
    // fresh reference the suffixes would pile up.
    prepare(job, cube);
    // Stays the same for the crossline case too: the slice named in the reference decides what is
    // tracked, not the enabled direction.
    job.inlineEnabled = true;
    job.snapMode = 2;
    job.seismicReference += c.slice;
    job.run();
    if (!c.tracked) {
      // The time slice comes last, after two successful runs, so a result left over from
      // Crossline7 would be caught here.
      EXPECT_FALSE(job.displayData) << c.slice;
      continue;
    }
    ASSERT_TRUE(job.displayData);
    EXPECT_NE(job.displayData, before);
    // An inline of this cube has 12 traces and a crossline 8, so more than 12 points means more
    // than one horizon across the slice.
    EXPECT_GT(job.displayData->GetNumberOfPoints(), 12);
  }
  EXPECT_TRUE(datasets(cube).isEmpty());
}

TEST_F(TrackingJobFixture, OneAndEightThreadsGiveTheSameTables)
{
  const auto cube = storeCube(makeVolume(24, 20, 120, 5.0), "cube", true);
  const QStringList tables = {"INL", "XL", "ILDIA", "XLDIA"};
  std::map<QString, TableRow> result[2][4];
  QByteArray file[2];
  const QString fileName = HuxDatabase::fileName(HuxSeismicObject(cube));
  for (int run = 0; run < 2; ++run) {
    ThreadCount threads(run == 0 ? 1 : 8);
    // Both runs have to create the database from nothing. Writing over the tables of the first run
    // could lay out the file differently even with equal rows.
    QFile::remove(fileName);
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, cube);
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
    // Emptied before each run, so the count below covers this run alone.
    monitor.turnsAt.clear();
    job.run();
    for (int t = 0; t < 4; ++t)
      result[run][t] = rows(cube, tables[t]);
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    file[run] = f.readAll();
    // The event loop had its turns while slices were still being tracked.
    EXPECT_GT(std::count_if(monitor.turnsAt.begin(), monitor.turnsAt.end(), [](int p) { return p > 0 && p < 90; }), 3)
        << (run == 0 ? "1 thread" : "8 threads");
  }
  // The rows go in in the same order: the module database is the same file.
  EXPECT_GT(file[0].size(), 0);
  // Compared inside EXPECT_TRUE, which prints no contents on failure; EXPECT_EQ would try to print
  // both files.
  EXPECT_TRUE(file[0] == file[1]);
  for (int t = 0; t < 4; ++t) {
    // Equal sizes, together with each key of the first map being found in the second, prove that
    // both hold the same keys.
    ASSERT_EQ(result[0][t].size(), result[1][t].size()) << tables[t].toStdString();
    EXPECT_GT(result[0][t].size(), 10u);
    for (const auto& [key, row] : result[0][t]) {
      // Asserted before at(), which would throw for a missing key and hide which one it was.
      ASSERT_TRUE(result[1][t].count(key)) << key.toStdString();
      EXPECT_EQ(row.raw, result[1][t].at(key).raw) << tables[t].toStdString() << " " << key.toStdString();
      EXPECT_EQ(row.vtk, result[1][t].at(key).vtk) << tables[t].toStdString() << " " << key.toStdString();
    }
  }
}

TEST_F(TrackingJobFixture, CancelDuringACubeRunKeepsTheSlicesTrackedAndStopsTheRest)
{
  const auto cube = storeCube(makeVolume(24, 20, 80, 0.0), "cube", true);
  // One thread and eight take different paths to the cancel flag: with eight, several slices are
  // already under way when it is set.
  for (int threads : {1, 8}) {
    ThreadCount count(threads);
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, cube);
    job.inlineEnabled = job.crosslineEnabled = true;
    // The user presses Cancel as the running page is repainted the first time.
    monitor.onEventTurn = [&job] { job.cancelRequested = true; };
    monitor.lines.clear();
    job.run();
    // The hook captures this job by reference, so it must be gone before the job is destroyed at
    // the end of the loop body.
    monitor.onEventTurn = nullptr;
    const auto stored = rows(cube, "INL");
    // At least one row shows that finished slices are stored despite the cancel; fewer than 24
    // shows that the rest were not tracked.
    EXPECT_GE(stored.size(), 1u) << threads;
    EXPECT_LT(stored.size(), 24u) << threads;
    EXPECT_TRUE(monitor.lines.contains("inline tracking cancelled; the slices tracked before it are stored."))
        << monitor.lines.join('|').toStdString();
    EXPECT_FALSE(monitor.lines.contains("crossline tracking...")) << "later directions do not start";
  }
}

TEST(HuxWorkerFailure, AFailingIterationStopsTheOthersAndNothingLeavesTheLoop)
{
  HuxWorkerFailure failure;
  // Counted from several threads at once, hence atomic.
  std::atomic<int> ran{0}, reported{0};
  QString line;
  std::mutex m;
#pragma omp parallel for schedule(static, 1) num_threads(4)
  // An OpenMP loop cannot be left early, and an exception that escapes an iteration ends the
  // program. guard() therefore catches inside the iteration, and once a failure is recorded it
  // skips the work of those that follow.
  for (int i = 0; i < 400; ++i)
    failure.guard(
        [&] {
          // Counted before the throw, so the failing iteration is included and the total shows how
          // many bodies really ran.
          ++ran;
          if (i == 3)
            throw std::runtime_error("Blob data cannot be written into database: no such table");
        },
        [&](const QString& l) {
          // The report runs on whichever worker failed, and a QString may not be assigned by two
          // threads at once.
          std::lock_guard<std::mutex> lock(m);
          ++reported;
          line = l;
        });
  EXPECT_TRUE(failure.failed());
  // One failure gives one report, however many iterations are skipped because of it.
  EXPECT_EQ(reported.load(), 1);
  EXPECT_EQ(line, "Error: Blob data cannot be written into database: no such table");
  EXPECT_EQ(failure.message(), "Blob data cannot be written into database: no such table");
  // Holds because iteration 3 comes at the very start of its thread's share, leaving the others
  // plenty of iterations to skip.
  EXPECT_LT(ran.load(), 400);

  HuxWorkerFailure unknown;
  // Something thrown that is not a std::exception has no text of its own, so a fixed message is
  // reported. It also shows that guard() works outside a parallel loop.
  unknown.guard([] { throw 5; }, [&](const QString& l) { line = l; });
  EXPECT_EQ(line, "Error: Unknown exception");
}

// A dataset name that other datasets' parameters will hold (a surface
// dataset names its tracking inputs) cannot carry the entry separators:
// the run says so and writes nothing. A switched-off direction's name, and
// names outside ASCII, are no reason to refuse.
TEST_F(TrackingJobFixture, DatasetNamesHoldingParameterSeparatorsAreRefused)
{
  const auto cube = storeCube(makeVolume(6, 5, 60, 0.0), "cube", true);
  // Either separator alone is enough for a refusal. The last two names hold neither and must be
  // accepted, with spaces, slashes and non-ASCII letters kept.
  const struct {
    const char* name;
    bool refused;
  } cases[] = {{"a;DELTA_INLINE=7;b", true}, {"x=y", true}, {";", true}, {"北海 Åmp:/", false}, {"INL 2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, cube);
    monitor.lines.clear();
    job.inlineEnabled = true;
    job.inlineDataset = QString::fromUtf8(c.name);
    // Holds both separators in all cases. As the crossline direction is off, the accepted names
    // show that its name is not checked.
    job.crosslineDataset = QStringLiteral("off;=");
    job.run();
    const QString refusal = QStringLiteral("Error: The dataset name %1 holds one of ; =, which other datasets' "
                                           "parameters cannot hold: please choose another name. Nothing is tracked.")
                                .arg(QString::fromUtf8(c.name));
    EXPECT_EQ(monitor.lines.contains(refusal), c.refused);
    // The dataset exists exactly when the name was accepted, so a refusal comes before anything is
    // written.
    EXPECT_EQ(datasets(cube).contains(QString::fromUtf8(c.name)), !c.refused);
    // The first 29 characters are just the DATASET_TYPE entry; reading it back under the same name
    // shows that the name survived the trip through the database.
    if (!c.refused)
      EXPECT_EQ(parameters(cube, QString::fromUtf8(c.name)).left(29), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;"));
  }
}
