// Moving a section through a 400 x 400 x 1000 cube in the 3D view: the time of
// one update (read the slice, place the plane, render) for an inline, a
// crossline (from the optimised crossline copy, and without it) and a time
// slice, of a regular cube and of a bricked copy. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_view_sections [inlines crosslines samples]

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Kv3DView.h"
#include "KvActorHandling.h"
#include "KvSeismicDisplay.h"
#include "Projects.h"
#include "SeismicVolumeData.h"
#include "Streamer3DGridWriter.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkRenderWindow.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Kalvor;

namespace {

using Clock = std::chrono::steady_clock;

// Fills a cube in memory with time fastest, then crossline, then inline. With nXl = 400 and ns =
// 1000, the trace at i = 2, x = 3 starts at (2 * 400 + 3) * 1000 = 803000. writeBricks hands this
// buffer on as it is, so the order must stay.
SeismicVolumeData volume(int nIl, int nXl, int ns)
{
  SeismicVolumeData v;
  v.inlineRange[0] = 1; v.inlineRange[1] = nIl; v.inlineRange[2] = 1;
  v.crosslineRange[0] = 1; v.crosslineRange[1] = nXl; v.crosslineRange[2] = 1;
  v.nSamples = ns;
  v.sampleInterval = 4.0;
  v.transX[0] = 25.0;
  v.transY[1] = 25.0;
  // The cast comes first so that the whole product is taken in size_t; 2000 x 2000 x 1000 samples
  // would overflow an int.
  v.samples.resize(std::size_t(nIl) * nXl * ns);
  for (int i = 0; i < nIl; ++i)
    for (int x = 0; x < nXl; ++x) {
      float* trace = v.samples.data() + (std::size_t(i) * nXl + x) * ns;
      // The phase moves by 0.01 per inline and 0.02 per crossline, so successive slices differ in
      // content.
      for (int s = 0; s < ns; ++s)
        trace[s] = std::sin(0.05f * float(s) + 0.01f * float(i + 2 * x));
    }
  // One flag per trace, not per sample.
  v.live.assign(std::size_t(nIl) * nXl, 1);
  return v;
}

// Writes the samples into the file of a cube that already exists, since the path comes from the
// cube. The size is given as samples, crosslines, inlines, fastest axis first, to match the buffer
// from volume().
void writeBricks(const DBaseRef<DBaseSeismicBrickCube>& cube, const SeismicVolumeData& v)
{
  CreateInputParams params;
  params.filename = cube->kvfPath().toStdString();
  params.size = vec<unsigned int, 3>(unsigned(v.nSamples), unsigned(v.nCrosslines()), unsigned(v.nInlines()));
  Streamer3DGridWriter writer;
  writer.create(params);
  writer.write_grid(v.samples.data(), v.live.data());
  writer.close();
}

double since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Mean and slowest time of moves to successive slices, the first move (page
// faults) left out of the mean; the mean of the read and place step alone beside it.
void measure(const char* what, Kv3DView& view, KvSeismicSection* section, int type, int first, int step, int moves)
{
  double total = 0.0, slowest = 0.0, cold = 0.0, reading = 0.0;
  // Runs moves + 1 times: with moves = 20 there are 21 moves, and the 20 after the first are
  // averaged. moves must be at least 1, as it is the divisor below.
  for (int k = 0; k <= moves; ++k) {
    const auto start = Clock::now();
    if (!section->showSlice(type, first + k * step)) {
      std::printf("%-28s could not show slice %d\n", what, first + k * step);
      return;
    }
    // Taken before Render, so it covers showSlice alone, while ms runs from the same start and
    // covers both.
    const double read = since(start);
    view.renderWindow()->Render();
    const double ms = since(start);
    if (k == 0) {
      cold = ms;
      continue;
    }
    reading += read;
    total += ms;
    slowest = std::max(slowest, ms);
  }
  std::printf("%-28s update %7.2f ms mean %7.2f ms slowest %7.2f ms first; of it reading %7.2f ms\n", what,
              total / moves, slowest, cold, reading / moves);
}

} // namespace

int main(int argc, char** argv)
{
  // The default format has to be set before the application and its first OpenGL context exist, or
  // the VTK widget may get a context it cannot use.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  const int nIl = argc > 3 ? std::atoi(argv[1]) : 400;
  const int nXl = argc > 3 ? std::atoi(argv[2]) : 400;
  const int ns = argc > 3 ? std::atoi(argv[3]) : 1000;
  std::printf("cube %d x %d x %d\n", nIl, nXl, ns);

  QTemporaryDir dir;
  ProjectHolder holder = Projects::open(dir.filePath("bench.db"), true);
  const SeismicVolumeData v = volume(nIl, nXl, ns);
  DBaseRef<DBaseSeismicCube> plain = DBaseSeismicCube::createFromVolume(holder.project().root(), "Plain", v);
  DBaseRef<DBaseSeismicCube> optimised = DBaseSeismicCube::createFromVolume(holder.project().root(), "Optimised", v);
  // All three cubes hold the same samples; plain is left without this step to give the crossline
  // run that has no copy.
  optimised->optimize();
  DBaseRef<DBaseSeismicBrickCube> bricked =
      DBaseSeismicBrickCube::create(holder.project().root(), "Bricked", SeismicCubeGeometry::fromVolume(v), "Bricked");
  writeBricks(bricked, v);

  Kv3DView view;
  view.resize(1000, 800);
  view.show();
  app.processEvents();
  const int moves = 20;
  // Inline and crossline runs start at a quarter of the range: with 400 inlines, slice 100 is
  // shown first and 101 to 121 are the moves. Time slices start at 400 whatever ns is.
  const struct {
    const char* what;
    DBaseRef<DBaseObject> cube;
    int type;
    int first;
    int step;
  } runs[] = {
      {"inline", optimised, KvPropCollection::InlineSlice, nIl / 4, 1},
      {"crossline (optimised copy)", optimised, KvPropCollection::CrosslineSlice, nXl / 4, 1},
      {"crossline (no copy)", plain, KvPropCollection::CrosslineSlice, nXl / 4, 1},
      {"time slice", optimised, KvPropCollection::TimeSlice, 400, 4},
      {"bricked inline", bricked, KvPropCollection::InlineSlice, nIl / 4, 1},
      {"bricked crossline", bricked, KvPropCollection::CrosslineSlice, nXl / 4, 1},
      {"bricked time slice", bricked, KvPropCollection::TimeSlice, 400, 4},
  };
  for (const auto& run : runs) {
    KvSeismicSection* section = KvSeismicDisplay::showSection(run.cube, run.type, run.first);
    if (!section) {
      std::printf("%-40s could not be shown\n", run.what);
      continue;
    }
    // The new section is drawn once before the clock starts, and measuring begins one step further
    // on, so no move repeats the slice already shown.
    view.renderWindow()->Render();
    measure(run.what, view, section, run.type, run.first + run.step, run.step, moves);
    // Removed before the next run, so that a render time does not include the sections of earlier
    // runs.
    view.actorHandling()->RemovePropCollection(section);
  }
  // Closes the project before dir goes out of scope and deletes the files beneath it.
  Projects::closeAll();
  return 0;
}
