/*
 * Holds the section under preview and maps between its three frames: map position and time, trace
 * and sample index, and the tracked points. loadSection comes first, filling the image, the
 * outline and the sample interval and building a tracker on them. sectionPlane and snapToSection
 * then give plane corners on the outline, and setWindow turns such corners into a cropped image
 * for the tracker. After the caller has run the tracker, horizons places its points back over the
 * outline's traces. The outline's order, tops first and then bottoms, is what this index
 * arithmetic rests on.
 */
#include "HuxTrackingPreview.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "DataBounds.h"
#include "HuxReferenceText.h"
#include "HuxSliceImage.h"
#include "HuxSliceTracker.h"
#include "LocalOrigo.h"
#include "kvVtkDataPainter.h"

#include <vtkExtractVOI.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kalvor {

namespace {

const int PolyLine = 4;

// Ranges are held as first, last and step. tx and ty are the factors for inline and crossline,
// then the constant, that give a trace's map x and y.
struct CubeGrid {
  int inl[3];
  int crl[3];
  double time[3];
  double tx[3];
  double ty[3];
};

// A template because the two cube classes are read through the same calls.
template <class Cube>
CubeGrid gridOf(const Cube& cube)
{
  CubeGrid g;
  cube.inlineRange(g.inl);
  cube.crosslineRange(g.crl);
  cube.timesliceRange(g.time);
  cube.transX(g.tx);
  cube.transY(g.ty);
  return g;
}

// Tops then bottoms of the traces (inline, crossline) = line(t), in trace order.
template <class LineOf>
vtkSmartPointer<vtkPolyData> cubeOutline(const CubeGrid& g, int traces, LineOf lineOf, int coordinateType)
{
  // Six numbers a trace: a top and a bottom point of three coordinates each. With 3 traces, trace
  // 0 has its top at point 0 and its bottom at point 3. Each pass of the parallel loop writes just
  // its own two points.
  std::vector<double> xyz(static_cast<std::size_t>(traces) * 6);
  const double top = g.time[0];
  const double bottom = g.time[1];
#pragma omp parallel for schedule(static)
  for (int t = 0; t < traces; ++t) {
    int il = 0;
    int xl = 0;
    lineOf(t, il, xl);
    const double x = g.tx[0] * il + g.tx[1] * xl + g.tx[2];
    const double y = g.ty[0] * il + g.ty[1] * xl + g.ty[2];
    double* up = &xyz[static_cast<std::size_t>(t) * 3];
    double* down = &xyz[static_cast<std::size_t>(traces + t) * 3];
    up[0] = down[0] = x;
    up[1] = down[1] = y;
    up[2] = top;
    down[2] = bottom;
  }
  // Points are appended outside the parallel loop, because their order is the outline's point
  // order.
  kvVtkDataPainter painter(coordinateType);
  for (int p = 0; p < 2 * traces; ++p)
    painter.appendPoint(xyz[p * 3], xyz[p * 3 + 1], xyz[p * 3 + 2], PolyLine);
  return painter.getVtkPolyData(true);
}

// Splits the slice text into a kind and a number, then fetches that section and builds an outline
// to match. A kind other than Inline or Crossline leaves both empty and returns false. The output
// arguments are written after that check, so a failed load keeps the caller's previous section.
template <class Cube>
bool loadSlice(const Cube& cube, const QString& slice, int coordinateType, vtkSmartPointer<vtkImageData>& image,
               vtkSmartPointer<vtkPolyData>& outline, double& interval)
{
  const CubeGrid g = gridOf(cube);
  QString kind;
  int number = 0;
  splitDigits(slice, kind, number);
  vtkSmartPointer<vtkImageData> section;
  vtkSmartPointer<vtkPolyData> lines;
  if (kind == QLatin1String("Inline")) {
    section = cube.iline(number);
    // Both ends count as traces: crosslines 100 to 120 in steps of 5 give 20 / 5 + 1 = 5.
    const int n = (g.crl[1] - g.crl[0]) / g.crl[2] + 1;
    lines = cubeOutline(g, n, [&](int t, int& il, int& xl) { il = number; xl = g.crl[0] + t * g.crl[2]; }, coordinateType);
  } else if (kind == QLatin1String("Crossline")) {
    // Crossline sections hold their traces along dimension 0: swap to samples first.
    section = swapFirstAxes(cube.crossline(number));
    const int n = (g.inl[1] - g.inl[0]) / g.inl[2] + 1;
    lines = cubeOutline(g, n, [&](int t, int& il, int& xl) { il = g.inl[0] + t * g.inl[2]; xl = number; }, coordinateType);
  }
  if (!section || !lines)
    return false;
  image = section;
  outline = lines;
  interval = g.time[2];
  return true;
}

// A line's outline stores the negated times; the preview works with times.
vtkSmartPointer<vtkPolyData> withTimes(vtkPolyData* lineOutline)
{
  // A deep copy, so that changing the sign leaves the line's stored outline as it is.
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->DeepCopy(lineOutline);
  vtkPoints* points = copy->GetPoints();
  if (points && points->GetNumberOfPoints() > 1) {
    double first[3];
    double last[3];
    points->GetPoint(0, first);
    points->GetPoint(points->GetNumberOfPoints() - 1, last);
    // The first point is a top and the last a bottom, so falling values mean negated times: 0 and
    // -4 become 0 and 4. An outline whose values already rise is left alone.
    if (first[2] > last[2])
      for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
        double p[3];
        points->GetPoint(i, p);
        points->SetPoint(i, p[0], p[1], -p[2]);
      }
  }
  return copy;
}

