#include "HuxVolumeAttributeRun.h"

#include "CommandException.h"
#include "CommandSeismicVolumeAttributes.h"
#include "CreateUniqueChildname.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DiskSpace.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "ExtractVolume.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxBlockBoxes.h"
#include "ISeismicVolumeAttribute.h"
#include "ProgressReporter.h"
#include "SeismicVolumeAttributeFactory.h"
#include "Streamer3DGridReader.h"
#include "StreamerManager.h"
#include "TclBridge.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <tcl.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <limits>
#include <utility>
#include <memory>
#include <stdexcept>

namespace Kalvor {

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;
using PolyDataObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

HuxVolumeAttributeInform& inform()
{
  static HuxVolumeAttributeInform instance;
  return instance;
}

void tell(const QString& title, const QString& text)
{
  if (inform())
    inform()(title, text);
  else
    qWarning().noquote() << title << ":" << text;
}

const double* samplesOf(vtkImageData* image)
{
  if (!image)
    return nullptr;
  auto* values = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
  return values ? values->GetPointer(0) : nullptr;
}

// The interpreter's result, or a plain message where there is none.
QString interpreterResult()
{
  Tcl_Interp* interp = tcl_interp();
  QString text = interp ? QString::fromUtf8(Tcl_GetStringResult(interp)) : QString();
  if (text.isEmpty())
    text = QStringLiteral("The cube is not in a seismic data folder.");
  return text;
}

std::shared_ptr<Streamer3DGridReader> readerOf(const DBaseRef<DBaseSeismicBrickCube>& cube)
{
  std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  if (!reader)
    throw CommandException(QStringLiteral("The brick file of %1 cannot be read.").arg(cube.name()));
  return reader;
}

// Dips of another grid would be read at the wrong samples.
std::shared_ptr<Streamer3DGridReader> dipReaderOf(const DBaseRef<DBaseSeismicBrickCube>& dip,
                                                  const Streamer3DGridReader& input)
{
  if (dip.null())
    return nullptr;
  std::shared_ptr<Streamer3DGridReader> reader = readerOf(dip);
  if (reader->info().size != input.info().size)
    throw CommandException(QStringLiteral("The time dip cube %1 does not have the grid of its cube.").arg(dip.name()));
  return reader;
}

constexpr std::size_t BlocksPerThread = 4;

bool definedValue(float v, float undefined)
{
  return v != undefined && !std::isnan(v) && !(v > HuxVolumeUndefinedLevel);
}

// The four grids of one block, filled from its extracted volumes.
struct BlockGrids {
  BlockGrids(int e0, int e1, int e2) : amp(e0, e1, e2), p(e0, e1, e2), q(e0, e1, e2), out(e0, e1, e2) {}
  Array3D<float> amp, p, q, out;
};

// Where the amplitude is the input's undefined value, all three grids are
// undefined (a NaN amplitude is no undefined value).
void maskUndefined(Array3D<float>& amp, Array3D<float>& p, Array3D<float>& q, float undefined)
{
  const std::size_t n = amp.size();
  for (std::size_t k = 0; k < n; ++k)
    if (!(amp.data()[k] != undefined))
      amp.data()[k] = p.data()[k] = q.data()[k] = HuxVolumeUndefined;
}

void maskUndefined(BlockGrids& grids, float undefined) { maskUndefined(grids.amp, grids.p, grids.q, undefined); }

std::unique_ptr<BlockGrids> newGrids(const HuxBlockExtraction& box)
{
  return std::make_unique<BlockGrids>(int(box.end[0] - box.start[0]), int(box.end[1] - box.start[1]),
                                      int(box.end[2] - box.start[2]));
}

// From extracted images of doubles; the dips may be null.
std::unique_ptr<BlockGrids> blockGrids(vtkImageData* amplitude, vtkImageData* inlineDip, vtkImageData* crosslineDip,
                                       float undefined, const HuxBlockExtraction& box)
{
  std::unique_ptr<BlockGrids> grids = newGrids(box);
  const std::pair<const double*, Array3D<float>*> inputs[] = {
      {samplesOf(amplitude), &grids->amp}, {samplesOf(inlineDip), &grids->p}, {samplesOf(crosslineDip), &grids->q}};
  for (const auto& in : inputs)
    if (in.first)
      std::transform(in.first, in.first + in.second->size(), in.second->data(), [](double v) { return float(v); });
  maskUndefined(*grids, undefined);
  return grids;
}

// The four grids of a block as views of buffers its thread keeps from block
// to block, so that no block starts on fresh memory.
struct ThreadGrids {
  explicit ThreadGrids(const HuxBlockExtraction& box)
      : e0(int(box.end[0] - box.start[0])), e1(int(box.end[1] - box.start[1])), e2(int(box.end[2] - box.start[2])),
        amp(e0, e1, e2, buffer(0)), p(e0, e1, e2, buffer(1)), q(e0, e1, e2, buffer(2)), out(e0, e1, e2, buffer(3))
  {
  }
  float* buffer(int k)
  {
    thread_local std::vector<float> buffers[4];
    buffers[k].resize(std::size_t(e0) * std::size_t(e1) * std::size_t(e2));
    return buffers[k].data();
  }
  int e0, e1, e2;
  Array3D<float> amp, p, q, out;
};

// Straight from the cubes' bricks, in floats; the dip cubes may be null (their
// grids then undefined). The output starts undefined.
void blockGrids(HuxBlockBoxes& amplitude, HuxBlockBoxes* inlineDip, HuxBlockBoxes* crosslineDip, float undefined,
                const InputDataRange& block, const HuxBlockExtraction& box, ThreadGrids& grids)
{
  const std::pair<HuxBlockBoxes*, Array3D<float>*> inputs[] = {
      {&amplitude, &grids.amp}, {inlineDip, &grids.p}, {crosslineDip, &grids.q}};
  for (const auto& in : inputs)
    if (in.first)
      in.first->fill(block, box, in.second->data());
    else
      std::fill(in.second->data(), in.second->data() + in.second->size(), HuxVolumeUndefined);
  std::fill(grids.out.data(), grids.out.data() + grids.out.size(), HuxVolumeUndefined);
  maskUndefined(grids.amp, grids.p, grids.q, undefined);
}

// The block's samples of the output grid into the volume, defined ones into the range.
void storeBlock(const Array3D<float>& out, const HuxBlockExtraction& box, float undefined, Volume& volume,
                float range[2])
{
  const InputDataRange& r = volume.range;
  const unsigned int B0 = r.extent(0), B1 = r.extent(1), B2 = r.extent(2);
  volume.samples.resize(std::size_t(B0) * B1 * B2);
  float lo = range[0], hi = range[1];
  for (unsigned int b2 = 0; b2 < B2; ++b2)
    for (unsigned int b1 = 0; b1 < B1; ++b1) {
      const float* from = &out(int(box.offset[0]), int(b1 + box.offset[1]), int(b2 + box.offset[2]));
      float* to = volume.samples.data() + std::size_t(B0) * (b1 + std::size_t(B1) * b2);
      std::copy(from, from + B0, to);
      // The undefined marker is no amplitude.
      for (unsigned int b0 = 0; b0 < B0; ++b0) {
        const float v = from[b0];
        const bool defined = definedValue(v, undefined);
        lo = defined && v < lo ? v : lo;
        hi = defined && v > hi ? v : hi;
      }
    }
  range[0] = lo;
  range[1] = hi;
}

} // namespace

