// Extrema seismic of a 400 x 400 x 1000 cube: seiscon's painting of every
// inline from the section's own extrema, beside one streaming read of the
// cube's inlines; then the generation job on the cube's bricked copy beside
// one streaming read of its bricks, with the tracking timed apart (a pass of
// reads and tracking alone). Prints the figures and ratios.

#include "HuxExtremaBrickCube.h"
#include "HuxExtremaObjects.h"
#include "HuxExtremaPainting.h"
#include "HuxPickBrickCubeInl.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"
#include "SeismicVolumeData.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Kalvor;

namespace {

// Times extrema painting along two paths fed by one synthetic cube: a section cube read inline by
// inline, and a bricked copy written from the same samples. Each path first measures a plain
// streaming read, and later stages are divided by that time to give the printed ratios. The stages
// share one start variable, reset before each, so a stage's time must be taken before the next
// reset. The sample array has to live until the brick writer closes, after which it is dropped and
// work continues from the files.
double seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Dipping events every 40 ms with some variation per trace.
SeismicVolumeData volume(int n, int samples)
{
  // Samples are stored with time running fastest, then crossline, then inline. The brick writer's
  // size is given in that same order, so the loops and the size must change together.
  SeismicVolumeData v;
  v.inlineRange[0] = 1; v.inlineRange[1] = n; v.inlineRange[2] = 1;
  v.crosslineRange[0] = 1; v.crosslineRange[1] = n; v.crosslineRange[2] = 1;
  v.sampleInterval = 4.0;
  v.nSamples = samples;
  v.transX[0] = 25.0; v.transY[1] = 25.0;
  // The cast comes first so that the product is computed in std::size_t: a cube of 1300 x 1300 x
  // 1300 has 2,197,000,000 samples, more than an int holds.
  v.samples.resize(std::size_t(n) * n * samples);
  std::size_t k = 0;
  for (int il = 0; il < n; ++il)
    for (int xl = 0; xl < n; ++xl) {
      // The shift is in samples and the sine repeats every 10 samples, which at 4 ms is 40 ms. At
      // inline index 50 and crossline index 0 the shift is 1, so an event lies one sample earlier
      // than at index 0.
      const double shift = 0.02 * il + 0.01 * xl;
      for (int s = 0; s < samples; ++s)
        v.samples[k++] = float(std::sin((s + shift) * 2.0 * M_PI / 10.0) * (1.0 + 0.3 * std::sin(s * 0.013 + il * 0.1)));
    }
  // One flag per trace, not per sample: 400 x 400 gives 160,000 flags, set to 1 throughout.
  v.live.assign(std::size_t(n) * n, 1);
  return v;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  // The first argument sets both the inline and the crossline count, so "100 500" gives 100 x 100
  // x 500.
  const int n = argc > 1 ? std::atoi(argv[1]) : 400;
  const int samples = argc > 2 ? std::atoi(argv[2]) : 1000;
  QTemporaryDir dir;
  DBase& project = Projects::create(QDir(dir.path()).filePath(QStringLiteral("bench.db"))).project();
  auto start = std::chrono::steady_clock::now();
  SeismicVolumeData v = volume(n, samples);
  const DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project.root(), QStringLiteral("C"), v);
  std::printf("cube %d x %d x %d made in %.2f s\n", n, n, samples, seconds(start));

  // One streaming read of the inlines.
  start = std::chrono::steady_clock::now();
  // Adding up the samples and printing the sum keeps the compiler from dropping the loop. The cost
  // of the additions is part of the read time used as the divisor.
  double checksum = 0.0;
  for (int il = 1; il <= n; ++il) {
    vtkSmartPointer<vtkImageData> image = cube->iline(il);
    vtkDataArray* s = image->GetPointData()->GetScalars();
    // GetVoidPointer checks no type, so this cast relies on the section's scalars being floats
    // with one component per tuple.
    const float* p = static_cast<const float*>(s->GetVoidPointer(0));
    for (vtkIdType i = 0; i < s->GetNumberOfTuples(); ++i)
      checksum += p[i];
  }
  const double read = seconds(start);

  // Painting alone: each inline read and painted from its own extrema.
  start = std::chrono::steady_clock::now();
  long painted = 0;
  for (int il = 1; il <= n; ++il)
    painted += paintExtremaFromSection(cube->iline(il), 2.0, 1.0)->GetNumberOfPoints();
  const double paint = seconds(start);

