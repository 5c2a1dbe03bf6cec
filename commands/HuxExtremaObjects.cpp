/*
 * Wraps painted images into new project objects through a SeismicVolumeData that is filled
 * completely before the object is created from it. A line takes one image; a cube asks a painter
 * callback for an image per inline, stores it as a raw file and copies it into the inline's slice
 * of the volume. Those raw files let a later run take over finished inlines instead of painting
 * them again. Images and volumes both keep the sample index fastest, so samples are copied
 * straight through without reordering.
 */
#include "HuxExtremaObjects.h"

#include "DBase.h"
#include "DBaseVTKDataSet.h"
#include "SeismicVolumeData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vtkDataArray.h>
#include <vtkImageWriter.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

// Copies at most count values and leaves the rest of out untouched, so callers zero the buffer
// first. A null image or one without scalars copies nothing.
void copySamples(vtkImageData* image, float* out, std::size_t count)
{
  vtkDataArray* s = image ? image->GetPointData()->GetScalars() : nullptr;
  const vtkIdType n = s ? std::min<vtkIdType>(s->GetNumberOfTuples(), static_cast<vtkIdType>(count)) : 0;
  for (vtkIdType i = 0; i < n; ++i)
    out[i] = static_cast<float>(s->GetTuple1(i));
}

// The sample axis is the image's first dimension; a null image counts as 0 samples.
int imageSamples(vtkImageData* image)
{
  int dims[3] = {0, 0, 0};
  if (image)
    image->GetDimensions(dims);
  return dims[0];
}

void writeRaw(vtkImageData* image, const QString& file)
{
  auto writer = vtkSmartPointer<vtkImageWriter>::New();
  // Two dimensions put the whole section (samples by traces) into one file.
  writer->SetFileDimensionality(2);
  writer->SetInputData(image);
  const QByteArray path = file.toUtf8();
  writer->SetFileName(path.constData());
  writer->Write();
  // The writer reports failure through its error code rather than an exception, so both the code
  // and the file's presence are checked.
  if (writer->GetErrorCode() != 0 || !QFileInfo::exists(file))
    throw std::runtime_error(QStringLiteral("Cannot write %1").arg(file).toStdString());
}

} // namespace

// Only the path is put together here; no folder is created.
QString extremaDirectory(const DBaseRefIFace& object, const QString& name)
{
  const QString projectFile = object.dbase() ? object.dbase()->filename() : QString();
  return QFileInfo(projectFile).absoluteDir().absoluteFilePath(name);
}

DBaseRef<DBaseSeismicLine> addExtremaLine(const DBaseRef<DBaseSeismicLine>& line, const DBaseRefIFace& parent,
                                          const QString& name, vtkImageData* painted, double f)
{
  const DBaseSeismicLine& in = *line.get();
  int dims[3];
  painted->GetDimensions(dims);
  SeismicVolumeData v;
  // The line is described as a volume of one inline whose crosslines are the traces 1 to dims[1].
  v.inlineRange[0] = v.inlineRange[1] = 1;
  v.crosslineRange[0] = 1;
  v.crosslineRange[1] = dims[1];
  v.firstSample = in.zMin();
  // The line's interval is divided by 1000 before f applies: 4000 with f = 2 gives 2.
  v.sampleInterval = (in.sampleInterval() / 1000.0) / f;
  v.nSamples = dims[0];
  // The line's coordinates are asked for by trace numbers that start at 1. The painted image must
  // not have more traces than the line.
  for (unsigned t = 1; t <= static_cast<unsigned>(dims[1]); ++t) {
    v.x.push_back(in.x(t));
    v.y.push_back(in.y(t));
  }
  v.samples.resize(static_cast<std::size_t>(dims[0]) * dims[1]);
  copySamples(painted, v.samples.data(), v.samples.size());
  DBaseRef<DBaseSeismicLine> copy = DBaseSeismicLine::createFromVolume(parent, name, v);
  parent.mark_modified();
  return copy;
}

DBaseRef<DBaseSeismicCube> addExtremaCube(const DBaseRef<DBaseSeismicCube>& cube, const DBaseRefIFace& parent,
                                          const QString& name, const QString& filePrefix, double f,
                                          const HuxInlinePainter& paint, const HuxInlineProgress& progress,
                                          const std::function<bool(const QString& file)>& skip)
{
  const SeismicCubeGeometry g = cube->geometry();
  const int ni = g.nInlines(), nc = g.nCrosslines(), ns = g.nSamples();
  SeismicVolumeData v;
  std::copy(g.inlineRange, g.inlineRange + 3, v.inlineRange);
  std::copy(g.crosslineRange, g.crosslineRange + 3, v.crosslineRange);
  std::copy(g.transX, g.transX + 3, v.transX);
  std::copy(g.transY, g.transY + 3, v.transY);
  v.firstSample = g.timesliceRange[0];
  v.sampleInterval = g.timesliceRange[2] / f;
  // 101 samples with f = 2 give 201, so the last sample keeps the input's last time. At least one
  // sample is kept.
  v.nSamples = std::max(1, static_cast<int>(ns * f - (f - 1.0)));
  const std::size_t perInline = static_cast<std::size_t>(nc) * v.nSamples;
  // Inlines that are not painted, or not reached, stay at 0.
  v.samples.assign(perInline * ni, 0.0f);
  for (int k = 0; k < ni; ++k) {
    const int inlineNo = g.inlineRange[0] + k * g.inlineRange[2];
    const QString file = filePrefix + QString::number(k);
    // A skipped inline is taken from its earlier file. A missing file leaves zeros, a short one
    // fills only its beginning, and progress is not called for it.
    if (skip && skip(file)) {
      std::vector<signed char> earlier;
      if (readExtremaInlineFile(file, earlier))
        for (std::size_t i = 0; i < std::min(earlier.size(), perInline); ++i)
          v.samples[k * perInline + i] = earlier[i];
      continue;
    }
    const vtkSmartPointer<vtkImageData> image = paint(inlineNo);
    if (image) {
      // A different sample count would shift each following trace in the slice, so it is refused
      // before the file is written.
      if (imageSamples(image) != v.nSamples)
        throw std::runtime_error("A painted inline does not match the cube's new sample count");
      writeRaw(image, file);
      copySamples(image, v.samples.data() + k * perInline, perInline);
    }
    // Stopping early still creates the cube below, with the remaining inlines at 0.
    if (progress && !progress(inlineNo))
      break;
  }
  DBaseRef<DBaseSeismicCube> out = DBaseSeismicCube::createFromVolume(parent, name, v);
  out->setDirName(name);
  parent.mark_modified();
  return out;
}

// Returns false only when the file cannot be opened; an empty file gives true and no samples. The
// bytes are taken as signed values, so troughs come back negative.
bool readExtremaInlineFile(const QString& file, std::vector<signed char>& samples)
{
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = f.readAll();
  samples.assign(bytes.begin(), bytes.end());
  return true;
}

} // namespace Kalvor