HuxVolumeAttributeInform setVolumeAttributeInform(HuxVolumeAttributeInform f)
{
  HuxVolumeAttributeInform previous = std::move(inform());
  inform() = std::move(f);
  return previous;
}

HuxBlockExtraction blockExtraction(const InputDataRange& block, const vec<unsigned int, 3>& margin,
                                   const vec<unsigned int, 3>& gridSize)
{
  HuxBlockExtraction box;
  for (std::size_t a = 0; a < 3; ++a) {
    // A block nearer the face than the margin is extracted from 0; its
    // offset is then its own start, so output samples stay on their inputs.
    box.start[a] = block.start[a] >= margin[a] ? block.start[a] - margin[a] : 0u;
    box.offset[a] = block.start[a] - box.start[a];
    box.end[a] = std::min(block.end[a] + margin[a], gridSize[a]);
  }
  return box;
}

bool makeDirectory(const QString& path, const QString& title)
{
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (QFileInfo::exists(absolute)) {
    tell(title, QStringLiteral("Directory %1 exists.").arg(absolute));
    return false;
  }
  if (!QDir().mkpath(absolute)) {
    tell(title, QStringLiteral("Cannot create directory %1").arg(absolute));
    return false;
  }
  return true;
}

void computeVolumeAttributeBlock(ISeismicVolumeAttribute& attribute, vtkImageData* amplitude,
                                 vtkImageData* inlineDip, vtkImageData* crosslineDip, float undefined,
                                 const HuxBlockExtraction& box, int windowX, int windowY, int windowT,
                                 Volume& volume, float range[2])
{
  std::unique_ptr<BlockGrids> grids = blockGrids(amplitude, inlineDip, crosslineDip, undefined, box);
  attribute.compute(grids->amp, grids->p, grids->q, windowX, windowY, windowT, grids->out);
  storeBlock(grids->out, box, undefined, volume, range);
}

