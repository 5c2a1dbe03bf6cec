// Tracking of a bricked cube: a single picked slice read line by line, or the
// whole cube brick by brick, in batches of as many bricks as there are
// threads, loading the next batch while the current one is tracked.

#include "HuxTrackingJob.h"

#include "HuxDatasetType.h"

#include "HuxBrickShortChains.h"
#include "HuxBrickTracking.h"
#include "HuxJobMonitor.h"
#include "HuxJobOutput.h"
#include "HuxPickBrickCubeCrl.h"
#include "HuxPickBrickCubeCrlDia.h"
#include "HuxPickBrickCubeInl.h"
#include "HuxPickBrickCubeInlDia.h"
#include "HuxScopedDatabase.h"
#include "HuxSqlIdentifier.h"
#include "HuxWorkerFailure.h"

#include "Streamer3DGridReader.h"

#include <QElapsedTimer>

#include <omp.h>

#include <array>
#include <stdexcept>

namespace Kalvor {

namespace {

using Reader = std::shared_ptr<Streamer3DGridReader>;

// The brick readers of a run: the cube's and, with dip steering, the guides'.
struct Readers {
  // dip and azimuth stay null without dip steering, and request() passes over them. The same keys
  // go to all the readers, so a key has to mean the same brick in the cube and its guides.
  Reader cube, dip, azimuth;
  void request(const std::vector<BrickKey>& keys) const
  {
    for (const Reader& r : {cube, dip, azimuth})
      if (r)
        r->request_bricks(keys);
  }
};

// The state of one pass of the batch loop. records and pieces are indexed by direction, then by
// place in the batch, which gives each worker its own slots to fill without a lock.
struct Batch {
  std::vector<Brick> cube, dip, azimuth;
  std::array<std::vector<HuxBrickTracking>, 4> records;
  std::array<std::vector<std::vector<HuxBrickPiece>>, 4> pieces;
  // char rather than bool: std::vector<bool> packs its flags into shared words, and workers
  // setting neighbouring flags at once would race.
  std::vector<char> done;
};

// Short horizons that run across bricks, judged once every brick is stored:
// the records holding pieces of chains below the limit are stored again
// without them.
void deleteShortChains(HuxDatabase& db, const QString& table, int type, const std::vector<HuxBrickPiece>& pieces,
                       int limit, double tolerance)
{
  const HuxBrickShortChains::Deletions deletions = HuxBrickShortChains::shortChains(pieces, limit, tolerance);
  for (const auto& [brickId, doomed] : deletions) {
    HuxBrickTracking record;
    db.loadBrickTracking(table, brickId, type, record);
    // Backwards, so that removing a horizon does not shift the indices still to come. For horizons
    // 1 and 3 of a slice, 3 goes first and then 1; the other way round, index 3 would by then mean
    // the former horizon 4.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
      const auto slice = record.slices().find(it->first);
      // A slice or index that the loaded record does not hold is passed over.
      if (slice != record.slices().end() && it->second < slice->second->horizons().size())
        slice->second->horizons().removeAt(it->second);
    }
    record.setBrickId(brickId);
    record.setTrackingType(type);
    // The old row goes before the reduced record is added under the same brick id and type, or the
    // brick would have two rows in this table. The caller's transaction keeps the two steps
    // together.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE BRICK_ID=? AND TRACKING_TYPE=?").arg(huxQuoteIdentifier(table)),
            {brickId, type});
    db.addBrickTracking(table, record);
  }
}

// The brick pick of a direction, set up for brick b of the batch.
std::unique_ptr<HuxPickBrickCube> brickPick(int type, const DBaseRef<DBaseSeismicBrickCube>& cube)
{
  switch (type) {
  case InlineTracking:
    return std::make_unique<HuxPickBrickCubeInl>(cube, std::string());
  case CrosslineTracking:
    return std::make_unique<HuxPickBrickCubeCrl>(cube, std::string());
  case InlineDiagonalTracking:
    return std::make_unique<HuxPickBrickCubeInlDia>(cube, std::string());
  default:
    return std::make_unique<HuxPickBrickCubeCrlDia>(cube, std::string());
  }
}

