/*
 * Runs the tracking job on a cube in the calling thread and turns the failures it posts as text
 * into an exception. A monitor gathers the job's lines while it runs, and once run() has returned
 * they are searched for known phrases. The cube is optimised before the job is set up.
 */
#include "SyntheticTracking.h"

#include "HuxJobMonitor.h"
#include "HuxTrackingJob.h"

#include "Projects.h"

#include <QStringList>

#include <mutex>
#include <stdexcept>

namespace Kalvor {

namespace {

// Posting is locked, so several threads may report at once. The list is read without the lock,
// which is why storeCubeTrackings looks at it only after run().
class LineKeeper : public HuxJobMonitor {
public:
  void postInfo(const QString& line) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines << line;
  }
  void postProgress(int, int) override {}

  QStringList lines;

private:
  std::mutex m_mutex;
};

// The phrases must stay in step with the job's wording, or a failed run would pass as a success.
bool reportsFailure(const QStringList& lines)
{
  for (const QString& line : lines)
    if (line.contains(QStringLiteral("ended after an error")) || line.startsWith(QStringLiteral("Please run")) ||
        line.contains(QStringLiteral("is not loaded")))
      return true;
  return false;
}

} // namespace

void storeCubeTrackings(const DBaseRef<DBaseSeismicCube>& cube, int snapMode, const TrackingDatasetNames& names)
{
  // Crosslines and diagonals are read from the crossline-ordered copy.
  cube->optimize();
  LineKeeper lines;
  HuxTrackingJob job(nullptr, nullptr);
  job.setMonitor(&lines);
  job.seismicReference = projectName(cube.dbase()) + QStringLiteral(" : ") + cube.path_as_string();
  job.snapMode = snapMode;
  job.inlineDataset = names.inlines;
  job.crosslineDataset = names.crosslines;
  job.inlineDiagonalDataset = names.inlineDiagonals;
  job.crosslineDiagonalDataset = names.crosslineDiagonals;
  job.inlineEnabled = !names.inlines.isEmpty();
  job.crosslineEnabled = !names.crosslines.isEmpty();
  job.inlineDiagonalEnabled = !names.inlineDiagonals.isEmpty();
  job.crosslineDiagonalEnabled = !names.crosslineDiagonals.isEmpty();
  job.run();
  if (reportsFailure(lines.lines))
    throw std::runtime_error(("The tracking job failed:\n" + lines.lines.join('\n')).toStdString());
}

} // namespace Kalvor
