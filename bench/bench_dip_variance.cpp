// Dip variance of a bricked cube (default 400 x 400 x 1000 samples, window
// 5 x 5 x 5) through the volume attributes command, beside one streaming
// read of the cube's bricks: seconds, their ratio and the peak memory of the
// run, the bricks read and the load average; once on 1 thread and once on 8,
// whose output files must be equal. Then the numpy/scipy box-filter peer
// (dip_variance_peer.py, where Debian's python3-numpy and python3-scipy are
// installed) on the same cube, and the ratios in one run: one core against
// the peer (target at least 10) and 8 threads against one (at least 6).
// A folder in memory (/dev/shm) keeps the disk's write-back of the outputs
// out of the figures.
//   bench_dip_variance [inlines crosslines samples] [folder, default /tmp]

#include "Array3D.h"
#include "BrickCache.h"
#include "CommandSeismicVolumeAttributes.h"
#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxVolumeAttributeRun.h"
#include "Projects.h"
#include "SeismicBrickCubeTraceIterator.h"
#include "Streamer3DGridReader.h"
#include "StreamerManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <omp.h>
#include <sys/resource.h>

#include "BenchMemory.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace Kalvor;

namespace {

// The machine's 1-minute load average, printed beside every figure.
std::string loadAverage()
{
  std::ifstream load("/proc/loadavg");
  std::string one;
  load >> one;
  return one.empty() ? std::string("?") : one;
}

// Processor seconds of the process so far (every thread), steadier than the
// clock on a busy machine.
double cpuSeconds()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Writes a cube block by block from a function of (sample, crossline, inline).
template <class F>
DBaseRef<DBaseSeismicBrickCube> makeCube(const DBaseRefIFace& parent, const QString& name,
                                         const SeismicCubeGeometry& g, const vec<unsigned int, 3>& size, F f)
{
  DBaseRef<DBaseSeismicBrickCube> cube = DBaseSeismicBrickCube::create(parent, name, g, name);
  QDir().mkpath(QFileInfo(cube->kvfPath()).absolutePath());
  CreateInputParams params;
  params.filename = cube->kvfPath().toStdString();
  params.size = size;
  auto writer = StreamerManager::get_instance().open_3dgrid_writer_slice_by_slice();
  std::vector<InputDataRange> blocks;
  writer->create(params, blocks);
  Volume v;
  for (const InputDataRange& r : blocks) {
    v.range = r;
    v.samples.resize(std::size_t(r.extent(0)) * r.extent(1) * r.extent(2));
    std::size_t k = 0;
    for (unsigned int i = r.start[2]; i < r.end[2]; ++i)
      for (unsigned int c = r.start[1]; c < r.end[1]; ++c)
        for (unsigned int s = r.start[0]; s < r.end[0]; ++s)
          v.samples[k++] = f(s, c, i);
    writer->set_volume(v);
  }
  writer->close();
  return cube;
}

// What the peer printed; seconds < 0 when it cannot run.
struct Peer {
  double seconds = -1.0, processor = 0.0, mean = 0.0;
};

Peer runPeer(unsigned int nIl, unsigned int nXl, unsigned int nS)
{
  const std::string command = std::string("/usr/bin/python3 ") + HUX_DIP_VARIANCE_PEER + " " + std::to_string(nIl) +
                              " " + std::to_string(nXl) + " " + std::to_string(nS) + " 5 2>&1";
  Peer peer;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return peer;
  std::string text;
  char line[512];
  while (std::fgets(line, sizeof line, pipe))
    text += line;
  const int status = pclose(pipe);
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) {
    std::sscanf(row.c_str(), "peer seconds %lf", &peer.seconds);
    std::sscanf(row.c_str(), "peer processor seconds %lf", &peer.processor);
    std::sscanf(row.c_str(), "peer mean %lf", &peer.mean);
  }
  if (status != 0 || peer.seconds < 0.0) {
    std::printf("the peer did not run (needs python3-numpy and python3-scipy):\n%s", text.c_str());
    peer.seconds = -1.0;
  }
  return peer;
}

