/*
 * Grows a geobody through a bricked input cube and stores the arrival times as a new cube under
 * the input's parent. The run first settles the output folder, then turns the box and the picked
 * points into voxel indices, lets the march write into a ".part" brick file, and renames that file
 * once it is whole. Only then is the project object created, inside one transaction, with the
 * input's geometry and a drawn outline. The local discard step takes the files and the folder away
 * again when the march or the finishing fails or is cancelled.
 */
#include "GeobodyGrowth.h"

#include "CreateUniqueChildname.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseTransaction.h"
#include "DiskSpace.h"
#include "GeobodyFastMarch.h"
#include "RandomBrickReader.h"
#include "RandomBrickWriter.h"
#include "SEGYCubeInfo.h"
#include "Streamer3DGridReader.h"
#include "kvVtkDataPainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vtkCellArray.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace Kalvor {

namespace {

// Syncs the written part and renames it to its place; throws with the system's reason.
void finishBrickFile(const QString& part, const QString& finished)
{
  const QByteArray from = QFile::encodeName(part), to = QFile::encodeName(finished);
  // The sync comes before the rename, so that the final name never stands for bricks that have not
  // reached the disk. The error number is saved before close, which may overwrite it; the message
  // uses the saved one for a failed open or sync and the current one for a failed rename.
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0)
    ::close(fd);
  if (!synced || std::rename(from.constData(), to.constData()) != 0)
    throw std::runtime_error("Cannot write brick file " + to.toStdString() + ": " + std::strerror(synced ? errno : error));
}

void copyCubeGeometry(DBase& database, const DBaseSeismicBrickCube& input, DBaseSeismicBrickCube& output,
                      const float range[2])
{
  // Works on a copy of the input's geometry, so the input keeps its own amplitude range. The
  // pointers taken below point into this copy.
  SeismicCubeGeometry g = input.geometry();
  g.amplitudeRange[0] = range[0];
  g.amplitudeRange[1] = range[1];
  output.setGeometry(g);
  const double* tx = g.transX;
  const double* ty = g.transY;
  kvVtkDataPainter painter(0);
  // Line numbers become map positions through the affine rows of transX and transY: x = tx[0] * il
  // + tx[1] * xl + tx[2], and y likewise.
  auto corner = [&](int il, int xl, double z) {
    painter.appendPoint(tx[0] * il + tx[1] * xl + tx[2], ty[0] * il + ty[1] * xl + ty[2], z, 4);
  };
  const int il[2] = {g.inlineRange[0], g.inlineRange[1]}, xl[2] = {g.crosslineRange[0], g.crosslineRange[1]};
  for (double z : {g.timesliceRange[0], g.timesliceRange[1]}) {
    corner(il[0], xl[1], z);
    corner(il[0], xl[0], z);
    corner(il[1], xl[0], z);
    corner(il[1], xl[1], z);
    painter.endCell();
  }
  vtkSmartPointer<vtkPolyData> outline = painter.getVtkPolyData();
  // The loop above appends four corners per time, 0 to 3 at the first and 4 to 7 at the last, in
  // the same order. So 0, 4, 7, 3 runs round the side at the last crossline and 1, 5, 6, 2 round
  // the side at the first; repeating the first index closes each line.
  const vtkIdType sides[2][5] = {{0, 4, 7, 3, 0}, {1, 5, 6, 2, 1}};
  for (const auto& side : sides)
    outline->GetLines()->InsertNextCell(5, side);
  const DBaseRef<DBaseObject> self = database.refById(output.id());
  DBaseRef<DBaseVTKDataSet> child(
      self.create_child(DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>::staticTypeName(),
                        create_unique_childname(self, QStringLiteral("outline"), QString(), 1), QString(), true));
  child->setVtkData(outline);
}