DBaseRef<DBaseSeismicBrickCube> computeVolumeAttributeCube(DBaseRef<DBaseSeismicBrickCube> cube,
                                                           CommandSeismicVolumeAttributes* command)
{
  const int wX = command->getWindowSizeX(), wY = command->getWindowSizeY(), wT = command->getWindowSizeT();
  // A script can pass any size; the window loops take only the editor's.
  const QString windows = command->windowSizeProblem();
  if (!windows.isEmpty())
    throw CommandException(windows);
  const DBaseRef<SeismicFolder> folder(cube.parent());
  if (folder.null()) {
    const QString text = interpreterResult();
    qDebug().noquote() << "exception: " + text;
    throw CommandException(text);
  }
  const QString outputName = command->getOutputName().trimmed();
  if (outputName.isEmpty())
    throw CommandException(QStringLiteral("The volume attribute needs an output name."));

  // The attribute comes first, so a name that is not installed leaves no folder.
  SeismicVolumeAttributeArgs args{cube, command->getInlTracklines(), command->getCrlTracklines()};
  std::unique_ptr<ISeismicVolumeAttribute> attribute;
  try {
    attribute = SeismicVolumeAttributeFactory::instance()->createAttribute(command->getAttributeName(), args);
  } catch (const std::invalid_argument& e) {
    throw CommandException(QString::fromStdString(e.what()));
  }

  // An attribute of the time dips computes nothing without them.
  const int mask = attribute->inputMask();
  if (((mask & ISeismicVolumeAttribute::InputInlineDip) && command->getITDRef().null()) ||
      ((mask & ISeismicVolumeAttribute::InputCrosslineDip) && command->getCTDRef().null()))
    throw CommandException(QStringLiteral("%1 needs the inline and the crossline time dip cubes (itdRef, ctdRef).")
                               .arg(command->getAttributeName()));

  const std::shared_ptr<Streamer3DGridReader> input = readerOf(cube);
  const std::shared_ptr<Streamer3DGridReader> itd = dipReaderOf(command->getITDRef(), *input);
  const std::shared_ptr<Streamer3DGridReader> ctd = dipReaderOf(command->getCTDRef(), *input);

  const QString path = DBaseSeismicBrickCube::folderFor(*folder.dbase(), outputName);
  // The output has the input's grid, bricks and sample type: it takes as much
  // room as the input's brick file. Refused before its folder is made.
  try {
    requireFreeDiskSpace(path, double(QFileInfo(cube->kvfPath()).size()), QStringLiteral("volume attribute cube"));
  } catch (const std::runtime_error& e) {
    throw CommandException(QString::fromStdString(e.what()));
  }
  if (!makeDirectory(path, QStringLiteral("Attribute")))
    return DBaseRef<DBaseSeismicBrickCube>();
  attribute->prepare();

  const Info3DGrid& grid = input->info();
  CreateInputParams params;
  params.filename = QDir(path).filePath(QStringLiteral("cube.kvf")).toLocal8Bit().toStdString();
  params.name = outputName.toStdString();
  params.size = grid.size;
  params.sampleType = grid.sampleType;
  params.undefValue = grid.undefValue;
  params.brickSize = grid.brickSize;
  params.border = grid.border;
  std::unique_ptr<Streamer3DGridWriterSliceBySlice> writer =
      StreamerManager::get_instance().open_3dgrid_writer_slice_by_slice();
  std::vector<InputDataRange> blocks;
  writer->create(params, blocks);

  float range[2] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  const vec<unsigned int, 3> margin(unsigned(wT / 2), unsigned(wY / 2), unsigned(wX / 2));
  {
    ProgressReporter progress(QStringLiteral("Seismic Volume Attributes..."), 0, int(blocks.size()));
    // A batch of blocks at a time, each block on one thread from its read to
    // its samples (the attribute's own loops then run on that thread alone),
    // so a batch waits for its threads once; blocks are written in order
    // after. Several blocks per thread, so that uneven blocks even out.
    const std::size_t threads = std::size_t(std::max(1, omp_get_max_threads()));
    const std::size_t batch = threads * BlocksPerThread;
    // A reader per thread, so that threads load bricks side by side.
    HuxBlockBoxes amp(input->path(), margin, grid, threads);
    std::unique_ptr<HuxBlockBoxes> p =
        itd ? std::make_unique<HuxBlockBoxes>(itd->path(), margin, grid, threads) : nullptr;
    std::unique_ptr<HuxBlockBoxes> q =
        ctd ? std::make_unique<HuxBlockBoxes>(ctd->path(), margin, grid, threads) : nullptr;
    const std::vector<HuxBlockBoxes*> cubes = {&amp, p.get(), q.get()};
    struct Work {
      Volume volume;
      float range[2];
      std::exception_ptr error;
    };
    // Two batches: one is written on its own thread while the next computes.
    std::vector<Work> work[2] = {std::vector<Work>(batch), std::vector<Work>(batch)};
    std::future<void> writing;
    bool cancelled = false;
    int current = 0;
    for (std::size_t first = 0; first < blocks.size() && !cancelled; first += batch, current ^= 1) {
      std::vector<Work>& mine = work[current];
      const int n = int(std::min(batch, blocks.size() - first));
      HuxBlockBoxes::prepare(cubes, blocks, first, first + std::size_t(n));
#pragma omp parallel for schedule(dynamic)
      for (int j = 0; j < n; ++j) {
        Work& w = mine[std::size_t(j)];
        try {
          const HuxBlockExtraction box = blockExtraction(blocks[first + std::size_t(j)], margin, grid.size);
          ThreadGrids grids(box);
          blockGrids(amp, p.get(), q.get(), grid.undefValue, blocks[first + std::size_t(j)], box, grids);
          attribute->compute(grids.amp, grids.p, grids.q, wX, wY, wT, grids.out);
          w.volume.range = blocks[first + std::size_t(j)];
          w.range[0] = std::numeric_limits<float>::max();
          w.range[1] = -std::numeric_limits<float>::max();
          storeBlock(grids.out, box, grid.undefValue, w.volume, w.range);
        } catch (...) {
          w.error = std::current_exception();
        }
      }
      int count = n;
      for (int j = 0; j < n; ++j) {
        progress.setValue(int(first) + j);
        // A cancel leaves the blocks after it unwritten.
        if (progress.wasCanceled()) {
          cancelled = true;
          count = j;
          break;
        }
        Work& w = mine[std::size_t(j)];
        if (w.error) {
          if (writing.valid())
            writing.wait();
          std::rethrow_exception(std::exchange(w.error, nullptr));
        }
        range[0] = std::min(range[0], w.range[0]);
        range[1] = std::max(range[1], w.range[1]);
      }
      for (HuxBlockBoxes* cube : cubes)
        if (cube)
          cube->release(blocks[first + std::size_t(n) - 1].key.second);
      // The writer takes the blocks in order, one batch after the other.
      if (writing.valid())
        writing.get();
      writing = std::async(std::launch::async, [&writer, &mine, count] {
        for (int j = 0; j < count; ++j)
          writer->set_volume(mine[std::size_t(j)].volume);
      });
    }
    if (writing.valid())
      writing.get();
    progress.setValue(int(blocks.size()));
  }

  // A result with no defined sample has the undefined marker as its range,
  // unless the marker is the input's own undefined value.
  if (range[0] > range[1] && HuxVolumeUndefined != grid.undefValue)
    range[0] = range[1] = HuxVolumeUndefined;
  DBaseRef<DBaseSeismicBrickCube> output =
      DBaseSeismicBrickCube::create(cube, outputName, cube->geometry(), outputName);
  output.set_attribute(QStringLiteral("Window size X"), QVariant(unsigned(wX)));
  output.set_attribute(QStringLiteral("Window size Y"), QVariant(unsigned(wY)));
  output.set_attribute(QStringLiteral("Window size T"), QVariant(unsigned(wT)));
  createBrickCubeOutline(cube, output, range);
  folder.mark_modified();
  if (range[0] <= range[1])
    writer->set_amplitude_range(range[0], range[1]);
  writer->close();
  return output;
}

