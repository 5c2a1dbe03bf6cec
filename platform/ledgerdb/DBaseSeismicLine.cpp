/*
 * Builds, reads and saves a 2D seismic line whose values are spread over the object itself and two
 * named children. Creation checks the volume, fills positions, times and amplitude limits, then
 * writes the sample image and the outline as children inside one transaction. Later reads go back
 * through the child names, so the strings used at creation and at lookup must agree. Positions and
 * time values travel separately, as JSON attributes of the line, while the samples stay in the
 * image child.
 */
#include "DBaseSeismicLine.h"

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseNullRefException.h"
#include "DBaseTransaction.h"
#include "SeismicVolumeData.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace Kalvor {

namespace {

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

QJsonArray toArray(const std::vector<double>& v)
{
  QJsonArray a;
  for (double d : v)
    a.append(d);
  return a;
}

// A value that is not an array, such as a missing key, gives an empty vector, and an element that
// is not a number becomes 0.
std::vector<double> fromArray(const QJsonValue& value)
{
  std::vector<double> v;
  for (const QJsonValue& e : value.toArray())
    v.push_back(e.toDouble());
  return v;
}

vtkSmartPointer<vtkImageData> sectionOf(const SeismicVolumeData& volume)
{
  const int ns = volume.nSamples, nt = volume.nCrosslines();
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(ns, nt, 1);
  // The origin of 1 along dimension 1 makes the image's second coordinate equal the trace number,
  // which counts from 1 as in x() and y().
  image->SetOrigin(volume.firstSample, 1.0, 0.0);
  image->SetSpacing(volume.sampleInterval, 1.0, 1.0);
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  scalars->SetName("amplitude");
  scalars->SetNumberOfValues(static_cast<vtkIdType>(ns) * nt);
  // A straight copy works because VTK stores dimension 0 fastest, as the volume does its samples:
  // with 3 samples per trace, index 3 is the first sample of trace 2. The array holds exactly ns *
  // nt values, so checkLine must have matched the volume's size before this.
  std::copy(volume.samples.begin(), volume.samples.end(), scalars->GetPointer(0));
  image->GetPointData()->SetScalars(scalars);
  return image;
}

// Times grow downwards while z grows upwards, hence the negated top and bottom. With 3 traces,
// points 0 to 2 are the tops and 3 to 5 the bottoms, and each row becomes one polyline.
vtkSmartPointer<vtkPolyData> outlineOf(const std::vector<double>& x, const std::vector<double>& y, double top,
                                       double bottom)
{
  const vtkIdType n = static_cast<vtkIdType>(x.size());
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (vtkIdType i = 0; i < n; ++i)
    points->InsertNextPoint(x[i], y[i], -top);
  for (vtkIdType i = 0; i < n; ++i)
    points->InsertNextPoint(x[i], y[i], -bottom);
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType row = 0; row < 2; ++row) {
    lines->InsertNextCell(n);
    for (vtkIdType i = 0; i < n; ++i)
      lines->InsertCellPoint(row * n + i);
  }
  auto outline = vtkSmartPointer<vtkPolyData>::New();
  outline->SetPoints(points);
  outline->SetLines(lines);
  return outline;
}

// Rejects what the later steps cannot handle: no samples to take a minimum from, or a sample array
// that does not fill the image. The product is formed in size_t so that a large line does not
// overflow int.
void checkLine(const SeismicVolumeData& v)
{
  const int nt = v.nCrosslines();
  if (v.nInlines() != 1 || nt <= 0 || v.nSamples <= 0 || v.sampleInterval <= 0.0 ||
      v.samples.size() != static_cast<std::size_t>(nt) * v.nSamples)
    throw std::invalid_argument("A 2D line needs one row of traces with all their samples");
  // Leaving out both x and y is allowed, since the transform then supplies the positions; giving
  // just one of them is not.
  if ((!v.x.empty() || !v.y.empty()) && (v.x.size() != static_cast<std::size_t>(nt) || v.y.size() != v.x.size()))
    throw std::invalid_argument("A 2D line needs one map position per trace");
}

} // namespace

DBaseRef<DBaseSeismicLine> DBaseSeismicLine::createFromVolume(const DBaseRefIFace& parent, const QString& name,
                                                              const SeismicVolumeData& volume)
{
  // Checked before anything is created, so a bad volume leaves no trace in the project.
  checkLine(volume);
  if (!parent.dbase())
    throw DBaseNullRefException();
  // The line and its sections reach the project file together.
  DBaseTransaction transaction(*parent.dbase());
  DBaseRef<DBaseSeismicLine> ref = parent.create_child(staticTypeName(), name, QString(), true);
  DBaseSeismicLine* line = ref.get();
  try {
    const int nt = volume.nCrosslines();
    line->m_x = volume.x;
    line->m_y = volume.y;
    if (line->m_x.empty()) {
      for (int k = 0; k < nt; ++k) {
        // Entry 0 of a range is its first line and entry 2 the step: crosslines starting at 100
        // with step 2 put trace index 3 at crossline 106. With transX = {0, 25, 1000} its x is 25
        // * 106 + 1000 = 3650.
        const double il = volume.inlineRange[0], xl = volume.crosslineRange[0] + k * volume.crosslineRange[2];
        line->m_x.push_back(volume.transX[0] * il + volume.transX[1] * xl + volume.transX[2]);
        line->m_y.push_back(volume.transY[0] * il + volume.transY[1] * xl + volume.transY[2]);
      }
    }
    line->m_zMin = volume.firstSample;
    line->m_zStep = volume.sampleInterval;
    line->m_nSamples = volume.nSamples;
    // checkLine guarantees at least one sample, so both iterators can be dereferenced.
    const auto mm = std::minmax_element(volume.samples.begin(), volume.samples.end());
    line->m_sMin = *mm.first;
    line->m_sMax = *mm.second;
    line->mark_modified();
    DBaseRef<ImageObject> seismic = ref.create_child(ImageObject::staticTypeName(), QStringLiteral("seismic"), QString(), false);
    seismic->setVtkData(sectionOf(volume));
    DBaseRef<PolyObject> outline = ref.create_child(PolyObject::staticTypeName(), QStringLiteral("outline"), QString(), false);
    // zMax() is computed from the first time, the step and the sample count, so those three must
    // be set before the outline is built.
    outline->setVtkData(outlineOf(line->m_x, line->m_y, line->m_zMin, line->zMax()));
    transaction.commit();
  } catch (...) {
    // A failure in any step, the commit included, takes the new line out of the project again. The
    // transaction is still open here and rolls back its rows when it goes out of scope after the
    // rethrow.
    line->dbase()->remove(ref);
    throw;
  }
  return ref;
}

