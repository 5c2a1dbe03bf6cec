/*
 * Resolves the input reference and sends the object down one of three paths by its type, with
 * folders walked recursively. Lines and cubes are tracked by the shared m_pick, which setupPick
 * has to build for the object first; the tracked points go through temporary files to a painting
 * function, and the images are added to the output folder. Bricked cubes use no pick and pass the
 * settings on as options instead. setSettings has to come before run, since every step reads
 * m_settings.
 */
#include "HuxDataGenHuxSeismicJob.h"

#include "HuxFileHelpers.h"

#include "HuxExtremaObjects.h"

#include "CreateUniqueChildname.h"
#include "HuxExtremaPainting.h"
#include "HuxExtremaBrickCube.h"
#include "HuxPickCube.h"
#include "HuxTrackingReference.h"

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxPickLine.h"
#include "HuxSlice.h"
#include "JobProgressEventType.h"
#include "VtkByteArray.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;

// The hidden mark of a directory this job made: Overwrite removes no other.
const char* const kDirectoryMark = ".hux-seismic";

// True does not mean that something was written: null data, or with onlyWithPoints a set of at
// most one point, leaves the file empty, and fileEmpty later tells that case apart. The flush
// brings a failure to write out buffered bytes into the result.
bool writeData(QTemporaryFile& file, vtkSmartPointer<vtkPolyData> data, bool onlyWithPoints)
{
  if (!data || (onlyWithPoints && data->GetNumberOfPoints() <= 1))
    return true;
  const QByteArray bytes = vtkDataSetToQByteArray(data);
  return file.write(bytes) == bytes.size() && file.flush();
}

bool fileEmpty(QTemporaryFile& file) { return !file.isOpen() || file.size() == 0; }

// The line pick's result with the trace index of each point as "TraceNo".
vtkSmartPointer<vtkPolyData> trackLine(HuxPickLine& pick)
{
  HuxSlice slice(-1, -1);
  pick.track2DLine(&slice);
  vtkSmartPointer<vtkPolyData> data = pick.data();
  if (!data)
    return data;
  auto traceNo = vtkSmartPointer<vtkFloatArray>::New();
  traceNo->SetName("TraceNo");
  for (const HuxHorizon& h : slice.horizons())
    for (const HuxPoint& p : h.points())
      traceNo->InsertNextValue(float(p.crossline()));
  // The array is attached only if it has one value per point, since point data is matched by
  // index. Horizons of 10 and 15 points give 25 values and need a data set of 25 points; otherwise
  // the data goes on without "TraceNo".
  if (traceNo->GetNumberOfTuples() == data->GetNumberOfPoints())
    data->GetPointData()->AddArray(traceNo);
  return data;
}

} // namespace

HuxDataGenHuxSeismicJob::HuxDataGenHuxSeismicJob(JobWizard* wizard, QObject* parent) : JobWorker(wizard, parent) {}

HuxDataGenHuxSeismicJob::~HuxDataGenHuxSeismicJob() = default;

DBaseRef<DBaseObject> HuxDataGenHuxSeismicJob::resolve(const QString& reference) const
{
  return resolveTrackingReference(reference).object;
}

void HuxDataGenHuxSeismicJob::run()
{
  runReportingErrors([this] {
    const DBaseRef<DBaseObject> input = resolve(m_settings.input);
    if (input.null())
      throw std::runtime_error(QStringLiteral("No seismic object %1").arg(m_settings.input).toStdString());
    processItem(input, m_settings.folder);
  });
  // The pick is dropped after the run so that it does not hold on to the last object until the
  // next one.
  m_pick.reset();
}