QString seconds(qint64 ms)
{
  // Up to six significant digits without trailing zeros: 1500 ms gives "1.5".
  return QString::number(double(ms) / 1000.0, 'g', 6);
}

} // namespace

bool HuxTrackingJob::prepareBrickTables(HuxDatabase& db,
                                        std::array<std::unique_ptr<HuxStagedTable>, 4>& staged)
{
  const bool enabled[] = {inlineEnabled, crosslineEnabled, inlineDiagonalEnabled, crosslineDiagonalEnabled};
  try {
    db.open(false);
    for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type) {
      if (!enabled[type])
        continue;
      info(QStringLiteral("Initializing dataset table: %1").arg(outputName(type)));
      // Only enabled directions get a staged table. The other entries stay null, and later steps
      // test for that.
      staged[size_t(type)] = std::make_unique<HuxStagedTable>(db, outputName(type));
      db.createBrickTrackingTable(staged[size_t(type)]->table());
    }
  } catch (const std::exception& e) {
    const QString message = QString::fromLocal8Bit(e.what());
    info(message.isEmpty() ? QStringLiteral("Unknown exception") : message);
    info(QStringLiteral("brick tracking ended after an error; nothing of it is stored, the earlier datasets stay as "
                        "they were."));
    return false;
  }
  return true;
}

