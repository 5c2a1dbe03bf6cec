/*
 * Keeps a cube's samples in a flat float file, inline by inline and trace by trace, and cuts
 * sections out of it by handing makeSection pointers to the starts of the wanted traces. optimize
 * writes a second file with the traces ordered by crossline, which the crossline methods read;
 * crosslineFromInlines does without it. mapFiles opens both files and depends on the project, the
 * id, the geometry and the optimized flag, so these have to be set before it runs.
 */
#include "DBaseSeismicCube.h"

#include "DBase.h"
#include "DBaseNullRefException.h"
#include "DBaseTransaction.h"
#include "SeismicSection.h"
#include "SeismicVolumeData.h"

#include <QFile>
#include <stdexcept>

namespace Kalvor {

namespace {

void copy3(const int* from, int* to) { std::copy(from, from + 3, to); }
void copy3(const double* from, double* to) { std::copy(from, from + 3, to); }

void checkVolume(const SeismicVolumeData& volume)
{
  // Negative counts are clamped to zero, since as std::size_t they would turn into huge numbers. 3
  // inlines of 4 crosslines with 500 samples need 6000 values.
  const std::size_t expected = static_cast<std::size_t>(std::max(0, volume.nInlines())) *
                               static_cast<std::size_t>(std::max(0, volume.nCrosslines())) *
                               static_cast<std::size_t>(std::max(0, volume.nSamples));
  if (volume.inlineRange[2] == 0 || volume.crosslineRange[2] == 0 || volume.nInlines() <= 0 ||
      volume.nCrosslines() <= 0 || volume.nSamples <= 0 || volume.sampleInterval <= 0.0)
    throw std::invalid_argument("The seismic volume has no samples or an invalid geometry");
  // Compared only after the geometry has passed, so a bad geometry is reported as such and not as
  // a wrong sample count.
  if (volume.samples.size() != expected)
    throw std::invalid_argument("The seismic volume holds fewer or more samples than its geometry says");
}

} // namespace

DBaseRef<DBaseSeismicCube> DBaseSeismicCube::createFromVolume(const DBaseRefIFace& parent, const QString& name,
                                                              const SeismicVolumeData& volume)
{
  // Runs before anything is created, so a rejected volume leaves the project untouched.
  checkVolume(volume);
  if (!parent.dbase())
    throw DBaseNullRefException();
  // The row is committed only once the samples are in place (written to a
  // temporary file, synced and renamed): a crash leaves no cube without them.
  DBaseTransaction transaction(*parent.dbase());
  DBaseRef<DBaseSeismicCube> ref = parent.create_child(staticTypeName(), name, QString(), true);
  DBaseSeismicCube* cube = ref.get();
  try {
    // The order matters: the object must exist because its id names the file, mapFiles takes its
    // sample count from the geometry and opens the file just written, and mark_modified has to
    // come before the commit to be part of it.
    cube->m_geometry = SeismicCubeGeometry::fromVolume(volume);
    MappedFloatFile::write(cube->inlineFile(), volume.samples.data(), volume.samples.size());
    cube->mapFiles();
    cube->calculateAngle();
    cube->mark_modified();
    transaction.commit();
  } catch (...) {
    // The half-made cube is taken out of the project before the error goes on to the caller; the
    // transaction has not been committed at this point.
    cube->dbase()->remove(ref);
    throw;
  }
  return ref;
}

void DBaseSeismicCube::inlineRange(int range[3]) const { copy3(m_geometry.inlineRange, range); }
void DBaseSeismicCube::crosslineRange(int range[3]) const { copy3(m_geometry.crosslineRange, range); }
void DBaseSeismicCube::timesliceRange(double range[3]) const { copy3(m_geometry.timesliceRange, range); }
void DBaseSeismicCube::amplitudeRange(float range[2]) const
{
  range[0] = m_geometry.amplitudeRange[0];
  range[1] = m_geometry.amplitudeRange[1];
}
void DBaseSeismicCube::transX(double t[3]) const { copy3(m_geometry.transX, t); }
void DBaseSeismicCube::transY(double t[3]) const { copy3(m_geometry.transY, t); }

void DBaseSeismicCube::setDirName(const QString& name)
{
  m_dirName = name;
  mark_modified();
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::iline(int inlineNo) const
{
  const auto& g = m_geometry;
  // Passes the cube's own ranges and step, so the section holds every crossline and sample of the
  // line.
  return iline(inlineNo, g.crosslineRange[0], g.crosslineRange[1], g.crosslineRange[2], g.timesliceRange[0],
               g.timesliceRange[1]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::iline(int inlineNo, int firstCrossline, int lastCrossline,
                                                      int crosslineStep, double tmin, double tmax) const
{
  const auto& g = m_geometry;
  int s0 = 0, s1 = 0;
  if (!m_inlineData.isOpen() || !g.hasInline(inlineNo) || !sampleWindow(g, tmin, tmax, s0, s1))
    return nullptr;
  const std::vector<int> lines = linesInWindow(g.crosslineRange, firstCrossline, lastCrossline, crosslineStep);
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  // Counts traces, not samples. For inline index 2, 100 crosslines, crossline index 5 and 500
  // samples, the trace is 2 * 100 + 5 = 205 and starts at value 205 * 500 = 102500.
  const std::size_t base = static_cast<std::size_t>(g.inlineIndex(inlineNo)) * g.nCrosslines();
  std::vector<const float*> traces;
  for (int xl : lines)
    traces.push_back(m_inlineData.data() + (base + g.crosslineIndex(xl)) * ns);
  // Taken from the lines really chosen, not from the requested step; a single line has no distance
  // to measure and falls back to the cube's step.
  const double step = lines.size() > 1 ? lines[1] - lines[0] : g.crosslineRange[2];
  return makeSection(traces, s0, s1, false, lines.empty() ? 0 : lines.front(), step, g.sampleTime(s0),
                     g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::crossline(int crosslineNo) const
{
  const auto& g = m_geometry;
  return crossline(crosslineNo, g.inlineRange[0], g.inlineRange[1], g.inlineRange[2], g.timesliceRange[0],
                   g.timesliceRange[1]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::crossline(int crosslineNo, int firstInline, int lastInline,
                                                          int inlineStep, double tmin, double tmax) const
{
  const auto& g = m_geometry;
  int s0 = 0, s1 = 0;
  // Without usable crossline data the result is null; nothing here falls back to the inline file.
  if (!optimizedCrl(crosslineNo) || !sampleWindow(g, tmin, tmax, s0, s1))
    return nullptr;
  const std::vector<int> lines = linesInWindow(g.inlineRange, firstInline, lastInline, inlineStep);
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  // This file has the axes swapped: crossline index 5 with 80 inlines and inline index 2 is trace
  // 5 * 80 + 2 = 402.
  const std::size_t base = static_cast<std::size_t>(g.crosslineIndex(crosslineNo)) * g.nInlines();
  std::vector<const float*> traces;
  for (int il : lines)
    traces.push_back(m_crosslineData.data() + (base + g.inlineIndex(il)) * ns);
  const double step = lines.size() > 1 ? lines[1] - lines[0] : g.inlineRange[2];
  return makeSection(traces, s0, s1, true, lines.empty() ? 0 : lines.front(), step, g.sampleTime(s0),
                     g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::crosslineFromInlines(int crosslineNo) const
{
  // Needs no earlier optimize, but picks one trace out of every inline, so neighbouring traces of
  // the section lie a whole inline apart in the file.
  const auto& g = m_geometry;
  if (!m_inlineData.isOpen() || !g.hasCrossline(crosslineNo))
    return nullptr;
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  std::vector<const float*> traces;
  traces.reserve(static_cast<std::size_t>(g.nInlines()));
  for (int i = 0; i < g.nInlines(); ++i)
    traces.push_back(m_inlineData.data() +
                     (static_cast<std::size_t>(i) * g.nCrosslines() + g.crosslineIndex(crosslineNo)) * ns);
  return makeSection(traces, 0, g.nSamples() - 1, true, g.inlineRange[0], g.inlineRange[2], g.timesliceRange[0],
                     g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::timeslice(double time) const
{
  const auto& g = m_geometry;
  const int s = nearestSample(g, time);
  float* out = nullptr;
  vtkSmartPointer<vtkImageData> image = m_inlineData.isOpen() ? makeTimeslice(g, s, &out) : nullptr;
  if (!image)
    return nullptr;
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  const std::size_t traces = static_cast<std::size_t>(g.nInlines()) * g.nCrosslines();
  // Points at sample s of the first trace, and each further trace is ns values on: with 500
  // samples and s = 10 the values read are 10, 510, 1010. The file's trace order is also the
  // image's, so k serves both.
  const float* in = m_inlineData.data() + s;
  for (std::size_t k = 0; k < traces; ++k)
    out[k] = in[k * ns];
  return image;
}

vtkSmartPointer<vtkImageData> DBaseSeismicCube::diagonal(int inlineNo, int crosslineNo, bool crosslineDiagonal) const
{
  const auto& g = m_geometry;
  if (!m_inlineData.isOpen())
    return nullptr;
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  // The sign picks the diagonal. From inline 100, crossline 200 with steps 2 and 3, the next trace
  // is 102/203, or 102/197 with crosslineDiagonal.
  const int dc = crosslineDiagonal ? -g.crosslineRange[2] : g.crosslineRange[2];
  std::vector<const float*> traces;
  // Walks from the given trace in the direction of the inline step only, until either number
  // leaves the grid; a start off the grid collects no traces.
  for (int il = inlineNo, xl = crosslineNo; g.hasInline(il) && g.hasCrossline(xl); il += g.inlineRange[2], xl += dc)
    traces.push_back(m_inlineData.data() +
                     (static_cast<std::size_t>(g.inlineIndex(il)) * g.nCrosslines() + g.crosslineIndex(xl)) * ns);
  // Both line numbers change along a diagonal, so its axis simply counts the traces 0, 1, 2.
  return makeSection(traces, 0, g.nSamples() - 1, false, 0.0, 1.0, g.timesliceRange[0], g.timesliceRange[2]);
}

void DBaseSeismicCube::optimize(const std::function<void(int)>& progress)
{
  const auto& g = m_geometry;
  if (!m_inlineData.isOpen())
    throw std::runtime_error(QStringLiteral("The samples of %1 cannot be read").arg(name()).toStdString());
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  const int nIl = g.nInlines(), nXl = g.nCrosslines();
  // Holds a second full copy of the samples in memory until the file is written.
  std::vector<float> reordered(sampleCount());
  for (int x = 0; x < nXl; ++x) {
    for (int i = 0; i < nIl; ++i) {
      // Reads trace i * nXl + x and writes it as trace x * nIl + i. Whole traces move; the samples
      // inside them keep their order.
      const float* from = m_inlineData.data() + (static_cast<std::size_t>(i) * nXl + x) * ns;
      std::copy(from, from + ns, reordered.data() + (static_cast<std::size_t>(x) * nIl + i) * ns);
    }
    // Reported after each crossline and ending at 100: three crosslines give 33, 66 and 100.
    if (progress)
      progress(100 * (x + 1) / nXl);
  }
  MappedFloatFile::write(crosslineFile(), reordered.data(), reordered.size());
  // Set after the write, so an exception there leaves the flag as it was, and before mapFiles,
  // which opens the crossline file only when it is set.
  m_optimizedFlag = true;
  mapFiles();
  mark_modified();
}

QJsonObject DBaseSeismicCube::attributes() const
{
  QJsonObject json = m_geometry.toJson();
  json.insert(QStringLiteral("angle"), m_angle);
  json.insert(QStringLiteral("dirName"), m_dirName);
  json.insert(QStringLiteral("optimized"), m_optimizedFlag);
  return json;
}

void DBaseSeismicCube::setAttributes(const QJsonObject& json)
{
  m_geometry.fromJson(json);
  m_angle = json.value(QStringLiteral("angle")).toDouble();
  m_dirName = json.value(QStringLiteral("dirName")).toString();
  // A missing key reads as false, and mapFiles then does not open a crossline file. Nothing is
  // opened here; attached does that.
  m_optimizedFlag = json.value(QStringLiteral("optimized")).toBool();
}

void DBaseSeismicCube::attached() { mapFiles(); }

void DBaseSeismicCube::removeFiles()
{
  // Closed before deleting, because some platforms refuse to delete a file that is still mapped. A
  // crossline file that was never written makes its remove fail, which is ignored.
  m_inlineData.close();
  m_crosslineData.close();
  QFile::remove(inlineFile());
  QFile::remove(crosslineFile());
}

// File names come from the object's id only, so no object name can steer them.
QString DBaseSeismicCube::inlineFile() const { return dbase()->dataFilePath(QStringLiteral("cube-%1.f32").arg(id())); }

QString DBaseSeismicCube::crosslineFile() const
{
  return dbase()->dataFilePath(QStringLiteral("cube-%1-crossline.f32").arg(id()));
}

std::size_t DBaseSeismicCube::sampleCount() const
{
  // The first factor is widened so that the whole product is computed as std::size_t: 2000 * 2000
  // * 1000 samples would overflow an int.
  return static_cast<std::size_t>(m_geometry.nInlines()) * m_geometry.nCrosslines() * m_geometry.nSamples();
}

void DBaseSeismicCube::mapFiles()
{
  // Without a project or an id there is no file name to build, and an empty geometry has nothing
  // to map, so the data stay as they are.
  if (!dbase() || id() == 0 || sampleCount() == 0)
    return;
  m_inlineData.open(inlineFile(), sampleCount());
  if (m_optimizedFlag)
    m_crosslineData.open(crosslineFile(), sampleCount());
}

bool DBaseSeismicCube::amp(int inlineNo, const QList<int>& crosslines, const QList<double>& times, QList<float>& values,
               bool interpolate) const
{
  // Cuts the whole inline, so the pairs may lie anywhere on it.
  return sectionAmplitudes(iline(inlineNo), crosslines, times, values, interpolate);
}

} // namespace Kalvor