  // seiscon's whole work: painting, the raw inline files and the new cube.
  start = std::chrono::steady_clock::now();
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("C-hux"));
  // The folder is made before addExtremaCube gets a file prefix inside it. This falls within the
  // timed stage, unlike the folder of the brick job below.
  QDir().mkpath(folder);
  addExtremaCube(
      cube, project.root(), QStringLiteral("C-hux"), folder + QStringLiteral("/C-hux."), 1.0,
      [&cube](int il) { return paintExtremaFromSection(cube->iline(il), 2.0, 1.0); }, [](int) { return true; });
  const double seiscon = seconds(start);
  std::printf("streaming read of the inlines: %.2f s (checksum %.3g)\n", read, checksum);
  std::printf("painting alone (reads included): %.2f s, ratio %.2f (%ld samples)\n", paint, paint / read, painted);
  std::printf("seiscon (painting, files, new cube): %.2f s, ratio %.2f\n", seiscon, seiscon / read);

  HuxExtremaBrickOptions options;
  // The bricked copy, 64-sample bricks with border 2.
  start = std::chrono::steady_clock::now();
  // The database object comes first because its kvfPath names the file that the writer then fills.
  const DBaseRef<DBaseSeismicBrickCube> bricks = DBaseSeismicBrickCube::create(
      project.root(), QStringLiteral("B"), SeismicCubeGeometry::fromVolume(v), QStringLiteral("B"));
  {
    CreateInputParams params;
    params.filename = bricks->kvfPath().toStdString();
    params.size = vec<unsigned int, 3>(unsigned(samples), unsigned(n), unsigned(n));
    params.brickSize = 64;
    params.border = 2;
    Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(v.samples.data(), v.live.data());
    writer.close();
  }
  // The brick file now holds the samples, so the array is released before the brick passes.
  // Nothing below may read v.
  v = SeismicVolumeData();
  std::printf("bricked copy written in %.2f s\n", seconds(start));

  const std::shared_ptr<Streamer3DGridReader> reader = bricks->get_brick_reader();
  const Info3DGrid grid = reader->info();
  start = std::chrono::steady_clock::now();
  checksum = 0.0;
  for (const BrickKey& key : grid.bricks) {
    // One value per defined brick is enough to use the result, so this figure is nearly pure
    // reading, unlike the inline read that sums each sample. An undefined brick is skipped before
    // its floats are touched.
    const Brick b = reader->get_brick(key);
    if (!b.undefined)
      checksum += b.floats()[0];
    reader->evict_brick(key);
  }
  const double brickRead = seconds(start);

  // Reads and tracking as the job does them (troughs and peaks), with the
  // painting into the output bricks timed on its own.
  options.tracking.snapMode = SnapMinMax;
  // The same options go to the separate pass and to the job, so both work with the same width and
  // tracking criteria.
  options.reflectorWidth = 2;
  double painting = 0.0;
  start = std::chrono::steady_clock::now();
  {
    HuxPickBrickCubeInl pick(bricks, std::string());
    pick.trackCriteria() = options.tracking.track;
    pick.stopCriteria() = options.tracking.stop;
    const int m = int(grid.brickSize), o = int(grid.border);
    float amplitudes[2];
    // Taken once for the whole cube, so bricks are painted against one common amplitude range, not
    // each against its own.
    bricks->amplitudeRange(amplitudes);
    const SeismicCubeGeometry& g = bricks->geometry();
    // A single output brick of 64 x 64 x 64 = 262,144 samples is reused without clearing. Its
    // contents are never read here; it just gives the painting somewhere to write.
    std::vector<HuxOutputBrick> out(1);
    out[0].samples.assign(std::size_t(m) * m * m, 0);
    for (const BrickKey& key : grid.bricks) {
      const Brick b = reader->get_brick(key);
      // The brick is still tracked after this eviction, so its samples must not depend on the
      // reader keeping them.
      reader->evict_brick(key);
      if (b.undefined)
        continue;
      const vec<unsigned int, 3> position = reader->id2pos(key);
      // The picker is given the address of a loop variable. Brick, position and grid are set
      // before updateRanges and the tracking run.
      pick.setSeismicBrick(&b);
      pick.setBrickPosition(position);
      pick.setGrid(&grid);
      pick.updateRanges();
      const unsigned pos[3] = {position[0], position[1], position[2]};
      for (int mode : {1, 2}) {
        // A new tracking object for each mode keeps the picks of the first mode out of the
        // painting of the second.
        HuxBrickTracking t(int(key.second), 0);
        pick.setSnapMode(mode);
        pick.trackAll(t);
        const auto p0 = std::chrono::steady_clock::now();
        paintExtremaIntoBricks(mode == 1, t, options.reflectorWidth, g.inlineRange, g.crosslineRange,
                               g.timesliceRange, amplitudes, m, o, pos, out);
        painting += seconds(p0);
      }
      // The brick is destroyed at the end of this iteration, so the picker must let go of its
      // address first.
      pick.setSeismicBrick(nullptr);
    }
  }
  // This covers the whole pass, painting included: with 10 s here and 3 s of painting, reads and
  // tracking took 7 s.
  const double tracking = seconds(start);

  QDir().mkpath(QDir(project.dataDir()).filePath(QStringLiteral("B-hux")));
  start = std::chrono::steady_clock::now();
  writeHuxBrickCube(bricks, project.root(), QStringLiteral("B-hux"),
                    QDir(project.dataDir()).filePath(QStringLiteral("B-hux/cube.kvf")), options, {});
  const double job = seconds(start);
  std::printf("streaming read of the bricks: %.2f s (checksum %.3g)\n", brickRead, checksum);
  std::printf("generation job on the bricked copy: %.2f s, ratio %.2f\n", job, job / brickRead);
  std::printf("  reads, tracking and painting as a separate pass: %.2f s; painting alone: %.2f s, ratio %.2f\n",
              tracking, painting, painting / brickRead);
  // The project is closed before dir goes out of scope and removes the folder that holds it.
  Projects::closeAll();
  return 0;
}