void HuxTrackingJob::trackBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, DBaseRef<DBaseSeismicBrickCube> dip,
                                    DBaseRef<DBaseSeismicBrickCube> azimuth, QString slice,
                                    DBaseRef<DBaseObject> object)
{
  // A picked slice needs only the object and leaves its result in displayData, so no output table
  // is opened or checked.
  if (!slice.isEmpty()) {
    trackCubeSlice(object, slice);
    return;
  }
  const bool enabled[] = {inlineEnabled, crosslineEnabled, inlineDiagonalEnabled, crosslineDiagonalEnabled};
  if (!(enabled[0] || enabled[1] || enabled[2] || enabled[3])) {
    info(QStringLiteral("nothing to do.."));
    return;
  }
  if (!checkOutputNames(object, false))
    return;
  // Batches are committed into staged tables; the earlier datasets stay until
  // the run ends and the staged tables take their names in one transaction.
  HuxScopedDatabase db(object);
  std::array<std::unique_ptr<HuxStagedTable>, 4> staged;
  if (!prepareBrickTables(db, staged))
    return;
  QString names[4];
  for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type)
    if (staged[size_t(type)])
      names[type] = staged[size_t(type)]->table();

  Readers readers;
  readers.cube = cube->get_brick_reader();
  if (!readers.cube)
    throw std::runtime_error(QStringLiteral("The bricks of %1 cannot be read.").arg(cube.name()).toStdString());
  // The guides are read only with dip steering on, and then both are required: with one reader
  // missing the run stops before a brick is tracked.
  if (guidingEnabled) {
    readers.dip = dip->get_brick_reader();
    readers.azimuth = azimuth->get_brick_reader();
    if (!readers.dip || !readers.azimuth)
      throw std::runtime_error("The bricks of the guiding cubes cannot be read.");
  }
  const Info3DGrid grid = readers.cube->info();
  const int N = int(grid.bricks.size());
  // T is also the batch size, which bounds the bricks held in memory to the batch being tracked
  // and the one being loaded.
  const int T = omp_get_max_threads();
  info(QStringLiteral(" Tracking %1 bricks using %2 threads.").arg(N).arg(T));

  qint64 loadMs = 0, trackMs = 0, saveMs = 0;
  int requested = 0, storedBricks = 0;
  std::vector<BrickKey> keys;
  HuxWorkerFailure failure;
  std::array<std::vector<HuxBrickPiece>, 4> runOn; // pieces that run on into another brick
  // Each pass tracks the keys requested by the pass before it. With N = 10 and T = 4, the first
  // pass tracks nothing and requests 0 to 3, the second tracks these and requests 4 to 7, the
  // third requests 8 and 9, and the fourth tracks those and finds no more keys, which ends the
  // loop. The progress at the top of the passes is 0, 40, 80 and 100.
  do {
    // No bricks: nothing to divide, the run is as good as done.
    progress(N > 0 ? requested * 100 / N : 100);
    // The run holds the GUI thread: let the Cancel button be pressed.
    if (monitor())
      monitor()->letEventsRun();
    // Tested right after the events have run, so a Cancel pressed there drops the requested batch
    // before any of it is tracked.
    if (cancelRequested)
      break;

    Batch batch;
    QElapsedTimer timer;
    timer.start();
    readers.cube->get_bricks(keys, batch.cube);
    if (guidingEnabled) {
      readers.dip->get_bricks(keys, batch.dip);
      readers.azimuth->get_bricks(keys, batch.azimuth);
    }
    loadMs += timer.elapsed();
    // The keys of the bricks just fetched are kept, because keys is refilled below and the workers
    // still need the position and id of each brick.
    const std::vector<BrickKey> batchKeys = keys;
    keys.clear();
    for (; requested < N && int(keys.size()) < T; ++requested)
      keys.push_back(BrickKey(0, std::uint32_t(requested)));
    // Requested before the tracking starts, so that the readers can load while the workers are
    // busy.
    readers.request(keys);

    // Brick b and key b belong together, so only places present in both lists are tracked. In the
    // first pass this is 0.
    const int n = int(std::min(batch.cube.size(), batchKeys.size()));
    for (auto& r : batch.records)
      r.assign(size_t(n), HuxBrickTracking(-1, 0));
    for (auto& p : batch.pieces)
      p.assign(size_t(n), {});
    // Nothing counts as done until its worker says so.
    batch.done.assign(size_t(n), 0);
    timer.start();
#pragma omp parallel for schedule(static)
    // A batch has at most as many bricks as there are threads, so the static schedule has no queue
    // of waiting bricks to balance.
    for (int b = 0; b < n; ++b) {
      // An exception may not leave an OpenMP loop, so each brick's work runs inside the guard and
      // a failure is examined after the loop.
      failure.guard(
          [&] {
            const vec<unsigned int, 3> position = readers.cube->id2pos(batchKeys[size_t(b)]);
            // The stored brick id is the running number from 0 to N - 1 that the key was made
            // with.
            const int brickId = int(batchKeys[size_t(b)].second);
            for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type) {
              if (!enabled[type])
                continue;
              // Cancel stops a brick between its directions: a brick not
              // tracked whole is not stored.
              if (cancelRequested)
                return;
              std::unique_ptr<HuxPickBrickCube> pick = brickPick(type, cube);
              pick->setSliceStep(extraStep);
              pick->setBrickPosition(position);
              pick->setSeismicBrick(&batch.cube[size_t(b)]);
              pick->setGrid(&grid);
              // Only inline and crossline picks are steered; the diagonals are tracked without the
              // guides even when steering is on.
              if (type <= 1) {
                pick->setDipCube(dip);
                pick->setAzimuthCube(azimuth);
                // A brick for which a guide returned no data is tracked unguided instead of
                // reading past the end of the guide's list.
                if (guidingEnabled && size_t(b) < batch.dip.size() && size_t(b) < batch.azimuth.size()) {
                  pick->setGuiding(true);
                  pick->setDipBrick(&batch.dip[size_t(b)]);
                  pick->setAzimuthBrick(&batch.azimuth[size_t(b)]);
                }
              }
              // Gives the pick its ranges, snap mode and criteria, and so must precede trackAll().
              configurePick(*pick);
              HuxBrickTracking& record = batch.records[size_t(type)][size_t(b)];
              record.setBrickId(brickId);
              record.setTrackingType(type);
              pick->trackAll(record, &batch.pieces[size_t(type)][size_t(b)]);
              // The GUI thread is the loop's first: a press of Cancel is seen
              // after each direction it tracks, not only between batches.
              if (omp_get_thread_num() == 0 && monitor())
                monitor()->letEventsRun();
            }
            // Set last: a cancel between directions or an exception leaves it 0, and the brick is
            // then stored in none of the directions.
            batch.done[size_t(b)] = 1;
          },
          [this](const QString& line) { info(line); });
    }
    trackMs += timer.elapsed();

    timer.start();
    failure.guard(
        [&] {
          // One transaction for the batch, written by the calling thread after the parallel loop,
          // so the rows follow the order of the batch whichever worker finished first.
          HuxTransaction transaction(db);
          for (int b = 0; b < n; ++b)
            for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type)
              if (enabled[type] && batch.done[size_t(b)]) {
                db.addBrickTracking(names[type], batch.records[size_t(type)][size_t(b)]);
                // Pieces are collected only from bricks that are stored, so the later deletion
                // does not go looking for records that were never written.
                auto& mine = batch.pieces[size_t(type)][size_t(b)];
                runOn[size_t(type)].insert(runOn[size_t(type)].end(), mine.begin(), mine.end());
              }
          transaction.commit();
          // Counted after the commit, so that bricks of a batch that failed to save are not
          // reported as stored.
          for (int b = 0; b < n; ++b)
            storedBricks += batch.done[size_t(b)] ? 1 : 0;
        },
        [this](const QString& line) { info(line); });
    saveMs += timer.elapsed();

    if (failure.failed()) {
      info(QStringLiteral("brick tracking ended after an error; nothing of it is stored, the earlier datasets stay as "
                          "they were."));
      break;
    }
  } while (!keys.empty());

  // Skipped after a cancel, since a chain may look short merely because the brick it runs on into
  // was not tracked.
  if (trackCriteria.deletion && trackCriteria.deleteLonger == 0 && !cancelRequested && !failure.failed()) {
    double t[3];
    cube->timesliceRange(t);
    failure.guard(
        [&] {
          // The pieces of a chain lie in several records, so all rewrites share one transaction.
          // The time tolerance is a quarter of the time step: with a step of 4, ends up to 1 apart
          // are joined. A failure here also prevents the publishing below.
          HuxTransaction transaction(db);
          for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type)
            if (enabled[type])
              deleteShortChains(db, names[type], type, runOn[size_t(type)], trackCriteria.deletionLimit, 0.25 * t[2]);
          transaction.commit();
        },
        [this](const QString& line) { info(line); });
  }
  // A cancelled run keeps the bricks stored before it; a failed one leaves the earlier datasets.
  if (!failure.failed())
    failure.guard(
        [&] {
          // The enabled directions take their names together or not at all, each with the
          // parameters of this run.
          HuxTransaction transaction(db);
          for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type)
            if (staged[size_t(type)])
              staged[size_t(type)]->publish(trackingParameters(object, type));
          transaction.commit();
        },
        [this](const QString& line) { info(line); });
  for (auto& table : staged)
    if (table)
      table->discard();
  db.close();
  progress(100);
  // Load time counts only the waiting in get_bricks(), not the reading that goes on during
  // tracking.
  info(QStringLiteral(" load brick time = %1s (async so should be close to 0).").arg(seconds(loadMs)));
  info(QStringLiteral(" track brick time = %1s").arg(seconds(trackMs)));
  info(QStringLiteral(" save track time = %1s").arg(seconds(saveMs)));
  // A run cancelled after 4 of 10 bricks reports 4 stored and 6 not tracked.
  if (cancelRequested)
    info(QStringLiteral("Tracking cancelled: %1 of %2 bricks were tracked and stored; the other %3 were not tracked.")
             .arg(storedBricks)
             .arg(N)
             .arg(N - storedBricks));
}

} // namespace Kalvor