DBaseRef<DBaseVTKDataSet> DBaseSeismicLine::seismic() const
{
  return DBaseRef<DBaseVTKDataSet>(DBaseRefIFace(childNamed(QStringLiteral("seismic"))));
}

DBaseRef<DBaseVTKDataSet> DBaseSeismicLine::outline() const
{
  return DBaseRef<DBaseVTKDataSet>(DBaseRefIFace(childNamed(QStringLiteral("outline"))));
}

// The returned smart pointer holds its own reference to the image. The result is also null when
// the child's data set is not an image.
vtkSmartPointer<vtkImageData> DBaseSeismicLine::section() const
{
  const DBaseRef<DBaseVTKDataSet> ref = seismic();
  return ref.get() ? vtkImageData::SafeDownCast(ref.get()->getVtkData()) : nullptr;
}

void DBaseSeismicLine::getSamples(std::vector<float>& samples, unsigned& firstCount, unsigned& secondCount,
                                  const QString& attribute) const
{
  // The outputs are emptied first, so a missing child, a child of another kind or an image without
  // scalars all end in no samples and two zero counts.
  samples.clear();
  firstCount = secondCount = 0;
  const auto child = childNamed(attribute.isEmpty() ? QStringLiteral("seismic") : attribute);
  const auto* holder = dynamic_cast<const DBaseVTKDataSet*>(child.get());
  vtkImageData* image = holder ? vtkImageData::SafeDownCast(holder->getVtkData()) : nullptr;
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    return;
  int dims[3];
  image->GetDimensions(dims);
  firstCount = static_cast<unsigned>(dims[0]);
  secondCount = static_cast<unsigned>(dims[1]);
  samples.resize(static_cast<std::size_t>(scalars->GetNumberOfTuples()));
  // Reading through GetTuple1 accepts scalars of any numeric type, one component each, and
  // converts them to float.
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
    samples[static_cast<std::size_t>(i)] = static_cast<float>(scalars->GetTuple1(i));
}

double DBaseSeismicLine::x(unsigned trace) const
{
  // Testing for at least 1 first keeps trace 0 from wrapping round to a huge unsigned index.
  return trace >= 1 && trace <= m_x.size() ? m_x[trace - 1] : std::numeric_limits<double>::quiet_NaN();
}

double DBaseSeismicLine::y(unsigned trace) const
{
  return trace >= 1 && trace <= m_y.size() ? m_y[trace - 1] : std::numeric_limits<double>::quiet_NaN();
}

// The last sample lies one step less than the count away: 1001 samples from 0 by 4 end at 4000. A
// line without samples ends where it starts.
double DBaseSeismicLine::zMax() const { return m_zMin + std::max(0, m_nSamples - 1) * m_zStep; }

// Rounded rather than cut off, so a product just below a whole number does not lose a microsecond;
// a step of 4.0 gives 4000.
unsigned DBaseSeismicLine::sampleInterval() const { return static_cast<unsigned>(std::lround(m_zStep * 1000.0)); }

void DBaseSeismicLine::setZmin(double t)
{
  m_zMin = t;
  mark_modified();
}

void DBaseSeismicLine::setZstep(double step)
{
  m_zStep = step;
  mark_modified();
}

QJsonObject DBaseSeismicLine::attributes() const
{
  QJsonObject json;
  json.insert(QStringLiteral("zMin"), m_zMin);
  json.insert(QStringLiteral("zStep"), m_zStep);
  json.insert(QStringLiteral("samples"), m_nSamples);
  json.insert(QStringLiteral("sMin"), m_sMin);
  json.insert(QStringLiteral("sMax"), m_sMax);
  json.insert(QStringLiteral("x"), toArray(m_x));
  json.insert(QStringLiteral("y"), toArray(m_y));
  return json;
}

// The keys must match those written by attributes(). A missing step falls back to 4.0, the
// member's initial value, and the other missing numbers to 0.
void DBaseSeismicLine::setAttributes(const QJsonObject& json)
{
  m_zMin = json.value(QStringLiteral("zMin")).toDouble();
  m_zStep = json.value(QStringLiteral("zStep")).toDouble(4.0);
  m_nSamples = json.value(QStringLiteral("samples")).toInt();
  m_sMin = static_cast<float>(json.value(QStringLiteral("sMin")).toDouble());
  m_sMax = static_cast<float>(json.value(QStringLiteral("sMax")).toDouble());
  m_x = fromArray(json.value(QStringLiteral("x")));
  m_y = fromArray(json.value(QStringLiteral("y")));
}

} // namespace Kalvor