// The mean of a cube's defined samples, trace by trace.
double meanOf(const DBaseRef<DBaseSeismicBrickCube>& cube, unsigned int nS, float undefined)
{
  SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), int(nS));
  std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
  double sum = 0.0;
  std::size_t count = 0;
  while (traces.nextPillar(pillar))
    for (const auto& trace : pillar)
      for (float v : trace.samples)
        if (v != undefined && std::isfinite(v)) {
          sum += v;
          ++count;
        }
  return count ? sum / double(count) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
  unsigned int nIl = 400, nXl = 400, nS = 1000;
  if (argc >= 4) {
    nIl = unsigned(std::stoi(argv[1]));
    nXl = unsigned(std::stoi(argv[2]));
    nS = unsigned(std::stoi(argv[3]));
  }
  const QString base = argc >= 5 ? QString::fromLocal8Bit(argv[4]) : (argc == 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
  QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench_dip_variance_XXXXXX")));
  DBase& project = Projects::create(QDir(dir.path()).filePath(QStringLiteral("bench.db"))).project();
  const DBaseRef<DBaseObject> folder =
      project.root().create_child(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>>(),
                                  QStringLiteral("Seismic"));
  SeismicCubeGeometry g;
  g.inlineRange[0] = 1; g.inlineRange[1] = int(nIl); g.inlineRange[2] = 1;
  g.crosslineRange[0] = 1; g.crosslineRange[1] = int(nXl); g.crosslineRange[2] = 1;
  g.timesliceRange[0] = 0.0; g.timesliceRange[1] = 4.0 * (nS - 1); g.timesliceRange[2] = 4.0;
  const vec<unsigned int, 3> size(nS, nXl, nIl);
  std::printf("writing the %u x %u x %u cube and its two dip cubes in %s...\n", nIl, nXl, nS,
              dir.path().toLocal8Bit().constData());
  auto cube = makeCube(folder, QStringLiteral("cube"), g, size,
                       [](unsigned s, unsigned c, unsigned i) { return 1.0f + std::sin(0.3f * s + 0.01f * i + 0.02f * c); });
  auto itd = makeCube(cube, QStringLiteral("InlTimeDip"), g, size, [](unsigned s, unsigned c, unsigned i) {
    return 0.5f * std::sin(0.01f * s + 0.05f * c) + (i > 200 ? 1.0f : 0.0f);
  });
  auto ctd = makeCube(cube, QStringLiteral("CrlTimeDip"), g, size,
                      [](unsigned s, unsigned c, unsigned i) { return 0.3f * std::cos(0.02f * s + 0.04f * i + 0.0f * c); });
  const double cubeMb = double(nIl) * nXl * nS * 4.0 / 1048576.0;

  resetPeak();
  auto start = std::chrono::steady_clock::now();
  {
    SeismicBrickCubeTraceIterator traces(cube->get_brick_reader(), int(nS));
    std::vector<SeismicBrickCubeTraceIterator::Trace> pillar;
    double sum = 0.0;
    while (traces.nextPillar(pillar))
      sum += pillar.empty() ? 0.0 : pillar.front().samples.front();
    std::printf("(checksum %g)\n", sum);
  }
  const double readSeconds = seconds(start);
  std::printf("streaming read of the bricks: %.2f s, peak %.0f MB (load %s)\n", readSeconds, statusKb("VmHWM:") / 1024.0,
              loadAverage().c_str());

  QString outputs[2];
  double runSeconds[2] = {0.0, 0.0}, runProcessor = 0.0;
  std::string runLoad[2];
  DBaseRef<DBaseSeismicBrickCube> first;
  const int threads[2] = {1, 8};
  for (int k = 0; k < 2; ++k) {
    omp_set_num_threads(threads[k]);
    CommandSeismicVolumeAttributes command;
    command.setAttributeName(QStringLiteral("Dip Variance"));
    command.setOutputName(QStringLiteral("DipVariance%1").arg(threads[k]));
    command.setITDRef(itd);
    command.setCTDRef(ctd);
    const std::string load = loadAverage();
    resetPeak();
    const long before = statusKb("VmRSS:");
    const std::size_t readsBefore = BrickCache::readsInProcess();
    start = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    auto out = computeVolumeAttributeCube(cube, &command);
    const double s = seconds(start), cpu = cpuSeconds() - cpuBefore;
    const long peak = statusKb("VmHWM:");
    outputs[k] = out->kvfPath();
    runSeconds[k] = s;
    if (k == 0)
      runProcessor = cpu;
    runLoad[k] = load;
    if (k == 0)
      first = out;
    std::printf("dip variance, window 5x5x5, %d thread(s): %.2f s (processor %.2f s), %.1f x the streaming read; "
                "peak memory %.0f MB (%.0f MB above the start; the cube is %.0f MB; load %s before, %s after)\n",
                threads[k], s, cpu, s / readSeconds, peak / 1024.0, (peak - before) / 1024.0, cubeMb, load.c_str(),
                loadAverage().c_str());
    // Each block's box touches up to 27 bricks of each of the three cubes.
    const std::size_t bricks = 3 * Streamer3DGridReader(cube->kvfPath().toStdString()).info().bricks.size();
    const std::size_t reads = BrickCache::readsInProcess() - readsBefore;
    std::printf("  bricks read: %zu for the %zu bricks of the three cubes (%.1f reads a brick)\n", reads, bricks,
                double(reads) / double(bricks));
  }
  // The headers differ by the cubes' names: compare the bricks.
  Streamer3DGridReader a(outputs[0].toStdString()), b(outputs[1].toStdString());
  bool same = a.info().bricks.size() == b.info().bricks.size();
  std::size_t bytes = 0;
  for (std::size_t i = 0; same && i < a.info().bricks.size(); ++i) {
    const Brick x = a.get_brick(a.info().bricks[i]), y = b.get_brick(b.info().bricks[i]);
    a.evict_brick(x.key);
    b.evict_brick(y.key);
    same = x.undefined == y.undefined && x.data == y.data;
    bytes += x.data.size();
  }
  std::printf("1 and 8 threads give %s bytes (%zu sample bytes each)\n", same ? "the same" : "DIFFERENT", bytes);

  const std::string peerLoad = loadAverage();
  const Peer peer = runPeer(nIl, nXl, nS);
  if (peer.seconds >= 0.0) {
    std::printf("numpy/scipy peer on one core: %.2f s (processor %.2f s; load %s before, %s after); its mean %.9g, "
                "ours %.9g\n",
                peer.seconds, peer.processor, peerLoad.c_str(), loadAverage().c_str(), peer.mean,
                meanOf(first, nS, HuxVolumeUndefined));
    std::printf("one core: %.1f x faster than the peer, %.1f x by processor seconds (target 10; loads %s and %s)\n",
                peer.seconds / runSeconds[0], peer.processor / runProcessor, runLoad[0].c_str(), peerLoad.c_str());
  }
  std::printf("8 threads: %.2f x one thread (target 6; loads %s and %s)\n", runSeconds[0] / runSeconds[1],
              runLoad[0].c_str(), runLoad[1].c_str());
  Projects::closeAll();
  return same ? 0 : 1;
}
