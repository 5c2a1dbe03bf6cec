/*
 * Tracks horizons on one slice of a volume and stores them in the slice under line numbers or
 * brick indices. A tracking call fetches the amplitudes, runs one tracker pass per snap mode,
 * turns the results into trace order, then replaces trace indices by positions. Until that last
 * step a point's crossline holds its trace index along the slice, so the order of these steps
 * matters. The data methods defined here return nothing, and with an empty slice the tracking
 * calls leave the horizons untouched.
 */
#include "HuxPick.h"
#include "HuxSnapMode.h"

#include "HuxSectionTracker.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Kalvor {

namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

bool usable(const std::vector<float>& amplitudes, unsigned nx, unsigned ny)
{
  // nx is the number of samples per trace and ny the number of traces. The product is formed as
  // size_t so that it does not wrap in unsigned arithmetic.
  return nx >= 3 && ny >= 1 && amplitudes.size() >= size_t(nx) * size_t(ny);
}

bool sameGrid(vtkImageData* image, unsigned nx, unsigned ny)
{
  // Also covers a null image, which is what arrives when guiding is off or a slice has no dip or
  // azimuth.
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
    return false;
  int dims[3];
  image->GetDimensions(dims);
  return unsigned(dims[0]) == nx && unsigned(dims[1]) == ny &&
         image->GetPointData()->GetScalars()->GetNumberOfTuples() >= vtkIdType(nx) * vtkIdType(ny);
}

// Time dip per trace from a dip slice (ms per unit of world distance) and an
// azimuth slice (degrees from the direction of increasing crosslines towards
// increasing inlines), projected on the slice's direction.
HuxSectionTracker::DipGuide dipGuide(vtkSmartPointer<vtkImageData> dip, vtkSmartPointer<vtkImageData> azimuth,
                                     unsigned nx, unsigned ny, int trackingType, double start, double step,
                                     double inlineSpacing, double crosslineSpacing)
{
  // Only slices of tracking type 0 and 1 can be guided. Others, and images that do not match the
  // amplitudes' grid, get an empty function, which stands for no guide.
  if ((trackingType != 0 && trackingType != 1) || !sameGrid(dip, nx, ny) || !sameGrid(azimuth, nx, ny))
    return {};
  vtkDataArray* dips = dip->GetPointData()->GetScalars();
  vtkDataArray* azis = azimuth->GetPointData()->GetScalars();
  // The images stay with the guide: it reads their scalars.
  return [=, keepDip = dip, keepAzimuth = azimuth](int trace, double time) {
    // Takes the nearest sample and stays within the trace: from start 0 with step 4, time 10 gives
    // sample 3, and with 250 samples time 1010 gives 249 instead of reading into the next trace.
    const long sample = std::lround((time - start) / step);
    const vtkIdType k = vtkIdType(trace) * nx + std::clamp<long>(sample, 0, long(nx) - 1);
    const double angle = azis->GetTuple1(k) * DegreesToRadians;
    // With a dip of 0.2 ms per metre, an azimuth of 60 degrees and a spacing of 25 m, type 0 gives
    // 0.2 * 0.5 * 25 = 2.5 ms per trace and type 1 about 4.33.
    return trackingType == 0 ? dips->GetTuple1(k) * std::cos(angle) * crosslineSpacing
                             : dips->GetTuple1(k) * std::sin(angle) * inlineSpacing;
  };
}

void reverseToTraceOrder(QList<HuxHorizon>& horizons)
{
  for (HuxHorizon& h : horizons) {
    HuxPointList& pts = h.points();
    // This comparison works on trace indices, so it has to run before the points are placed: on a
    // type 1 slice they all get the same crossline afterwards.
    if (pts.size() >= 2 && pts.first().crossline() > pts.last().crossline()) {
      std::reverse(pts.begin(), pts.end());
      // Reversing carries the end markers along to the wrong ends, so they are set anew.
      pts.first().setType(HuxPoint::First);
      pts.last().setType(HuxPoint::Last);
    }
  }
}

// Coordinate axis of an outline point; 0 for a trace outside the outline.
double outlineCoordinate(vtkPolyData* outline, int trace, int axis)
{
  if (!outline || trace < 0 || trace >= outline->GetNumberOfPoints())
    return 0.0;
  return outline->GetPoint(trace)[axis];
}

template <class T>
void setTriple(T target[], T first, T second, T third)
{
  target[0] = first;
  target[1] = second;
  target[2] = third;
}

} // namespace

HuxPick::HuxPick(std::string sliceInfo) : m_sliceInfo(std::move(sliceInfo)) {}

HuxPick::~HuxPick() = default;