// Leaves z out, so a corner's time has no say in which trace is nearest.
double planarDistance(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Drops the fraction, then limits the result: 7.9 gives 7, and 12.3 with a high limit of 10 gives
// 10.
int truncatedIndex(double value, int low, int high)
{
  return std::clamp(static_cast<int>(std::trunc(value)), low, high);
}

} // namespace

HuxTrackingPreview::HuxTrackingPreview() = default;

HuxTrackingPreview::~HuxTrackingPreview() = default;

bool HuxTrackingPreview::loadSection(const HuxTrackingReference& ref, const QString& attribute)
{
  const bool loaded = ref.hasSlice() && ref.isCube() ? loadCubeSlice(ref) : ref.isLine() && loadLine(ref, attribute);
  if (!loaded)
    return false;
  // Every section gets a tracker of its own image, start time and sample
  // interval; the criteria set on the previous one carry over.
  double first[3];
  m_outline->GetPoint(0, first);
  // Built beside the old tracker, whose mode and criteria are still to be read; the move below
  // then destroys the old one, and pointers obtained from tracker() before that are no longer
  // valid.
  auto tracker = std::make_unique<HuxSliceTracker>(m_image, first[2], m_sampleInterval);
  if (m_tracker) {
    tracker->setMode(m_tracker->mode());
    tracker->stopCriteria() = m_tracker->stopCriteria();
    tracker->trackCriteria() = m_tracker->trackCriteria();
  }
  m_tracker = std::move(tracker);
  return true;
}

// An object that is not a DBaseSeismicCube is taken to be a brick cube. The temporary reference
// lives until the return expression ends, so the cube stays referenced throughout loadSlice.
bool HuxTrackingPreview::loadCubeSlice(const HuxTrackingReference& ref)
{
  if (ref.object.is_a(DBaseSeismicCube::staticTypeName()))
    return loadSlice(*DBaseRef<DBaseSeismicCube>(ref.object).operator->(), ref.slice, 3, m_image, m_outline,
                     m_sampleInterval);
  return loadSlice(*DBaseRef<DBaseSeismicBrickCube>(ref.object).operator->(), ref.slice, 0, m_image, m_outline,
                   m_sampleInterval);
}

bool HuxTrackingPreview::loadLine(const HuxTrackingReference& ref, const QString& attribute)
{
  DBaseRef<DBaseSeismicLine> line(ref.object);
  vtkSmartPointer<vtkImageData> image;
  if (!attribute.isEmpty() && line.child_exists(attribute))
    image = vtkImageData::SafeDownCast(DBaseRef<DBaseVTKDataSet>(line.child(attribute))->getVtkData());
  // Falls back to the line's own seismic when the attribute is empty, has no child of that name,
  // or holds something other than image data.
  if (!image)
    image = vtkImageData::SafeDownCast(line->seismic()->getVtkData());
  vtkPolyData* outline = vtkPolyData::SafeDownCast(line->outline()->getVtkData());
  if (!image || !outline)
    return false;
  // Assigned after both the image and the outline are known to exist, so a failure leaves the
  // previous section whole.
  m_image = image;
  m_outline = withTimes(outline);
  // A stored interval of 4 becomes 0.004.
  m_sampleInterval = line->sampleInterval() / 1000.0;
  return true;
}

bool HuxTrackingPreview::snapToSection(double origin[3], double point1[3], double point2[3]) const
{
  if (!m_outline || m_outline->GetNumberOfPoints() < 2)
    return false;
  const vtkIdType count = m_outline->GetNumberOfPoints();
  double top[3];
  double bottom[3];
  m_outline->GetPoint(0, top);
  m_outline->GetPoint(count - 1, bottom);
  for (double* p : {origin, point1, point2}) {
    vtkIdType nearest = 0;
    double best = -1.0;
    // Searches the first half of the points, the tops, which hold one point for each trace. On
    // equal distances the lower trace index wins.
    for (vtkIdType i = 0; i < count / 2; ++i) {
      double q[3];
      m_outline->GetPoint(i, q);
      const double d = planarDistance(p, q);
      if (best < 0.0 || d < best) {
        best = d;
        nearest = i;
      }
    }
    double q[3];
    m_outline->GetPoint(nearest, q);
    p[0] = q[0];
    p[1] = q[1];
    // The limits are ordered first because clamp needs the lower one in front. In a section from 0
    // to 4, a corner at 5.2 moves to 4.
    p[2] = std::clamp(p[2], std::min(top[2], bottom[2]), std::max(top[2], bottom[2]));
  }
  return true;
}

