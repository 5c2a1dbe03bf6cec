// Surface generation on a bricked cube: the merge and the grow job's run of
// the brick merge on a synthetic cube (SNR 5, the default model) tracked in
// all four directions with "MinMax, delete shorter than 10, dT 8 ms +
// 1.5 ms/s, dA/A 30%". Prints each run's time (wall, and processor: the
// run is one thread), the surfaces stored and the load average.
// Usage: bench_brick_surfaces [inlines crosslines samples [brick size border [project]]]
// (default 200 200 500, bricks of 64 with a border of 4). With a project
// file that holds a tracked "bricks" cube, that cube is used as it is (so
// two builds time the same horizons); otherwise one is made and tracked in
// a temporary folder that is kept, and its file is named.

#include "HuxJobMonitor.h"
#include "HuxPickBrickCubeSurf.h"
#include "HuxPickMonitor.h"
#include "HuxTrackingJob.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "HuxDatabase.h"
#include "HuxSeismicObject.h"
#include "Projects.h"
#include "SeismicCubeGeometry.h"
#include "Streamer3DGridWriter.h"
#include "SyntheticSeismic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace Kalvor;

namespace {

class Quiet : public HuxJobMonitor {
public:
  void postInfo(const QString&) override {}
  void postProgress(int, int) override {}
};

class Count : public HuxPickMonitor {
public:
  void postInfo(const QString& line) override { stored += line.contains(QLatin1String("has been saved")); }
  int stored = 0;
};

double threadCpuSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void printLoad()
{
  if (FILE* load = std::fopen("/proc/loadavg", "r")) {
    char text[64] = {};
    if (std::fgets(text, sizeof text, load))
      std::printf("load average %s", text);
    std::fclose(load);
  }
}

DBaseRef<DBaseSeismicBrickCube> makeBricks(DBase& project, int inlines, int crosslines, int samples,
                                          unsigned brickSize, unsigned border)
{
  SyntheticSeismic s;
  s.nInlines = inlines;
  s.nCrosslines = crosslines;
  s.nSamples = samples;
  s.snr = 5.0;
  s.seed = 11;
  s.addDefaultModel();
  SyntheticTruth truth;
  const SeismicVolumeData v = s.generateCube(truth);
  auto cube = DBaseSeismicBrickCube::create(project.root(), "bricks", SeismicCubeGeometry::fromVolume(v), "bricks");
  CreateInputParams params;
  params.filename = cube->kvfPath().toStdString();
  params.size = vec<unsigned int, 3>(unsigned(v.nSamples), unsigned(v.nCrosslines()), unsigned(v.nInlines()));
  params.brickSize = brickSize;
  params.border = border;
  Streamer3DGridWriter writer;
  writer.create(params);
  writer.write_grid(v.samples.data(), v.live.data());
  writer.close();

  Quiet monitor;
  HuxTrackingJob job(nullptr, nullptr);
  job.setMonitor(&monitor);
  job.seismicReference = projectName(cube.dbase()) + " : " + cube.path_as_string();
  job.snapMode = 3;
  job.trackCriteria.deletion = true;
  job.trackCriteria.deletionLimit = 10;
  job.stopCriteria.dTIncrease = 1.5 / 1000.0;
  job.stopCriteria.useRelativeAmplitude = true;
  job.stopCriteria.relativeAmplitudeLimit = 30;
  job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
  job.inlineDataset = "INL";
  job.crosslineDataset = "XL";
  job.inlineDiagonalDataset = "ILDIA";
  job.crosslineDiagonalDataset = "XLDIA";
  QElapsedTimer timer;
  timer.start();
  job.run();
  std::printf("tracking the bricked cube: %.2f s\n", timer.nsecsElapsed() / 1e9);
  return cube;
}

// The criteria as the merge job or the grow job writes them from its page's defaults.
void pageDefaults(HuxSurfGenCriteria& c, bool grow, int inlines, int crosslines)
{
  c = HuxSurfGenCriteria();
  if (grow) {
    c.minConnectionsPoint = 4;
    c.deleteSmall = 100;
  } else {
    c.deleteSmall = 500 * inlines * crosslines / 1000 / 20; // a twentieth of the page's default
  }
}

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int inlines = argc > 3 ? std::atoi(argv[1]) : 200;
  const int crosslines = argc > 3 ? std::atoi(argv[2]) : 200;
  const int samples = argc > 3 ? std::atoi(argv[3]) : 500;
  const unsigned brickSize = argc > 5 ? unsigned(std::atoi(argv[4])) : 64;
  const unsigned border = argc > 5 ? unsigned(std::atoi(argv[5])) : 4;
  QString file = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
  QTemporaryDir dir;
  dir.setAutoRemove(false);
  const bool reuse = !file.isEmpty() && QFile::exists(file);
  if (!reuse)
    file = QDir(dir.path()).filePath("bench.db");
  DBase& project = (reuse ? Projects::open(file) : Projects::create(file)).project();
  DBaseRef<DBaseSeismicBrickCube> bricks =
      reuse ? DBaseRef<DBaseSeismicBrickCube>(project.root().child("bricks"))
            : makeBricks(project, inlines, crosslines, samples, brickSize, border);
  std::printf("project %s, bricked cube %d x %d x %d in bricks of %u (border %u)%s\n", qPrintable(file), inlines,
              crosslines, samples, brickSize, border, reuse ? ", tracked before" : "");
  for (const bool grow : {false, true}) {
    HuxPickBrickCubeSurf pick{DBaseRef<DBaseObject>(bricks)};
    pick.updateRanges();
    Count count;
    pick.setRunningPage(&count);
    pick.inlineDataset = "INL";
    pick.crosslineDataset = "XL";
    pick.inlineDiagonalDataset = "ILDIA";
    pick.crosslineDiagonalDataset = "XLDIA";
    pick.outputDataset = grow ? "GROWN" : "MERGED";
    pageDefaults(pick.criteria(), grow, inlines, crosslines);
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuSeconds();
    pick.mergeSurfaces();
    std::printf("%s: %.2f s (processor %.2f s), %d surfaces stored; ", grow ? "grow" : "merge",
                timer.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu, count.stored);
    printLoad();
  }
  Projects::closeAll();
  return 0;
}
