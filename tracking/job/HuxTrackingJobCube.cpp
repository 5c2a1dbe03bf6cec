// Tracking of a regular cube: a single picked slice with display data, or
// every slice of each enabled direction into its tracking dataset.

#include "HuxTrackingJob.h"

#include "HuxDatasetType.h"

#include "HuxDatabase.h"
#include "HuxJobMonitor.h"
#include "HuxPickCubeCrl.h"
#include "HuxPickCubeCrlDia.h"
#include "HuxPickCubeInl.h"
#include "HuxPickCubeInlDia.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSliceWriter.h"
#include "HuxWorkerFailure.h"

#include <QElapsedTimer>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kalvor {

namespace {

struct Ranges {
  int IF, IL, IS, CF, CL, CS;
  explicit Ranges(const DBaseRef<DBaseSeismicCube>& cube)
  {
    int il[3], xl[3];
    cube->inlineRange(il);
    cube->crosslineRange(xl);
    IF = il[0], IL = il[1], IS = il[2], CF = xl[0], CL = xl[1], CS = xl[2];
  }
};

const char* const DirectionInfo[] = {"inline tracking...", "crossline tracking...", "inline diagonal tracking...",
                                     "crossline diagonal tracking..."};
const char* const DirectionName[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};

QString sliceInfo(int type, int id, int second)
{
  switch (type) {
  case InlineTracking:
    return QStringLiteral("tracking inline %1...").arg(id);
  case CrosslineTracking:
    return QStringLiteral("tracking crossline %1...").arg(id);
  case InlineDiagonalTracking:
    return QStringLiteral("tracking inline diagonal from inline %1, crossline %2...").arg(id).arg(second);
  default:
    return QStringLiteral("tracking crossline diagonal from inline %1, crossline %2...").arg(id).arg(second);
  }
}

template <class Pick>
void trackWith(const HuxTrackingJob& job, const DBaseRef<DBaseObject>& object, HuxSlice& slice)
{
  Pick pick(object, std::string());
  job.configurePick(pick);
  pick.trackSliceNoDisplay(&slice);
}

bool crosslineAccess(const DBaseRef<DBaseSeismicCube>& cube, const Ranges& r)
{
  return cube->optimized() || (cube->optimizedCrl(r.CF) && cube->optimizedCrl(r.CL));
}

// A direction stores gigabytes: committed in parts, its log is copied into
// the file while the workers track instead of after them, and stays small.
constexpr double CommitBytes = 256e6;

// One direction's slices: tracked on the workers, stored by one writer in
// the order of the list, inside the direction's transaction.
class DirectionRun {
public:
  DirectionRun(const HuxTrackingJob& job, const DBaseRef<DBaseObject>& object, HuxDatabase& db, int type,
               const QString& dataset, int total, int window)
      : m_job(job), m_object(object), m_db(db), m_type(type), m_total(std::max(1, total)),
        m_writer(db, dataset, window, CommitBytes)
  {
  }

  // Every sequence number goes to the writer, tracked or not, so that the
  // rows behind it are never held back.
  void track(int sequence, int id, int second)
  {
    HuxSliceRow row;
    // A cancelled run tracks no further slice; those already begun finish.
    if (!m_job.cancelRequested)
      m_failure.guard([&] { row = trackSlice(id, second); }, [this](const QString& line) { m_job.info(line); });
    m_writer.submit(sequence, std::move(row));
    // The run holds the GUI thread, which is the loops' first thread: after
    // each of its slices the running page shows the progress and lines the
    // others posted, and a press of Cancel is seen.
    if (omp_get_thread_num() == 0 && m_job.monitor())
      m_job.monitor()->letEventsRun();
  }
  bool finish()
  {
    const std::string error = m_writer.finish();
    if (!error.empty() && !m_failure.failed())
      m_job.info(QStringLiteral("Error: %1").arg(QString::fromStdString(error)));
    return error.empty() && !m_failure.failed();
  }
  const HuxSliceWriter& writer() const { return m_writer; }

private:
  HuxSliceRow trackSlice(int id, int second)
  {
    m_job.info(sliceInfo(m_type, id, second));
    const int n = m_counter.fetch_add(1);
    // A total below the slices tracked cannot take the bar past 100.
    m_job.progress(std::min(100, n * 100 / m_total));
    HuxSlice slice(id, second);
    slice.setTrackingType(m_type);
    switch (m_type) {
    case InlineTracking:
      trackWith<HuxPickCubeInl>(m_job, m_object, slice);
      break;
    case CrosslineTracking:
      trackWith<HuxPickCubeCrl>(m_job, m_object, slice);
      break;
    case InlineDiagonalTracking:
      trackWith<HuxPickCubeInlDia>(m_job, m_object, slice);
      break;
    default:
      trackWith<HuxPickCubeCrlDia>(m_job, m_object, slice);
      break;
    }
    return m_db.sliceRow(slice);
  }

