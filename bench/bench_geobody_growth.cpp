// The geobody growth over cubic sub-volumes of a 240^3 bricked cube of
// random slowness, from one seed in the middle, on one core: voxels per
// second and the peak memory of the growth alone (the cube's generation is
// not counted); the 64^3 bricks of the cube hold 60^3 samples each. Also
// the processor time (the machine may be shared), the load average and a
// hash of the output file, to compare versions of the growth byte for byte.
//   bench_geobody_growth [folder for the cube file, default /tmp] [side ...]

#include "CubeCoord.h"
#include "GeobodyFastMarch.h"
#include "RandomBrickReader.h"
#include "RandomBrickWriter.h"
#include "SEGYCubeInfo.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"

#include "BenchMemory.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace Kalvor;

namespace {

// Measures a front marching through random slowness, once for each requested side. The input file
// is written once, then each run opens its own reader, starts a new output under the same name and
// takes time and memory as differences from a baseline. The output is closed before it is hashed,
// and both files are removed after the last run.
double processorSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double loadAverage()
{
  // The preset of -1 is what gets printed when no load average can be had.
  double load[1] = {-1.0};
  getloadavg(load, 1);
  return load[0];
}

std::uint64_t fileHash(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::uint64_t h = 1469598103934665603ull;
  char buffer[1 << 16];
  // A short last block makes read fail yet still leaves bytes to hash: a file of 70,000 bytes
  // comes as 65,536 and then 4,464. A file that can't be opened gives the starting value, the same
  // as an empty one.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    for (std::streamsize i = 0; i < file.gcount(); ++i)
      h = (h ^ std::uint64_t(static_cast<unsigned char>(buffer[i]))) * 1099511628211ull;
    if (!file)
      break;
  }
  return h;
}

} // namespace

int main(int argc, char** argv)
{
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const std::string in = folder + "/bench_geobody_in_" + std::to_string(getpid()) + ".kvf";
  const std::string out = folder + "/bench_geobody_out_" + std::to_string(getpid()) + ".kvf";
  const unsigned int n = 240;
  const int inl[3] = {1000, 1000 + 2 * int(n - 1), 2}, crl[3] = {50, 50 + int(n - 1), 1};
  const double time[3] = {0.0, 4.0 * (n - 1), 4.0};
  {
    // This array takes about 55 MB, so it lives in its own block and is gone before a memory
    // baseline is taken.
    std::vector<float> samples(std::size_t(n) * n * n);
    // The fixed seed gives the same input on each run, without which output hashes could not be
    // compared. Values run from 1.0 to 5.0 in steps of 0.001: a remainder of 2500 gives 3.5.
    std::mt19937 random(7u);
    for (float& v : samples)
      v = 1.0f + float(random() % 4001u) / 1000.0f;
    CreateInputParams params;
    params.filename = in;
    params.size = vec<unsigned int, 3>(n, n, n);
    Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(samples.data());
    writer.close();
  }
  std::vector<int> sides;
  for (int a = 2; a < argc; ++a)
    sides.push_back(std::atoi(argv[a]));
  if (sides.empty())
    sides = {100, 200};
  for (int side : sides) {
    // Text that atoi turns into 0 is also refused here.
    if (side < 1 || side > int(n)) {
      std::fprintf(stderr, "a side must be 1 to %u\n", n);
      return 1;
    }
    auto reader = std::make_shared<Streamer3DGridReader>(in);
    // The reader is opened first and the peak reset next, so opening the file stays out of the
    // growth's memory figure.
    resetPeak();
    const long before = statusKb("VmRSS:");
    const double load = loadAverage();
    const auto start = std::chrono::steady_clock::now();
    const double startProcessor = processorSeconds();
    RandomBrickReader voxels(reader, inl, crl, time);
    RandomBrickWriter writer;
    writer.create(out, SEGYCubeInfo::fromReader(*reader, inl, crl, time));
    // Centres the sub-volume: side 100 gives offset 70, so it starts at inline 1140, crossline 120
    // and 280 ms. The seed at local index 50 is then cube index 120.
    const int offset = (int(n) - side) / 2;
    GeobodyGeometry g;
    g.inlineFirst = inl[0] + offset * inl[2];
    g.inlineStep = inl[2];
    g.crosslineFirst = crl[0] + offset * crl[2];
    g.crosslineStep = crl[2];
    g.timeFirst = float(time[0] + offset * time[2]);
    g.timeStep = float(time[2]);
    const int dims[3] = {side, side, side};
    const double steps[3] = {25.0, 12.5, 4.0};
    float largest = 0.0f;
    geobodyFastMarch(voxels, 5.0f, g, {GeobodyVoxel(side / 2, side / 2, side / 2)}, {}, dims, steps, writer,
                     largest, 0.0f);
    const double march = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double marchProcessor = processorSeconds() - startProcessor;
    // Peak and held bricks are read before close, so that finishing the file does not affect them.
    // The figures are in kB: 20,000 kB over the baseline for side 100 is 20.48 bytes per voxel.
    const long peak = statusKb("VmHWM:");
    const std::size_t held = writer.heldBricks();
    writer.close();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double voxelCount = double(side) * side * side;
    std::printf("sub-volume %dx%dx%d of a %ux%ux%u cube: %.2f s growth (%.2f M voxels/s; processor %.2f s, %.2f M "
                "voxels/s), %.2f s with the output written; peak memory of the growth %.0f MB (%.1f bytes per "
                "voxel); %zu input and %zu output bricks held; load average %.1f; largest time %.3f, output hash "
                "%016llx\n",
                side, side, side, n, n, n, march, voxelCount / march / 1e6, marchProcessor,
                voxelCount / marchProcessor / 1e6, total, (peak - before) / 1024.0,
                (peak - before) * 1024.0 / voxelCount, voxels.loadedBricks(), held, load, double(largest),
                static_cast<unsigned long long>(fileHash(out)));
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}
