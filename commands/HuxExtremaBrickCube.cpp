/*
 * Turns a bricked seismic cube into an 8-bit one by tracking the horizons of each defined input
 * brick and painting them into f output bricks stacked in time. A brick passes from the reader
 * through the picker, the tracking and the painter to the writer before the next one is fetched.
 * One picker serves the whole run, so its brick, position, grid and ranges are set anew for each
 * brick. The database object is created only after the writer is closed, with a geometry adjusted
 * to the finer time step, and then takes over the finished file.
 */
#include "HuxExtremaBrickCube.h"

#include "HuxExtremaObjects.h"

#include "CreateUniqueChildname.h"
#include "HuxExtremaPainting.h"
#include "HuxPickBrickCubeInl.h"

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseVTKDataSet.h"
#include "DiskSpace.h"
#include "Streamer3DGridReader.h"
#include "Streamer3DGridWriter.h"
#include "kvVtkDataPainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vtkCellArray.h>
#include <vtkPoints.h>

#include <stdexcept>

namespace Kalvor {

namespace {

using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

} // namespace

vtkSmartPointer<vtkPolyData> extremaCubeOutline(const SeismicCubeGeometry& g)
{
  const int il[2] = {g.inlineRange[0], g.inlineRange[1]}, xl[2] = {g.crosslineRange[0], g.crosslineRange[1]};
  // In this order neighbouring points differ in one end only, so joining them draws edges and no
  // diagonals. Point 2, for example, is {1, 0}: last inline, first crossline.
  const int order[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}}; // (inline, crossline) ends
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (double t : {g.timesliceRange[0], g.timesliceRange[1]})
    for (const auto& o : order) {
      // The transform is fed line numbers, not indices counted from 0; z is the time itself.
      const double i = il[o[0]], c = xl[o[1]];
      points->InsertNextPoint(g.transX[0] * i + g.transX[1] * c + g.transX[2],
                              g.transY[0] * i + g.transY[1] * c + g.transY[2], t);
    }
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  // Corners 0 to 3 lie at the first time and 4 to 7 at the last. The first two lines stay open,
  // with -1 marking the unused fifth entry, because the third loop already draws their missing
  // edges 3-0 and 4-7.
  const vtkIdType loops[4][5] = {{0, 1, 2, 3, -1}, {4, 5, 6, 7, -1}, {0, 4, 7, 3, 0}, {1, 5, 6, 2, 1}};
  for (const auto& loop : loops) {
    const vtkIdType n = loop[4] < 0 ? 4 : 5;
    lines->InsertNextCell(n, loop);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(lines);
  return poly;
}

DBaseRef<DBaseSeismicBrickCube> writeHuxBrickCube(const DBaseRef<DBaseSeismicBrickCube>& cube,
                                                  const DBaseRefIFace& folder, const QString& name,
                                                  const QString& path, const HuxExtremaBrickOptions& options,
                                                  const std::function<void(int percent)>& progress)
{
  const std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  if (!reader)
    throw std::runtime_error(QStringLiteral("Cannot read the bricks of %1").arg(cube.name()).toStdString());
  const Info3DGrid grid = reader->info();
  // Values below 1 count as 1, so an input brick has at least one output brick and the time step
  // can be divided by f.
  const int f = std::max(1, options.zMultiplication);
  const int m = int(grid.brickSize), o = int(grid.border);
  const SeismicCubeGeometry in = cube->geometry();

  CreateInputParams params;
  params.filename = path.toStdString();
  // Axis 0 is time, the only one that grows. It becomes size * f, not size * f - (f - 1) as for
  // painted sections, because whole bricks are split.
  params.size = vec<unsigned int, 3>(grid.size[0] * unsigned(f), grid.size[1], grid.size[2]);
  params.sampleType = Info3DGrid::SAMPLE_INT8;
  params.undefValue = 127.0f; // samples of no defined input brick
  params.brickSize = grid.brickSize;
  params.border = grid.border;
  params.amplitude[0] = -126.0f;
  params.amplitude[1] = 126.0f;
  // One byte a sample of the f output bricks of every input brick: refused
  // plainly when the disk cannot hold them.
  requireFreeDiskSpace(path, double(grid.bricks.size()) * f * m * m * m, QStringLiteral("extrema cube"));
  Streamer3DGridWriter writer;
  writer.create(params);

  HuxPickBrickCubeInl pick(cube, std::string());
  pick.trackCriteria() = options.tracking.track;
  pick.stopCriteria() = options.tracking.stop;
  const int mode = options.tracking.snapMode;
  pick.setSnapMode(mode);
  // Amplitudes of a cube that is not 8-bit are scaled into -126..126.
  const bool scale = grid.sampleType != Info3DGrid::SAMPLE_INT8;
  // One range taken from the cube serves all its bricks, so equal amplitudes are painted alike on
  // both sides of a brick boundary.
  float amplitudes[2];
  cube->amplitudeRange(amplitudes);
  const std::size_t brickSamples = std::size_t(m) * m * m;
  const std::size_t total = grid.bricks.size();
  for (std::size_t b = 0; b < total; ++b) {
    if (progress)
      progress(int(b * 100 / std::max<std::size_t>(total, 1)));
    const BrickKey key = grid.bricks[b];
    // A brick may prove undefined by its key or only once it is read. Either way nothing is
    // written for its f output bricks.
    if (reader->is_undef_brick(key))
      continue;
    const Brick brick = reader->get_brick(key);
    if (brick.undefined)
      continue;
    const vec<unsigned int, 3> position = reader->id2pos(key);
    // The picker gets the address of a brick that lives for this iteration only, which is why the
    // pointer is reset to null once both passes are done.
    pick.setSeismicBrick(&brick);
    pick.setBrickPosition(position);
    pick.setGrid(&grid);
    pick.updateRanges();
    std::vector<HuxOutputBrick> out(static_cast<std::size_t>(f));
    for (int j = 0; j < f; ++j) {
      // With f = 2, the input brick at time position 3 fills the output bricks at time positions 6
      // and 7.
      out[std::size_t(j)].key =
          writer.pos2id(vec<unsigned int, 3>(unsigned(j) + unsigned(f) * position[0], position[1], position[2]));
      // Inside a defined brick the background is 0, as against 127 where there is no brick.
      out[std::size_t(j)].samples.assign(brickSamples, 0);
    }
    const unsigned pos[3] = {position[0], position[1], position[2]};
    const double width = options.reflectorWidth;
    for (const bool troughs : {true, false}) {
      // Mode 1 runs the trough pass, 2 the peak pass and 3 both. Troughs go first, so peaks
      // overwrite them where bumps overlap.
      if ((troughs && mode != 1 && mode != 3) || (!troughs && mode != 2 && mode != 3))
        continue;
      // Each pass needs its own tracking, since the painter draws all horizons it finds there with
      // the polarity of the pass.
      HuxBrickTracking tracking(int(key.second), 0);
      pick.setSnapMode(troughs ? 1 : 2);
      pick.trackAll(tracking);
      if (options.generateAmplitudes)
        paintAmplitudesIntoBricks(troughs, scale, tracking, width, in.inlineRange, in.crosslineRange,
                                  in.timesliceRange, amplitudes, m, o, pos, out);
      else
        paintExtremaIntoBricks(troughs, tracking, width, in.inlineRange, in.crosslineRange, in.timesliceRange,
                               amplitudes, m, o, pos, out);
    }
    pick.setSnapMode(mode);
    pick.setSeismicBrick(nullptr);
    // With a core of 60, 70 input samples and f = 2, the output has 140 samples. The second input
    // brick's shares start at 120 and 180, and the one at 180 is dropped.
    const unsigned core = grid.core();
    for (int j = 0; j < f; ++j) {
      // The last input brick's share may reach past the end of the output grid.
      if ((unsigned(j) + unsigned(f) * position[0]) * core >= params.size[0])
        continue;
      const HuxOutputBrick& ob = out[std::size_t(j)];
      Brick written;
      written.key = BrickKey(0, ob.key);
      written.sampleType = Info3DGrid::SAMPLE_INT8;
      written.brickSize = grid.brickSize;
      written.undefined = false;
      written.data.assign(reinterpret_cast<const char*>(ob.samples.data()),
                          reinterpret_cast<const char*>(ob.samples.data()) + ob.samples.size());
      writer.set_brick(written);
    }
  }
  // The file has to be complete before it is moved to the new object's place below.
  writer.close();
  if (progress)
    progress(100);

  SeismicCubeGeometry g = in;
  // For 101 samples from 0 to 400 in steps of 4 and f = 2, the step becomes 2 and the 202 output
  // samples end at 402, slightly past the input's last time.
  g.timesliceRange[2] = in.timesliceRange[2] / f;
  g.timesliceRange[1] = g.timesliceRange[0] + (int(params.size[0]) - 1) * g.timesliceRange[2];
  g.amplitudeRange[0] = -126.0f;
  g.amplitudeRange[1] = 126.0f;
  // This is the name of the folder that holds the file, so a/b/cube.kvf gives b.
  const QString dirName = QFileInfo(QFileInfo(path).absolutePath()).fileName();
  DBaseRef<DBaseSeismicBrickCube> result = DBaseSeismicBrickCube::create(folder, name, g, dirName);
  const DBaseRef<PolyObject> outline(result.create_child(PolyObject::staticTypeName(),
                                                         create_unique_childname(result, QStringLiteral("outline"), QString(), 1)));
  outline->setVtkData(extremaCubeOutline(g));
  // The object reads its bricks from its own folder of the project's data.
  const QString own = result->kvfPath();
  // Absolute forms are compared so that a relative and an absolute spelling of one path do not
  // lead to the new file being removed.
  if (QFileInfo(own).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
    // QFile::rename does not overwrite, so a file already in that place has to go first.
    QFile::remove(own);
    if (!QFile::rename(path, own))
      throw std::runtime_error(QStringLiteral("Cannot move %1 to %2").arg(path, own).toStdString());
  }
  return result;
}

} // namespace Kalvor