// Whether a bricked cube of the project keeps its brick file in folder.
bool folderOwned(const DBaseRef<DBaseObject>& under, const QString& folder)
{
  bool owned = false;
  // Searches the whole tree below the object, since cubes may lie at any depth. Once a match is
  // found, the flag skips the remaining tests and descents.
  under.for_each_child([&](DBaseRef<DBaseObject> child) {
    if (!owned && child.is_a(DBaseSeismicBrickCube::staticTypeName()) &&
        QFileInfo(DBaseRef<DBaseSeismicBrickCube>(child)->kvfPath()).absolutePath() == QFileInfo(folder).absoluteFilePath())
      owned = true;
    if (!owned)
      owned = folderOwned(child, folder);
    return true;
  });
  return owned;
}

} // namespace

QString growGeobodyCube(DBase& database, const DBaseRef<DBaseSeismicBrickCube>& input, const GeobodyGrowthRun& run,
                        const std::function<bool(std::int64_t accepted, std::int64_t total)>& progress)
{
  // A null input, an input without a parent or a blank name ends the run here, before the disk is
  // touched.
  const DBaseRef<DBaseObject> parent = input.null() ? DBaseRef<DBaseObject>() : input.parent();
  const QString name = run.name.trimmed();
  if (parent.null() || name.isEmpty())
    return QString();
  // The stand-in keeps brick folders in the project's data folder, under a
  // name made safe for a path.
  const QString folder = DBaseSeismicBrickCube::folderFor(database, name);
  // A folder holding no more than brick files that no object of the project
  // owns is what a stopped run left (killed before or after its brick file
  // was finished, before its object was stored): it goes.
  const QStringList leftovers = {QStringLiteral("cube.kvf"), QStringLiteral("*.part")};
  // Equal counts mean that the folder holds nothing but leftovers. With cube.kvf and cube.kvf.part
  // both counts are 2; one more file or a subfolder makes it 3 against 2 and the folder stays. An
  // empty folder, 0 against 0, is removed too.
  if (QFileInfo::exists(folder) &&
      QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() ==
          QDir(folder).entryList(leftovers, QDir::Files | QDir::Hidden).size() &&
      !folderOwned(database.root(), folder))
    QDir(folder).removeRecursively();
  if (QFileInfo::exists(folder))
    return QStringLiteral("Directory %1 exists.").arg(QDir(folder).absolutePath());
  if (!QDir().mkpath(folder))
    return QStringLiteral("Cannot create directory %1").arg(folder);
  // Written beside its place and renamed into it when whole.
  const QString finished = QDir(folder).filePath(QStringLiteral("cube.kvf"));
  const QString file = finished + QStringLiteral(".part");
  // Can be called at any stage, as removing a missing file merely fails. rmdir takes only an empty
  // folder, so foreign files in it would survive.
  auto discard = [&] {
    QFile::remove(file);
    QFile::remove(finished);
    QDir().rmdir(folder);
  };

  // Both ends of the box count, hence the + 1: inlines 100 to 200 in steps of 2 give 51. The steps
  // must not be 0.
  const int dims[3] = {(run.inlineBox[1] - run.inlineBox[0]) / run.inlines[2] + 1,
                       (run.crosslineBox[1] - run.crosslineBox[0]) / run.crosslines[2] + 1,
                       int((run.timeBox[1] - run.timeBox[0]) / run.times[2] + 1.0)};
  // One 4-byte arrival time per sample of the box, with a quarter for the
  // brick borders: refused plainly when the disk cannot hold it.
  try {
    // The first factor is a double, so the product cannot overflow an int: 500 x 500 x 500 samples
    // ask for 625,000,000 bytes.
    requireFreeDiskSpace(folder, double(dims[0]) * dims[1] * dims[2] * sizeof(float) * 1.25,
                         QStringLiteral("geobody cube"));
  } catch (...) {
    discard();
    throw;
  }
  std::shared_ptr<Streamer3DGridReader> bricks = input->get_brick_reader();
  if (!bricks) {
    discard();
    throw std::runtime_error("The brick file of " + input.name().toStdString() + " cannot be read");
  }
  RandomBrickReader reader(bricks, run.inlines, run.crosslines, run.times);
  double steps[3];
  // The length on the map of one index step: an inline step of 2 with transX[0] = 3 and transY[0]
  // = 4 gives hypot(6, 8) = 10. The march weighs its neighbours with these lengths.
  steps[0] = std::hypot(run.inlines[2] * input->geometry().transX[0], run.inlines[2] * input->geometry().transY[0]);
  steps[1] =
      std::hypot(run.crosslines[2] * input->geometry().transX[1], run.crosslines[2] * input->geometry().transY[1]);
  steps[2] = run.times[2];

  // Points between grid lines go to the lower index: inline 105 in a box from 100 with step 2
  // becomes 2. Voxels outside the box are dropped here, because the march throws on them.
  auto toVoxels = [&](const std::vector<GeobodyPickPoint>& points) {
    std::vector<GeobodyVoxel> voxels;
    for (const GeobodyPickPoint& p : points) {
      const GeobodyVoxel v((p.inl - run.inlineBox[0]) / run.inlines[2], (p.crl - run.crosslineBox[0]) / run.crosslines[2],
                           int((p.time - run.timeBox[0]) / run.times[2]));
      if (v.i >= 0 && v.i < dims[0] && v.j >= 0 && v.j < dims[1] && v.k >= 0 && v.k < dims[2])
        voxels.push_back(v);
    }
    return voxels;
  };
  const std::vector<GeobodyVoxel> seeds = toVoxels(run.seeds);
  const std::vector<GeobodyVoxel> stops = toVoxels(run.stops);

  SEGYCubeInfo info = SEGYCubeInfo::fromReader(*bricks, run.inlines, run.crosslines, run.times);
  info.texts.front() = name.toStdString();
  RandomBrickWriter writer;
  if (!writer.create(file.toStdString(), info)) {
    discard();
    return QStringLiteral("Cannot create %1").arg(file);
  }
  GeobodyGeometry g;
  g.inlineFirst = run.inlineBox[0];
  g.inlineStep = run.inlines[2];
  g.crosslineFirst = run.crosslineBox[0];
  g.crosslineStep = run.crosslines[2];
  g.timeFirst = float(run.timeBox[0]);
  g.timeStep = float(run.times[2]);
  // Widened before multiplying, since the voxel count of a large box can exceed an int.
  const std::int64_t total = std::int64_t(dims[0]) * dims[1] * dims[2];
  float largest = 0.0f;
  bool complete = false;
  try {
    // The march always gets a callable progress, and the lambda calls the caller's function
    // without a test, so that function must not be empty.
    complete = geobodyFastMarch(reader, run.amplitudeMax, g, seeds, stops, dims, steps, writer, largest, run.threshold,
                                [&](std::int64_t accepted) { return progress(accepted, total); });
  } catch (...) {
    writer.abort();
    discard();
    throw;
  }
  if (!complete) {
    writer.abort();
    discard();
    return QString();
  }
  try {
    // The file must be closed before it is synced and renamed, so that the last bricks are part of
    // what is synced.
    writer.close();
    finishBrickFile(file, finished);
  } catch (...) {
    discard();
    throw;
  }
  // The object with its geometry in one change of the project, after the bricks are in place.
  DBaseTransaction transaction(database);
  DBaseRef<DBaseSeismicBrickCube> created(
      parent.create_child(DBaseSeismicBrickCube::staticTypeName(), name, QString(), true));
  created->setDirName(name);
  // Arrival times start at 0 in the seeds. The upper end includes candidates that were never
  // accepted, so it may lie above the largest time written.
  const float range[2] = {0.0f, largest};
  copyCubeGeometry(database, *input.operator->(), *created.operator->(), range);
  created->setAmplitudeRange(range);
  transaction.commit();
  return QString();
}

} // namespace Kalvor