// With 10 points for 5 traces, the corners are point 0, point 5 (the first bottom) and point 4
// (the last top).
bool HuxTrackingPreview::sectionPlane(double origin[3], double point1[3], double point2[3]) const
{
  if (!m_outline || m_outline->GetNumberOfPoints() < 2)
    return false;
  const vtkIdType count = m_outline->GetNumberOfPoints();
  m_outline->GetPoint(0, origin);
  m_outline->GetPoint(count / 2, point1);
  m_outline->GetPoint(count / 2 - 1, point2);
  return true;
}

// Turns distances along the section and times into trace and sample indices by proportion, then
// crops the image to them. The crop starts from m_image and not from the tracker's present image,
// so a window can grow again after it was narrowed.
void HuxTrackingPreview::setWindow(const double origin[3], const double point1[3], const double point2[3])
{
  if (!m_tracker || !m_image || !m_outline)
    return;
  const std::array<double, 6> b = GetDataBounds(m_outline);
  double first[3];
  m_outline->GetPoint(0, first);
  double origo[3];
  getLocalOrigo(m_outline, origo);
  for (int k = 0; k < 3; ++k)
    first[k] += origo[k];
  int e[6];
  m_image->GetExtent(e);

  // For a straight section, the diagonal of the map bounds is its length. With a length of 1000
  // and traces 0 to 100, a corner 259 along it falls at 25.9 and gives trace 25. A section without
  // length keeps its whole trace range.
  const double length = std::hypot(b[1] - b[0], b[3] - b[2]);
  const double traceSpan = e[3] - e[2];
  const int tO = length > 0.0 ? truncatedIndex(traceSpan * planarDistance(first, origin) / length, 0, e[3] - e[2]) : 0;
  const int t2 = length > 0.0 ? truncatedIndex(traceSpan * planarDistance(first, point2) / length, 0, e[3] - e[2]) : e[3] - e[2];
  const double timeSpan = b[5] - b[4];
  const double sampleSpan = e[1] - e[0];
  // Dimension 0 holds the samples. With times 0 to 4 over samples 0 to 1000, corners at 1 and 3
  // give samples 250 and 750.
  const int sO = timeSpan > 0.0 ? truncatedIndex((origin[2] - b[4]) * sampleSpan / timeSpan, 0, e[1] - e[0]) : 0;
  const int s1 = timeSpan > 0.0 ? truncatedIndex((point1[2] - b[4]) * sampleSpan / timeSpan, 0, e[1] - e[0]) : e[1] - e[0];

  auto voi = vtkSmartPointer<vtkExtractVOI>::New();
  voi->SetInputData(m_image);
  // The indices count from the start of the extent, so its lower bounds are added. Taking the
  // smaller and larger of each pair keeps the ranges ordered when the plane is turned over.
  voi->SetVOI(e[0] + std::min(sO, s1), e[0] + std::max(sO, s1), e[2] + std::min(tO, t2), e[2] + std::max(tO, t2), e[4],
              e[5]);
  voi->Update();
  vtkSmartPointer<vtkImageData> window = voi->GetOutput();
  if (!window)
    return;
  m_tracker->setImage(window);
  // The time of the window's first sample, so that tracked times stay those of the section.
  m_tracker->setTimeOffset(b[4] + std::min(sO, s1) * (sampleSpan > 0.0 ? timeSpan / sampleSpan : 0.0));
}

// Without a tracker or an outline the result is poly data with no points added, so trackAndDraw
// always has something to hand to the display.
vtkSmartPointer<vtkPolyData> HuxTrackingPreview::horizons() const
{
  kvVtkDataPainter painter(3);
  if (!m_tracker || !m_outline)
    return painter.getVtkPolyData(true);
  const QList<HuxHorizon>& found = m_tracker->result().horizons();
  const vtkIdType traces = m_outline->GetNumberOfPoints() / 2;
  std::vector<std::vector<double>> xyz(static_cast<std::size_t>(found.size()));
#pragma omp parallel for schedule(static)
  // Each horizon fills its own vector in parallel; the painter is fed afterwards in one thread,
  // which keeps the horizons in their order.
  for (int h = 0; h < found.size(); ++h) {
    const HuxPointList& points = found[h].points();
    std::vector<double>& out = xyz[static_cast<std::size_t>(h)];
    out.reserve(static_cast<std::size_t>(points.size()) * 3);
    for (const HuxPoint& p : points) {
      double q[3] = {0.0, 0.0, 0.0};
      // The crossline number serves as a trace index into the tops; the check keeps it from
      // reaching the bottoms or running past the points.
      if (p.crossline() >= 0 && p.crossline() < traces)
        m_outline->GetPoint(p.crossline(), q);
      out.insert(out.end(), {q[0], q[1], p.time()});
    }
  }
  for (const std::vector<double>& horizon : xyz) {
    for (std::size_t i = 0; i + 2 < horizon.size(); i += 3)
      painter.appendPoint(horizon[i], horizon[i + 1], horizon[i + 2], PolyLine);
    // Ends the polyline after each horizon, so that the next one is not joined to it.
    painter.endCell(-1);
  }
  return painter.getVtkPolyData(true);
}

} // namespace Kalvor