  const HuxTrackingJob& m_job;
  const DBaseRef<DBaseObject>& m_object;
  HuxDatabase& m_db;
  int m_type;
  int m_total;
  std::atomic<int> m_counter{0};
  HuxWorkerFailure m_failure;
  HuxSliceWriter m_writer;
};

// The slices of a direction as (id, second id), in the order they are stored.
std::vector<std::pair<int, int>> directionSlices(const Ranges& r, int type, const HuxTrackCriteria& criteria)
{
  std::vector<std::pair<int, int>> slices;
  if (type <= 1) {
    const int first = type == InlineTracking ? r.IF : r.CF, last = type == InlineTracking ? r.IL : r.CL, step = type == InlineTracking ? r.IS : r.CS;
    const int count = last < first ? 0 : (last - first) / step + 1;
    for (int k = 0; k < count; ++k)
      slices.emplace_back(first + k * step, -1);
    return slices;
  }
  const bool inlineDiagonal = type == InlineDiagonalTracking;
  const bool skipShort = criteria.deletion && !criteria.deleteLonger;
  const auto skipped = [&](int length) { return skipShort && length < criteria.deletionLimit; };
  // The diagonals from the first inline but the corner's, then those from
  // the first (last) crossline.
  if (inlineDiagonal) {
    for (int c = r.CL - r.CS; c > r.CF; c -= r.CS)
      if (!skipped((r.CL - c) / r.CS + 1))
        slices.emplace_back(r.IF, c);
  } else {
    for (int c = r.CF + r.CS; c < r.CL; c += r.CS)
      if (!skipped((c - r.CF) / r.CS + 1))
        slices.emplace_back(r.IF, c);
  }
  const int startCrossline = inlineDiagonal ? r.CF : r.CL;
  const int count = r.IF < r.IL ? (r.IL - 1 - r.IF) / r.IS + 1 : 0;
  for (int k = 0; k < count; ++k) {
    const int i = r.IF + k * r.IS;
    if (!skipped((r.IL - i) / r.IS + 1))
      slices.emplace_back(i, startCrossline);
  }
  return slices;
}

} // namespace

void HuxTrackingJob::trackCube(DBaseRef<DBaseSeismicCube> cube, QString slice, DBaseRef<DBaseObject> object)
{
  if (!slice.isEmpty()) {
    trackCubeSlice(object, slice);
    return;
  }
  const bool enabled[] = {inlineEnabled, crosslineEnabled, inlineDiagonalEnabled, crosslineDiagonalEnabled};
  if ((enabled[0] || enabled[1] || enabled[2] || enabled[3]) && !checkOutputNames(object, false))
    return;
  for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type) {
    if (!enabled[type])
      continue;
    if (type >= 1 && !crosslineAccess(cube, Ranges(cube))) {
      info(type == CrosslineTracking ? QStringLiteral("Please run optimization on this dataset before crossline tracking")
                     : QStringLiteral("Please run optimization on this dataset before diagonal tracking"));
      return;
    }
    if (!trackCubeDirection(cube, object, type))
      return;
  }
}

