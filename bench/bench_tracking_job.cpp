// Full-cube tracking time of the tracking job (all four directions) on a
// 100 x 100 x 250 synthetic cube, with 1 and 8 threads. Leaves its project
// and module database in the temporary folder it names.

#include "HuxTrackingJob.h"

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"
#include "SyntheticSeismic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <omp.h>

#include <cstdio>

using namespace Kalvor;

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  dir.setAutoRemove(false);
  DBase& project = Projects::create(QDir(dir.path()).filePath("bench.db")).project();
  SyntheticSeismic s;
  s.nInlines = s.nCrosslines = 100;
  s.nSamples = 250;
  s.snr = 5.0;
  s.addDefaultModel();
  SyntheticTruth truth;
  auto cube = DBaseSeismicCube::createFromVolume(project.root(), "cube", s.generateCube(truth));
  cube->optimize();
  const QString reference = projectName(cube.dbase()) + " : " + cube.path_as_string();
  std::printf("project %s\n", qPrintable(QDir(dir.path()).filePath("bench.db")));
  double one = 0.0;
  for (int threads : {1, 8}) {
    omp_set_num_threads(threads);
    HuxTrackingJob job(nullptr, nullptr);
    job.seismicReference = reference;
    job.snapMode = 3;
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
    job.inlineDataset = "INL";
    job.crosslineDataset = "XL";
    job.inlineDiagonalDataset = "ILDIA";
    job.crosslineDiagonalDataset = "XLDIA";
    QElapsedTimer timer;
    timer.start();
    job.run();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (threads == 1)
      one = seconds;
    std::printf("%d thread(s): %.3f s for 4 directions (%d slices), speed-up %.2f\n", threads, seconds,
                100 + 100 + 2 * 197, one / seconds);
  }
  Projects::closeAll();
  return 0;
}
