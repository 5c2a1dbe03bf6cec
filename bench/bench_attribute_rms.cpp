// RMS along every surface of a dataset on a 400 x 400 inline x crossline
// cube (200 samples, 20 ms window), beside one plain read of the samples the
// windows touch, with the ratios. Three dipping surfaces cover every trace.
// The job's figures include loading the surface records and grids and
// writing the grids back, for an attribute's first run on the dataset (the
// dataset is restored before it) and for a run that stores over it; then
// both runs' steps one by one (opening, loading, sweep, storing, listing the
// name, closing), wall and processor time. "separate" as the second argument
// lists the name on a connection of its own after closing.
// Under valgrind --tool=callgrind the instruction counts of plainRead,
// loadAttributeTargets, rmsSweep and storeAttributeTargets repeat exactly.

#include "HuxAttributeCalJob.h"
#include "HuxAttributeTarget.h"
#include "HuxCubeRanges.h"
#include "HuxRmsSweep.h"
#include "HuxScopedDatabase.h"
#include "HuxTable.h"
#include "HuxSurface.h"

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"
#include "SeismicVolumeData.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <vtkStructuredPoints.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace Kalvor;

namespace {

const int N = 400;
const int Samples = 200;
const double Step = 4.0;

double seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The thread's processor time: on a loaded machine it counts less of the
// time spent waiting for a processor than the wall clock does.
double cpuNow()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double surfaceTime(int s, int il, int xl) { return 150.0 + 220.0 * s + 0.1 * il + 0.05 * xl; }

SeismicVolumeData volume()
{
  SeismicVolumeData v;
  v.inlineRange[0] = 1; v.inlineRange[1] = N; v.inlineRange[2] = 1;
  v.crosslineRange[0] = 1; v.crosslineRange[1] = N; v.crosslineRange[2] = 1;
  v.firstSample = 0.0;
  v.sampleInterval = Step;
  v.nSamples = Samples;
  v.transX[0] = 25.0; v.transY[1] = 25.0;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> amplitude(-1.0f, 1.0f);
  v.samples.resize(std::size_t(N) * N * Samples);
  for (float& x : v.samples)
    x = amplitude(random);
  v.live.assign(std::size_t(N) * N, 1);
  return v;
}

// One step's wall and thread processor seconds.
struct Timed {
  std::chrono::steady_clock::time_point start;
  double cpuStart = 0.0;
  double wall = 0.0;
  double cpu = 0.0;
  void begin()
  {
    start = std::chrono::steady_clock::now();
    cpuStart = cpuNow();
  }
  void end()
  {
    wall = seconds(start);
    cpu = cpuNow() - cpuStart;
  }
  std::string text() const
  {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f/%.4f", wall, cpu);
    return buffer;
  }
};

// The windows' samples summed straight from memory, point by point.
double plainRead(const SeismicVolumeData& v, int top, int bottom, double& checksum)
{
  const auto start = std::chrono::steady_clock::now();
  checksum = 0.0;
  for (int s = 0; s < 3; ++s)
    for (int il = 1; il <= N; ++il)
      for (int xl = 1; xl <= N; ++xl) {
        const double t = surfaceTime(s, il, xl);
        const int s0 = int((t + top) / Step) + 1;
        const int n = int((bottom - top) / Step) + 1;
        const float* trace = v.trace(il, xl);
        double sum = 0.0;
        for (int k = s0; k < s0 + n && k < Samples; ++k)
          sum += double(trace[k]) * trace[k];
        checksum += std::sqrt(sum / n);
      }
  return seconds(start);
}

// The dataset as the surface generation left it, before any attribute.
void restoreDataset(const DBaseRef<DBaseSeismicCube>& cube)
{
  HuxScopedDatabase db(cube);
  db.open(false);
  const QString schema =
      db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='SURF0'"))->cell(0);
  db.exec(QStringLiteral("DROP TABLE IF EXISTS \"SURF\""));
  db.exec(QString(schema).replace(QStringLiteral("\"SURF0\""), QStringLiteral("\"SURF\"")));
  db.exec(QStringLiteral("INSERT INTO \"SURF\" SELECT * FROM \"SURF0\""));
  // Opening gives the new table its key index, as every earlier opening of
  // the dataset did: the job's own opening then writes nothing.
  db.open(false);
}

// The job's steps one by one, as it takes them: opening the module
// database, loading the surfaces, the sweep on surfaces in memory (every
// inline read once for all surfaces, the RMS of every point), storing the
// grids and MIN_/MAX_/AVG_ (one commit), listing the name, closing (the
// checkpoint that syncs the log into the file). "separate": the name listed
// on a connection of its own after closing, as the job once did.
double sweepCpu = 0.0;

std::string steps(const DBaseRef<DBaseSeismicCube>& cube, const HuxAttributeJobSettings& settings,
                  bool separateNames)
{
  Timed opening, loading, sweep, storing, closing, naming;
  HuxScopedDatabase db(cube);
  opening.begin();
  db.open(false);
  opening.end();
  loading.begin();
  std::vector<HuxAttributeTarget> targets =
      loadAttributeTargets(db, "SURF", "WHERE MIN_TIME BETWEEN 0 AND 1000", "RMS", nullptr);
  loading.end();
  const HuxCubeRanges r = cubeRanges(cube);
  sweep.begin();
  rmsSweep(cube, r, r.flipY, targets, settings, nullptr);
  sweep.end();
  sweepCpu = sweep.cpu;
  storing.begin();
  storeAttributeTargets(db, "SURF", targets);
  storing.end();
  if (separateNames) {
    closing.begin();
    db.close();
    closing.end();
    naming.begin();
    HuxScopedDatabase names(cube);
    names.open(false);
    names.addAttributeNames("SURF", {"RMS"});
    names.close();
    naming.end();
  } else {
    naming.begin();
    db.addAttributeNames("SURF", {"RMS"});
    naming.end();
    closing.begin();
    db.close();
    closing.end();
  }
  return "open " + opening.text() + " load " + loading.text() + " sweep " + sweep.text() + " store " +
         storing.text() + " names " + naming.text() + " close " + closing.text();
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  DBase& project = Projects::create(QDir(dir.path()).filePath("bench.db")).project();
  const SeismicVolumeData v = volume();
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project.root(), "cube", v);
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    db.createSurfaceTable("SURF0");
    db.setParameters("SURF", "DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;");
    for (int s = 0; s < 3; ++s) {
      HuxSurface surface;
      surface.setName("S" + std::to_string(s));
      HuxPointList points;
      points.reserve(N * N);
      for (int il = 1; il <= N; ++il)
        for (int xl = 1; xl <= N; ++xl)
          points << HuxPoint(il, xl, surfaceTime(s, il, xl), 1.0f);
      surface.setPoints(points);
      db.saveSurface("SURF0", surface, nullptr, false, -1);
    }
  }
  HuxAttributeJobSettings settings;
  settings.seismicReference = "bench : /cube";
  settings.surfaceDataset = "SURF";
  settings.startTime = 0;
  settings.endTime = 1000;
  settings.attributeName = "RMS";
  settings.windowTop = -10;
  settings.windowBottom = 10;
  double checksum = 0.0;
  plainRead(v, -10, 10, checksum); // warm the page cache like the job's first pass
  std::printf("%d x %d traces, %d samples, 3 surfaces of %d points, 20 ms window\n", N, N, Samples, N * N);
  std::printf("wall and thread processor seconds; ratios to the plain read of the same run. \"new\": the\n"
              "attribute's first run on the dataset (its array and columns are added), \"again\": stored over\n"
              "itself; then both runs step by step\n");
  std::printf("run load1 | read wall  cpu | new wall  cpu | again wall | sweep/read new/read wall cpu again/read\n");
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // "separate": the steps list the name on a connection of its own after
  // closing, as the job once did.
  const bool separateNames = argc > 2 && std::string(argv[2]) == "separate";
  for (int run = 0; run < runs; ++run) {
    double load[3] = {0.0, 0.0, 0.0};
    getloadavg(load, 3);
    double cpu = cpuNow();
    const double plain = plainRead(v, -10, 10, checksum);
    const double plainCpu = cpuNow() - cpu;

    restoreDataset(cube);
    cpu = cpuNow();
    auto start = std::chrono::steady_clock::now();
    {
      HuxAttributeCalJob job(nullptr);
      job.runSettings(settings);
    }
    const double freshWall = seconds(start);
    const double freshCpu = cpuNow() - cpu;
    start = std::chrono::steady_clock::now();
    {
      HuxAttributeCalJob job(nullptr);
      job.runSettings(settings);
    }
    const double again = seconds(start);

    // The steps of a first run, then of a run over the stored attribute.
    restoreDataset(cube);
    const std::string fresh = steps(cube, settings, separateNames);
    const std::string over = steps(cube, settings, separateNames);
    std::printf("%3d %5.1f | %7.4f %7.4f | %7.4f %7.4f | %7.4f | %6.2f %6.2f %6.2f %6.2f\n", run + 1, load[0], plain,
                plainCpu, freshWall, freshCpu, again, sweepCpu / plainCpu, freshWall / plain, freshCpu / plainCpu,
                again / plain);
    std::printf("    new   wall/cpu: %s\n    again wall/cpu: %s\n", fresh.c_str(), over.c_str());
  }
  std::printf("checksum %.1f\n", checksum);
  Projects::closeAll();
  return 0;
}