// Types are tested in turn and an object of none of them is passed over without a message. Lines
// and cubes need setupPick before their process call, which dereferences m_pick.
bool HuxDataGenHuxSeismicJob::processItem(DBaseRef<DBaseObject> object, const QString& folderReference)
{
  if (object.is_a(SeismicFolder::staticTypeName())) {
    object.for_each_child([this, &folderReference](DBaseRef<DBaseObject> child) {
      // One failing object is reported; the others are still made.
      runReportingErrors([&] { processItem(child, folderReference); });
      return true;
    });
  } else if (object.is_a(DBaseSeismicLine::staticTypeName())) {
    updateRunningInfo(tr("Processing seismic line ....") + object.name());
    setupPick(object);
    processSeismicLine(DBaseRef<DBaseSeismicLine>(object), folderReference);
  } else if (object.is_a(DBaseSeismicCube::staticTypeName())) {
    updateRunningInfo(tr("Processing seismic cube ....") + object.name());
    setupPick(object);
    processSeismicCube(DBaseRef<DBaseSeismicCube>(object), folderReference);
  } else if (object.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    updateRunningInfo(tr("Processing seismic cube ....") + object.name());
    processBrickCube(DBaseRef<DBaseSeismicBrickCube>(object), folderReference);
  }
  return true;
}

// A line has to get a HuxPickLine here, because processSeismicLine casts m_pick to that type
// unchecked. The old pick is released first, so two never exist at once and m_pick stays null if a
// constructor throws.
void HuxDataGenHuxSeismicJob::setupPick(DBaseRef<DBaseObject> object)
{
  m_pick.reset();
  if (object.is_a(DBaseSeismicLine::staticTypeName()))
    m_pick = std::make_unique<HuxPickLine>(DBaseRef<DBaseSeismicLine>(object), m_settings.attribute, std::string());
  else
    m_pick = std::make_unique<HuxPickCube>(object, std::string());
  m_pick->setSnapMode(m_settings.tracking.snapMode);
  m_pick->trackCriteria() = m_settings.tracking.track;
  m_pick->stopCriteria() = m_settings.tracking.stop;
  m_pick->updateRanges();
}

QString HuxDataGenHuxSeismicJob::prepareDirectory(const QString& base, const QString& name, bool& resume)
{
  resume = false;
  QDir().mkpath(base);
  const QString path = QDir(base).absoluteFilePath(name);
  const QFileInfo info(path);
  // canonicalFilePath resolves links and is empty for a missing path, so base has to be created
  // before this. Names such as "a/b" or ".." are refused below.
  const QString projectDir = QFileInfo(base).canonicalFilePath();
  // The new name comes from the input's: it must name a folder right in the project's directory.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
      QFileInfo(info.absolutePath()).canonicalFilePath() != projectDir) {
    updateRunningInfo(tr("%1 is not a folder name beside the project").arg(name));
    return QString();
  }
  // exists follows links and is false for a dangling one, so links are asked for separately.
  if (info.exists() || info.isSymLink()) {
    switch (m_settings.existingCubeAction) {
    case HuxSkip:
      return QString();
    case HuxResume:
      if (info.isSymLink() || !info.isDir())
        return QString();
      // Returning here adds no mark, so resuming a directory without one does not let a later
      // Overwrite remove it.
      resume = true;
      return path;
    case HuxOverwrite:
      if (info.isSymLink() || !info.isDir() || !QFileInfo::exists(QDir(path).filePath(QLatin1String(kDirectoryMark)))) {
        updateRunningInfo(tr("%1 was not made by HUX seismic generation and is kept").arg(path));
        return QString();
      }
      removeDirectoryRecursively(info.absoluteFilePath());
      break;
    }
  }
  if (!QDir().mkpath(path))
    return QString();
  // Opening for writing is enough to create the empty mark, as only its existence is tested. If
  // that fails, the directory is still used, but a later Overwrite will keep it.
  QFile mark(QDir(path).filePath(QLatin1String(kDirectoryMark)));
  if (!mark.exists() && mark.open(QIODevice::WriteOnly))
    mark.close();
  return path;
}