void HuxTrackingJob::trackCubeSlice(const DBaseRef<DBaseObject>& object, const QString& slice)
{
  const std::string text = slice.toStdString();
  const auto [type, id] = HuxPick::slicetypeIdFromText(text);
  std::unique_ptr<HuxPickCube> pick;
  if (type == "Inline")
    pick = std::make_unique<HuxPickCubeInl>(object, text);
  else if (type == "Crossline")
    pick = std::make_unique<HuxPickCubeCrl>(object, text);
  else
    return;
  configurePick(*pick);
  pick->setRunningPage(monitor());
  HuxSlice s(id, -1);
  s.setTrackingType(type == "Inline" ? InlineTracking : CrosslineTracking);
  pick->trackSlice(&s);
  displayData = pick->data();
}

bool HuxTrackingJob::trackCubeDirection(const DBaseRef<DBaseSeismicCube>& cube, const DBaseRef<DBaseObject>& object,
                                        int type)
{
  const QString& dataset = outputName(type);
  const Ranges r(cube);
  const int total = type == InlineTracking ? (r.IL - r.IF) / r.IS + 1
                    : type == CrosslineTracking ? (r.CL - r.CF) / r.CS + 1
                                : (r.IL - r.IF) / r.IS + (r.CL - r.CF) / r.CS - r.CS + 2;
  const std::vector<std::pair<int, int>> slices = directionSlices(r, type, trackCriteria);
  bool stored = false;
  QElapsedTimer timer;
  timer.start();
  double storeSeconds = 0.0, storedBytes = 0.0;
  // The slices go into a staged table, committed in parts; the earlier
  // dataset stays until the direction is complete and takes its place in one
  // transaction. A kill or a failed write leaves the earlier dataset.
  HuxScopedDatabase db(object);
  try {
    db.open(false);
    HuxStagedTable output(db, dataset);
    db.createTrackingTable(output.table());
    if (!db.beginTransaction())
      throw std::runtime_error(db.errorText());
    info(QLatin1String(DirectionInfo[type]));
    {
      DirectionRun runner(*this, object, db, type, output.table(), total, 4 * omp_get_max_threads() + 8);
      const int count = int(slices.size());
      const auto track = [&](int k) { runner.track(k, slices[size_t(k)].first, slices[size_t(k)].second); };
      // Slices differ in length (diagonals most) and threads in speed: the
      // workers take the next slice as they come free. The GUI thread, which
      // lets events run after each of its slices, keeps every T-th one, so
      // that the page and Cancel have their turns all through the run.
      std::atomic<int> taken{0};
#pragma omp parallel
      {
        const int threads = omp_get_num_threads();
        if (omp_get_thread_num() == 0) {
          for (int k = 0; k < count; k += threads)
            track(k);
        } else {
          for (int j; (j = taken.fetch_add(1)) < count - (count + threads - 1) / threads;)
            track(j + j / (threads - 1) + 1);
        }
      }
      stored = runner.finish();
      storeSeconds = runner.writer().writeSeconds();
      storedBytes = runner.writer().bytesWritten();
    }
    progress(99);
    info(QStringLiteral("synchronizing with database..."));
    if (stored) {
      if (!db.commitTransaction())
        throw std::runtime_error(db.errorText());
      // A cancelled direction keeps the slices tracked before it.
      output.publish(trackingParameters(object, type));
    } else {
      db.rollbackTransaction();
    }
  } catch (const std::exception& e) {
    db.rollbackTransaction();
    info(QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
    stored = false;
  }
  progress(100);
  db.close();
  info(QStringLiteral(" store time = %1 s of %2 s (%3 MB)")
           .arg(storeSeconds, 0, 'f', 2)
           .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 2)
           .arg(storedBytes / 1e6, 0, 'f', 1));
  if (!stored) {
    info(QStringLiteral("%1 tracking ended after an error; nothing of it is stored, the dataset %2 stays as it was.")
             .arg(QLatin1String(DirectionName[type]), dataset));
    return false;
  }
  if (cancelRequested) {
    info(QStringLiteral("%1 tracking cancelled; the slices tracked before it are stored.")
             .arg(QLatin1String(DirectionName[type])));
    return false;
  }
  return true;
}

} // namespace Kalvor