void createBrickCubeOutline(const DBaseRef<DBaseSeismicBrickCube>& source, DBaseRef<DBaseSeismicBrickCube>& target,
                            const float range[2])
{
  SeismicCubeGeometry g = source->geometry();
  g.amplitudeRange[0] = range[0];
  g.amplitudeRange[1] = range[1];
  target->setGeometry(g);

  const int* il = g.inlineRange;
  const int* xl = g.crosslineRange;
  const double* t = g.timesliceRange;
  const int corners[4][2] = {{il[0], xl[1]}, {il[0], xl[0]}, {il[1], xl[0]}, {il[1], xl[1]}};
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (double time : {t[0], t[1]})
    for (const auto& c : corners)
      points->InsertNextPoint(g.transX[0] * c[0] + g.transX[1] * c[1] + g.transX[2],
                              g.transY[0] * c[0] + g.transY[1] * c[1] + g.transY[2], time);
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  const std::vector<std::vector<vtkIdType>> cells = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 7, 3, 0}, {1, 5, 6, 2, 1}};
  for (const auto& cell : cells)
    lines->InsertNextCell(vtkIdType(cell.size()), cell.data());
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(lines);
  const QString name = create_unique_childname(target, QStringLiteral("outline"), QString(), 1);
  DBaseRef<PolyDataObject> outline(target.create_child(dbase_typename<PolyDataObject>(), name, QString(), true));
  outline->setVtkData(poly);
}