void HuxDataGenHuxSeismicJob::processSeismicLine(DBaseRef<DBaseSeismicLine> line, const QString& folderReference)
{
  const DBaseRef<DBaseObject> folder = resolve(folderReference);
  if (folder.null())
    return;
  const QString name = create_unique_childname(folder, line.name() + QStringLiteral("-hux"), QString(), 1);
  auto& pick = static_cast<HuxPickLine&>(*m_pick);
  const int mode = pick.snapMode();
  QTemporaryFile first, second;
  // Snap mode 3 takes two trackings of the same line, mode 1 into the first file and mode 2 into
  // the second. The pick's own mode is put back on each way out.
  if (mode == 3) {
    pick.setSnapMode(1);
    if (!first.open() || !writeData(first, trackLine(pick), false)) {
      pick.setSnapMode(mode);
      return;
    }
    pick.setSnapMode(2);
  }
  const vtkSmartPointer<vtkPolyData> data = trackLine(pick);
  pick.setSnapMode(mode);
  if (!second.open()) {
    updateRunningInfo(QStringLiteral("failed to open temporary file"));
    return;
  }
  if (!writeData(second, data, false)) {
    updateRunningInfo(QStringLiteral("Failed to write to temporary file"));
    return;
  }
  vtkSmartPointer<vtkImageData> section;
  if (!m_settings.attribute.isEmpty() && line.child_exists(m_settings.attribute)) {
    const DBaseRef<ImageObject> child(line.child(m_settings.attribute));
    section = vtkImageData::SafeDownCast(child->getVtkData());
  } else {
    section = line->section();
  }
  // Dividing by 1000.0 keeps fractions: an interval of 2500 gives a step of 2.5.
  const double step = line->sampleInterval() / 1000.0;
  const double f = m_settings.zMultiplication, width = m_settings.reflectorWidth;
  // Both painters take the mode 1 tracking as the first file and the mode 2 tracking as the
  // second. With a single tracking the other file was never opened and stands for the absent side;
  // modes other than 2 and 3 are passed like mode 1.
  auto paint = m_settings.generateAmplitudes ? paintAmplitudesFromTrackingFiles : paintExtremaFromTrackingFiles;
  // Snap mode 1 tracks troughs only, into the second file.
  const vtkSmartPointer<vtkImageData> image =
      mode == 1 ? paint(section, second, first, width, f, line->zMin(), step, 0, 1)
                : paint(section, mode == 2 ? first : (mode == 3 ? first : second),
                        mode == 2 || mode == 3 ? second : first, width, f, line->zMin(), step, 0, 1);
  addExtremaLine(line, folder, name, image, f);
}