void HuxPick::setTimeRange(const double* /*range*/) {}

void HuxPick::updateRanges() {}

void HuxPick::trackPickedSlice() {}

vtkSmartPointer<vtkPolyData> HuxPick::sliceOutline(int /*line*/)
{
  return nullptr;
}

// Sizes of 0 fail the usable() check, which ends the tracking of the slice.
void HuxPick::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int /*line*/,
                        int /*secondLine*/, double /*tmin*/, double /*tmax*/)
{
  amplitudes.clear();
  nx = ny = 0;
}

vtkSmartPointer<vtkImageData> HuxPick::dipSliceFromId(int, int, double, double)
{
  return nullptr;
}

vtkSmartPointer<vtkImageData> HuxPick::aziSliceFromId(int, int, double, double)
{
  return nullptr;
}

double HuxPick::x(int trace)
{
  return outlineCoordinate(m_outline, trace, 0);
}

double HuxPick::y(int trace)
{
  return outlineCoordinate(m_outline, trace, 1);
}

void HuxPick::trackSlice(HuxSlice* /*slice*/) {}

void HuxPick::trackPasses(const std::vector<float>& amplitudes, unsigned nx, unsigned ny, double timeOffset,
                          double step, const HuxSectionTracker::DipGuide& guide, QList<HuxHorizon>& out) const
{
  // Per thread, so that their arrays serve slice after slice; the passes of
  // one slice share the lookup and clear only the claims.
  thread_local HuxSeisLookup lookup;
  thread_local HuxTraceTimeLookup claimed;
  // Local on purpose: the per-thread lookup still holds the previous slice, so the first pass of
  // each call has to load it again.
  bool loaded = false;
  // The lookup builds only the families that the passes read.
  HuxSeisLookup::Families families = 0;
  // The families of all passes are collected up front because the lookup is loaded once, in the
  // first pass; a family missing then would be missing for the later passes.
  for (int mode : snapPasses(m_snapMode))
    families |= HuxSectionTracker::families(mode, m_trackCriteria.camels);
  for (int mode : snapPasses(m_snapMode)) {
    HuxSectionTracker tracker(lookup, claimed, m_trackCriteria, m_stopCriteria, mode, timeOffset, step);
    tracker.setDipGuide(guide);
    // Later passes keep the loaded amplitudes and start with fresh claims, so what one snap mode
    // has claimed does not block the next.
    if (loaded)
      tracker.resetClaims();
    else
      tracker.load(amplitudes, int(nx), int(ny), families);
    loaded = true;
    QList<HuxHorizon> pass;
    tracker.trackPass(pass);
    reverseToTraceOrder(pass);
    out.append(pass);
  }
}

void HuxPick::trackSlice(double start, double end, double step, HuxSlice* slice)
{
  trackSliceGuided(start, end, step, slice, {});
}

void HuxPick::trackSliceGuided(double start, double end, double step, HuxSlice* slice,
                               const std::function<double(int, double)>& guide)
{
  if (!slice)
    return;
  std::vector<float> amplitudes;
  unsigned nx = 0, ny = 0;
  sliceData(amplitudes, nx, ny, slice->id(), slice->secondId(), start, end);
  if (!usable(amplitudes, nx, ny))
    return;
  QList<HuxHorizon> horizons;
  // Times start at the slice's own start time here, unlike in trackBrickSlice().
  trackPasses(amplitudes, nx, ny, start, step, guide, horizons);
  placeOnLines(horizons, *slice);
  slice->horizons().append(horizons);
}

void HuxPick::trackBrickSlice(double start, double end, double step, HuxSlice* slice)
{
  if (!slice)
    return;
  std::vector<float> amplitudes;
  unsigned nx = 0, ny = 0;
  sliceData(amplitudes, nx, ny, slice->id(), slice->secondId(), start, end);
  if (!usable(amplitudes, nx, ny))
    return;
  vtkSmartPointer<vtkImageData> dip, azimuth;
  // Without guiding both images stay null and dipGuide() returns an empty guide.
  if (m_guiding) {
    dip = dipSliceFromId(slice->id(), slice->secondId(), start, end);
    azimuth = aziSliceFromId(slice->id(), slice->secondId(), start, end);
  }
  QList<HuxHorizon> horizons;
  // The offset of 0 goes to the tracker and to the guide alike, so times count from the first
  // sample of the brick. The two must agree, or the guide would look up the dip at the wrong
  // sample.
  trackPasses(amplitudes, nx, ny, 0.0, step,
              dipGuide(dip, azimuth, nx, ny, slice->trackingType(), 0.0, step, m_inlineSpacing, m_crosslineSpacing),
              horizons);
  placeInBrick(horizons, *slice);
  slice->horizons().append(horizons);
}