DBaseRef<DBaseSeismicCube> createDipCube(DBaseRef<DBaseSeismicCube> cube)
{
  const SeismicCubeGeometry g = cube->geometry();
  const DBaseRef<SeismicFolder> folder(cube.parent());
  if (folder.null())
    throw CommandException(QStringLiteral("The cube is not in a seismic data folder."));
  // Neither an object nor a file of an earlier run is overwritten.
  const QDir beside = QFileInfo(folder.dbase()->filename()).absoluteDir();
  QString name = QStringLiteral("DIP");
  for (int k = 1; folder.child_exists(name) || beside.exists(name); ++k)
    name = QStringLiteral("DIP%1").arg(k);

  // The run computes no dips: the file is only claimed, empty.
  QFile file(beside.filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw CommandException(QStringLiteral("Cannot create the file %1.").arg(file.fileName()));
  file.close();

  DBaseRef<DBaseSeismicCube> dip(folder.create_child(dbase_typename<DBaseSeismicCube>(), name, QString(), true));
  SeismicCubeGeometry dg = g;
  dg.amplitudeRange[0] = -90.0f;
  dg.amplitudeRange[1] = 90.0f;
  QJsonObject json = dg.toJson();
  json.insert(QStringLiteral("dirName"), name);
  dip->setAttributes(json);
  dip->mark_modified();
  dip.create_child(dbase_typename<PolyDataObject>(), create_unique_childname(dip, QStringLiteral("outline"), QString(), 1),
                   QString(), true);
  // The place of the dips' image, empty: the run computes none.
  dip.create_child(dbase_typename<DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>(), QStringLiteral("DiP"),
                   QString(), true);
  return dip;
}

} // namespace Kalvor