void HuxDataGenHuxSeismicJob::processSeismicCube(DBaseRef<DBaseSeismicCube> cube, const QString& folderReference)
{
  const DBaseRef<DBaseObject> folder = resolve(folderReference);
  if (folder.null())
    return;
  const QString name = create_unique_childname(folder, cube.name() + QStringLiteral("-hux"), QString(), 1);
  bool resume = false;
  // absolutePath cuts off the last part of the path, and prepareDirectory appends name to what is
  // left.
  const QString directory = prepareDirectory(QFileInfo(extremaDirectory(folder, name)).absolutePath(), name, resume);
  if (directory.isEmpty())
    return;
  int range[3];
  cube->inlineRange(range);
  double times[3];
  cube->timesliceRange(times);
  int crosslines[3];
  cube->crosslineRange(crosslines);
  const double f = m_settings.zMultiplication, width = m_settings.reflectorWidth;
  auto paintFiles = m_settings.generateAmplitudes ? paintAmplitudesFromTrackingFiles : paintExtremaFromTrackingFiles;
  HuxPick& pick = *m_pick;
  // Makes the image of one inline when addExtremaCube asks for it. It captures locals by
  // reference, so it must not be called after this method returns.
  auto paintInline = [&](int inlineNo) -> vtkSmartPointer<vtkImageData> {
    updateRunningInfo(tr("inline %1").arg(inlineNo));
    // Integer percent by inline number: for inlines 100 to 299, inline 100 gives 0, 199 gives 50
    // and 299 gives 100.
    updateRunningProgress((inlineNo - range[0] + 1) * 100 / (range[1] - range[0] + 1), JobProgressOverItems);
    // Each inline's painting uses that inline's own tracking.
    pick.setSliceInfo("Inline" + std::to_string(inlineNo));
    const int mode = pick.snapMode();
    QTemporaryFile first, second;
    if (mode == 3) {
      pick.setSnapMode(1);
      pick.trackPickedSlice();
      if (!first.open())
        throw std::runtime_error("Failed to open temporary file");
      if (!writeData(first, pick.data(), true))
        throw std::runtime_error("Failed to write to temporary file");
      pick.setSnapMode(2);
    }
    // The only tracking for modes 1 and 2, and the second pass, now in mode 2, for mode 3.
    pick.trackPickedSlice();
    pick.setSnapMode(mode);
    if (!second.open()) {
      updateRunningInfo(QStringLiteral("Failed to open temporary file"));
      return nullptr;
    }
    if (!writeData(second, pick.data(), true))
      updateRunningInfo(QStringLiteral("Failed to write to temporary file"));
    const vtkSmartPointer<vtkImageData> section = cube->iline(inlineNo);
    QTemporaryFile none;
    if (mode == 1 && !fileEmpty(second))
      return paintFiles(section, second, none, width, f, times[0], times[2], crosslines[0], crosslines[2]);
    if (mode == 2 && !fileEmpty(second))
      return paintFiles(section, none, second, width, f, times[0], times[2], crosslines[0], crosslines[2]);
    if (mode == 3 && !fileEmpty(first) && !fileEmpty(second))
      return paintFiles(section, first, second, width, f, times[0], times[2], crosslines[0], crosslines[2]);
    // Reached when the tracking left a needed file empty, in mode 3 even if just one of the two
    // is, and for other modes. The extrema are then painted from the section itself, so an inline
    // without tracked points still gets its painting.
    return paintExtremaFromSection(section, width, f);
  };
  // The last function reports a file as already there only when resuming; otherwise it is false
  // even for files that exist.
  addExtremaCube(cube, folder, name, QDir(directory).absoluteFilePath(QStringLiteral("inl.")), f, paintInline,
                 [](int) { return true; },
                 [resume](const QString& file) { return resume && QFileInfo::exists(file); });
}

void HuxDataGenHuxSeismicJob::processBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, const QString& folderReference)
{
  updateRunningInfo(QStringLiteral("lets go.."));
  updateRunningProgress(0, JobProgressOverItems);
  // The job runs in the GUI thread, so queued messages and repaints get their turn only through
  // calls like this one, repeated at each progress report below.
  QCoreApplication::processEvents();
  const DBaseRef<DBaseObject> folder = resolve(folderReference);
  if (folder.null())
    return;
  const QString name = create_unique_childname(folder, cube.name() + QStringLiteral("-hux"), QString(), 1);
  bool resume = false;
  const QString directory = prepareDirectory(folder.dbase()->dataDir(), name, resume);
  if (directory.isEmpty())
    return;
  HuxExtremaBrickOptions options;
  options.tracking = m_settings.tracking;
  options.zMultiplication = m_settings.zMultiplication;
  options.reflectorWidth = m_settings.reflectorWidth;
  options.generateAmplitudes = m_settings.generateAmplitudes;
  writeHuxBrickCube(cube, folder, name, QDir(directory).absoluteFilePath(QStringLiteral("cube.kvf")), options,
                    [this](int percent) {
                      updateRunningProgress(percent, JobProgressOverItems);
                      QCoreApplication::processEvents();
                    });
  // Comes after the writing, so an exception from writeHuxBrickCube leaves the folder unmarked
  // here.
  folder.mark_modified();
}

} // namespace Kalvor