int HuxPick::outlineLine(int trace, int first, int step) const
{
  if (m_outline && m_outline->GetPointData() && m_outline->GetPointData()->GetScalars() &&
      trace < m_outline->GetPointData()->GetScalars()->GetNumberOfTuples())
    return int(std::lround(m_outline->GetPointData()->GetScalars()->GetTuple1(trace)));
  return first + trace * step;
}

void HuxPick::placeOnLines(QList<HuxHorizon>& horizons, const HuxSlice& slice) const
{
  const int type = slice.trackingType();
  for (HuxHorizon& h : horizons) {
    for (HuxPoint& p : h.points()) {
      // Read before the setters below, which overwrite the crossline. For the same reason a
      // horizon must be placed only once.
      const int t = p.crossline();
      switch (type) {
      case 0:
        p.setIline(slice.id());
        p.setCrossline(outlineLine(t, m_crosslineRange[0], m_crosslineRange[2]));
        break;
      case 1:
        p.setIline(outlineLine(t, m_inlineRange[0], m_inlineRange[2]));
        p.setCrossline(slice.id());
        break;
      case 2:
      case 3:
        // The two diagonals share the inline direction and differ in the sign of the crossline
        // step. From inline 100, crossline 200 with steps 1 and 2, trace 3 lies at 103, 206 for
        // type 2 and at 103, 194 for type 3.
        p.setIline(slice.id() + t * m_diagonalSteps[0]);
        p.setCrossline(slice.secondId() + (type == 2 ? t : -t) * m_diagonalSteps[1]);
        break;
      default:
        break;
      }
    }
  }
}

// Positions stay indices within the brick: the trace index is used as it is, without the outline
// or the line ranges. Types other than 1 are placed as inline slices.
void HuxPick::placeInBrick(QList<HuxHorizon>& horizons, const HuxSlice& slice) const
{
  for (HuxHorizon& h : horizons) {
    for (HuxPoint& p : h.points()) {
      const int t = p.crossline();
      if (slice.trackingType() == 1) {
        p.setIline(t);
        p.setCrossline(slice.id());
      } else {
        p.setIline(slice.id());
        p.setCrossline(t);
      }
    }
  }
}

std::pair<std::string, int> HuxPick::slicetypeIdFromInfo() const
{
  return slicetypeIdFromText(m_sliceInfo);
}

std::pair<std::string, int> HuxPick::slicetypeIdFromText(const std::string& info)
{
  // Only the text after the last arrow counts: "Cube->Inline120" gives "Inline" and 120. A blank
  // before the number stays part of the type.
  const size_t arrow = info.rfind("->");
  const std::string text = arrow == std::string::npos ? info : info.substr(arrow + 2);
  size_t digits = 0;
  while (digits < text.size() && !std::isdigit(static_cast<unsigned char>(text[digits])))
    ++digits;
  const std::string type = text.substr(0, digits);
  const std::string number = text.substr(digits);
  // Nine digits fit a 32-bit int, so std::stoi cannot overflow. No number, a longer one or
  // trailing text as in "Inline12b" gives -1, with the type still returned.
  if (number.empty() || number.size() > 9 ||
      !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
    return {type, -1};
  return {type, std::stoi(number)};
}

void HuxPick::updateMonitor(const QString& text) const
{
  // Without a running page the message is dropped.
  if (m_runningPage)
    m_runningPage->postInfo(text);
}

void HuxPick::setDiagonalSteps(int inlineStep, int crosslineStep)
{
  // Steps per trace along diagonal slices, read by placeOnLines(); set them before tracking such
  // slices.
  m_diagonalSteps[0] = inlineStep;
  m_diagonalSteps[1] = crosslineStep;
}

void HuxPick::setTimeRangeValues(double start, double end, double step)
{
  setTriple(m_timeRange, start, end, step);
}

void HuxPick::setLineSpacings(double inlineSpacing, double crosslineSpacing)
{
  // Turn a dip per unit of distance into a dip per trace, so they have to be in the same distance
  // unit as the dip slices.
  m_inlineSpacing = inlineSpacing;
  m_crosslineSpacing = crosslineSpacing;
}

void HuxPick::setInlineRange(int first, int last, int step)
{
  // First and step serve placeOnLines() when the outline carries no line numbers.
  setTriple(m_inlineRange, first, last, step);
}

void HuxPick::setCrosslineRange(int first, int last, int step)
{
  setTriple(m_crosslineRange, first, last, step);
}

} // namespace Kalvor
