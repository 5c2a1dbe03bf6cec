// Full-cube tracking by the tracking job on a synthetic cube (SNR 5): each
// direction alone on 1 and N threads with its speed-up, then all four on N
// threads beside the run's I/O floor (one read of the cube's samples plus one
// streaming write of the bytes the run stores), for the default criteria and
// for "MinMax, delete shorter than 10, dT 8 ms + 1.5 ms/s, dA/A 30%".
// Usage: bench_tracking_job [inlines crosslines samples [threads [four]]]
// (default 100 100 250 8); "four" runs only the four directions together (the
// single directions on one thread take long on large cubes). Leaves its
// project in the temporary folder it names.

#include "HuxJobMonitor.h"
#include "HuxTrackingJob.h"

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "HuxDatabase.h"
#include "HuxSeismicObject.h"
#include "Projects.h"
#include "SyntheticSeismic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <omp.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

using namespace Kalvor;

namespace {

// Keeps the job's " store time" lines.
class StoreMonitor : public HuxJobMonitor {
public:
  void postInfo(const QString& line) override
  {
    if (!line.startsWith(QLatin1String(" store time")))
      return;
    QMutexLocker lock(&m_mutex);
    m_last = line;
  }
  void postProgress(int, int) override {}
  QString last()
  {
    QMutexLocker lock(&m_mutex);
    return m_last;
  }

private:
  QMutex m_mutex;
  QString m_last;
};

struct Criteria {
  const char* name;
  int snapMode;
  bool clean;
};

const char* const Datasets[] = {"INL", "XL", "ILDIA", "XLDIA"};
const char* const Names[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};

// Drops the tracking datasets and their pages, so that every timed run starts
// as a first run and does not also replace an earlier run's datasets.
void dropDatasets(const HuxSeismicObject& object)
{
  HuxDatabase db(object);
  db.open();
  for (const char* dataset : Datasets)
    if (db.hasTable(dataset))
      db.removeDataset(dataset);
  db.vacuum();
}

double runJob(const QString& reference, const HuxSeismicObject& object, const Criteria& c, const bool enabled[4],
              int threads, StoreMonitor& monitor)
{
  dropDatasets(object);
  omp_set_num_threads(threads);
  HuxTrackingJob job(nullptr, nullptr);
  job.setMonitor(&monitor);
  job.seismicReference = reference;
  job.snapMode = c.snapMode;
  if (c.clean) {
    job.trackCriteria.deletion = true;
    job.trackCriteria.deleteLonger = 0;
    job.trackCriteria.deletionLimit = 10;
    job.stopCriteria.useDT = true;
    job.stopCriteria.maxDT = 8.0;
    job.stopCriteria.dTIncrease = 1.5 / 1000.0;
    job.stopCriteria.useRelativeAmplitude = true;
    job.stopCriteria.relativeAmplitudeLimit = 30;
  }
  job.inlineEnabled = enabled[0];
  job.crosslineEnabled = enabled[1];
  job.inlineDiagonalEnabled = enabled[2];
  job.crosslineDiagonalEnabled = enabled[3];
  job.inlineDataset = Datasets[0];
  job.crosslineDataset = Datasets[1];
  job.inlineDiagonalDataset = Datasets[2];
  job.crosslineDiagonalDataset = Datasets[3];
  QElapsedTimer timer;
  timer.start();
  job.run();
  return timer.nsecsElapsed() / 1e9;
}

double storedBytes(const HuxSeismicObject& object)
{
  HuxDatabase db(object);
  db.open();
  double bytes = 0.0;
  for (const char* table : Datasets)
    if (db.hasTable(table))
      bytes += db.query(QStringLiteral("SELECT TOTAL(LENGTH(RAW_DATA) + LENGTH(VTK_DATA)) FROM \"%1\"").arg(table))
                   ->cell(0)
                   .toDouble();
  return bytes;
}

// One read of a file from start to end, in 8 MB blocks.
double readSeconds(const QString& path, double& bytes)
{
  QFile f(path);
  bytes = 0.0;
  if (!f.open(QIODevice::ReadOnly))
    return 0.0;
  std::vector<char> block(8 << 20);
  QElapsedTimer timer;
  timer.start();
  for (qint64 n; (n = f.read(block.data(), qint64(block.size()))) > 0;)
    bytes += double(n);
  return timer.nsecsElapsed() / 1e9;
}

// One streaming write of that many bytes, flushed to the disk.
double writeSeconds(const QString& path, double bytes)
{
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return 0.0;
  std::vector<char> block(8 << 20, 1);
  QElapsedTimer timer;
  timer.start();
  for (double left = bytes; left > 0; left -= double(block.size()))
    f.write(block.data(), qint64(std::min(left, double(block.size()))));
  f.flush();
  ::fdatasync(f.handle());
  const double seconds = timer.nsecsElapsed() / 1e9;
  f.close();
  f.remove();
  return seconds;
}

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int inlines = argc > 3 ? std::atoi(argv[1]) : 100;
  const int crosslines = argc > 3 ? std::atoi(argv[2]) : 100;
  const int samples = argc > 3 ? std::atoi(argv[3]) : 250;
  const int threads = argc > 4 ? std::atoi(argv[4]) : 8;
  const bool fourOnly = argc > 5 && std::strcmp(argv[5], "four") == 0;
  QTemporaryDir dir;
  dir.setAutoRemove(false);
  DBase& project = Projects::create(QDir(dir.path()).filePath("bench.db")).project();
  SyntheticSeismic s;
  s.nInlines = inlines;
  s.nCrosslines = crosslines;
  s.nSamples = samples;
  s.snr = 5.0;
  s.addDefaultModel();
  SyntheticTruth truth;
  auto cube = DBaseSeismicCube::createFromVolume(project.root(), "cube", s.generateCube(truth));
  cube->optimize();
  const QString reference = projectName(cube.dbase()) + " : " + cube.path_as_string();
  const HuxSeismicObject object(cube);
  std::printf("project %s, cube %d x %d x %d, %d threads, load average at start: ", qPrintable(dir.path()), inlines,
              crosslines, samples, threads);
  if (FILE* load = std::fopen("/proc/loadavg", "r")) {
    char text[64] = {};
    if (std::fgets(text, sizeof text, load))
      std::printf("%s", text);
    std::fclose(load);
  }
  const Criteria criteria[] = {{"MinMax, default criteria", 3, false},
                               {"MinMax, delete shorter than 10, dT 8 ms + 1.5 ms/s, dA/A 30%", 3, true}};
  for (const Criteria& c : criteria) {
    std::printf("\n%s\n%-20s %10s %10s %9s   %s\n", c.name, "direction", "1 thread", "N threads", "speed-up",
                "storing on N threads");
    StoreMonitor monitor;
    for (int type = 0; type < 4 && !fourOnly; ++type) {
      bool enabled[4] = {false, false, false, false};
      enabled[type] = true;
      const double one = runJob(reference, object, c, enabled, 1, monitor);
      const double many = runJob(reference, object, c, enabled, threads, monitor);
      std::printf("%-20s %9.2fs %9.2fs %8.2fx  %s\n", Names[type], one, many, one / many,
                  qPrintable(monitor.last().trimmed()));
    }
    const bool all[4] = {true, true, true, true};
    const double seconds = runJob(reference, object, c, all, threads, monitor);
    const double stored = storedBytes(object);
    double cubeBytes = 0.0;
    // The cube's samples in inline order: the project's data file of the cube.
    QString samplesFile;
    const QDir data(QDir(dir.path()).filePath("bench.data"));
    for (const QString& name : data.entryList({"cube-*.f32"}, QDir::Files))
      if (!name.contains("crossline"))
        samplesFile = data.filePath(name);
    const double read = readSeconds(samplesFile, cubeBytes);
    const double write = writeSeconds(QDir(dir.path()).filePath("stream.bin"), stored);
    const double floor = read + write;
    std::printf("four directions on %d threads: %.2f s; stores %.1f MB\n", threads, seconds, stored / 1e6);
    std::printf("I/O floor: read of the cube %.3f s (%.1f MB, %.0f MB/s) + streaming write %.3f s (%.0f MB/s) = %.3f s; "
                "run / floor = %.1f\n",
                read, cubeBytes / 1e6, cubeBytes / 1e6 / read, write, stored / 1e6 / write, floor, seconds / floor);
  }
  Projects::closeAll();
  return 0;
}
