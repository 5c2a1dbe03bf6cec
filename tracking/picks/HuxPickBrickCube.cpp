/*
 * Tracks a loaded brick slice by slice. For each slice index trackAll sets m_sliceIndex, runs the
 * snap passes, turns local points into cube lines and times, clips them to the brick's own span
 * and, if asked, deletes short horizons. sliceData cuts the image at m_sliceIndex through the
 * direction class's brickSlice and, for diagonals, stores the cell lines that toCubeCoordinates
 * needs afterwards. Brick, position and grid must be set before trackAll.
 */
#include "HuxPickBrickCube.h"

#include "HuxPickCube.h"
#include "HuxSliceImage.h"
#include "HuxSnapPasses.h"
#include "HuxTimeWindow.h"

#include <vtkDataArray.h>
#include <vtkFieldData.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kalvor {

namespace {

// Pairs the image's two line arrays cell by cell. No image, a missing array or unequal lengths
// give an empty list, and toCubeCoordinates then marks the diagonal's points for removal.
std::vector<std::pair<int, int>> diagonalCells(vtkImageData* image)
{
  std::vector<std::pair<int, int>> cells;
  if (!image || !image->GetFieldData())
    return cells;
  vtkDataArray* il = image->GetFieldData()->GetArray("Inline");
  vtkDataArray* xl = image->GetFieldData()->GetArray("Crossline");
  if (!il || !xl || il->GetNumberOfTuples() != xl->GetNumberOfTuples())
    return cells;
  for (vtkIdType k = 0; k < il->GetNumberOfTuples(); ++k)
    cells.emplace_back(int(std::lround(il->GetTuple1(k))), int(std::lround(xl->GetTuple1(k))));
  return cells;
}

// Clipping can take away a horizon's old ends, so the types are set afresh from the positions.
void markEnds(HuxHorizon& h)
{
  HuxPointList& pts = h.points();
  for (int k = 0; k < pts.size(); ++k)
    pts[k].setType(k == 0 ? HuxPoint::First : k == pts.size() - 1 ? HuxPoint::Last : HuxPoint::Interior);
}

} // namespace

HuxPickBrickCube::HuxPickBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, std::string sliceInfo)
    : HuxPick(std::move(sliceInfo))
{
  if (cube.null())
    return;
  m_cube = cube;
  readRanges();
  float amp[2];
  m_cube->amplitudeRange(amp);
  stopCriteria().setAmplitudeRange(amp[0], amp[1]);
  double tx[3], ty[3];
  m_cube->transX(tx);
  m_cube->transY(ty);
  setLineSpacings(std::hypot(tx[0], ty[0]), std::hypot(tx[1], ty[1]));
}

HuxPickBrickCube::~HuxPickBrickCube() = default;

void HuxPickBrickCube::readRanges()
{
  int il[3], xl[3];
  double t[3];
  m_cube->inlineRange(il);
  m_cube->crosslineRange(xl);
  m_cube->timesliceRange(t);
  setInlineRange(il[0], il[1], il[2]);
  setCrosslineRange(xl[0], xl[1], xl[2]);
  setTimeRangeValues(t[0], t[1], t[2]);
  stopCriteria().setStartTime(t[0]);
}

void HuxPickBrickCube::updateRanges()
{
  if (!m_cube.null())
    readRanges();
}

void HuxPickBrickCube::setTimeRange(const double range[3])
{
  if (m_cube.null())
    return;
  double own[3];
  m_cube->timesliceRange(own);
  double t[3];
  if (!narrowedTimeWindow(timeRange(), own, range, t))
    return;
  setTimeRangeValues(t[0], t[1], t[2]);
  setTimeWindow(true);
}

void HuxPickBrickCube::trackPickedSlice()
{
  if (m_cube.null())
    return;
  // The picked line is read whole from the bricked cube, as cube picks do.
  HuxPickCube pick(m_cube, sliceInfo());
  pick.setSnapMode(snapMode());
  pick.stopCriteria() = stopCriteria();
  pick.trackCriteria() = trackCriteria();
  pick.setRunningPage(runningPage());
  pick.trackPickedSlice();
  if (pick.data())
    setData(pick.data());
}

vtkSmartPointer<vtkImageData> HuxPickBrickCube::brickSlice(const Brick*, const int*, const int*, const double*) const
{
  return nullptr;
}

// The line and time arguments are unused, since trackAll has put the slice in m_sliceIndex.
// Without a cube, brick or grid the image stays null.
void HuxPickBrickCube::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int, int,
                                 double, double)
{
  vtkSmartPointer<vtkImageData> image;
  if (!m_cube.null() && m_brick && m_grid) {
    int il[3], xl[3];
    double t[3];
    m_cube->inlineRange(il);
    m_cube->crosslineRange(xl);
    m_cube->timesliceRange(t);
    image = brickSlice(m_brick, il, xl, t);
  }
  if (brickTrackingType() >= 2)
    m_diagonalCells = diagonalCells(image);
  sliceDataFromImage(image, amplitudes, nx, ny);
}

vtkSmartPointer<vtkImageData> HuxPickBrickCube::guideSlice(const Brick* brick,
                                                           const DBaseRef<DBaseSeismicBrickCube>& guide) const
{
  const DBaseRef<DBaseSeismicBrickCube>& ranges = guide.null() ? m_cube : guide;
  if (!brick || !m_grid || ranges.null())
    return nullptr;
  int il[3], xl[3];
  double t[3];
  ranges->inlineRange(il);
  ranges->crosslineRange(xl);
  ranges->timesliceRange(t);
  return brickSlice(brick, il, xl, t);
}

// Needs a cube and a grid, which the callers check. With border 2, core 60, position (1, 2, 3),
// inlines from 100 by 2 and times from 0 by 4, I0 is 100 + 2 * 3 * 60 = 460, the own span ends at
// inline 580 or the cube's last if lower, and firstTime is (60 - 2) * 4 = 232.
HuxPickBrickCube::Frame HuxPickBrickCube::frame() const
{
  Frame f;
  m_cube->inlineRange(f.il);
  m_cube->crosslineRange(f.xl);
  m_cube->timesliceRange(f.t);
  f.brickSize = int(m_grid->brickSize);
  f.border = int(m_grid->border);
  f.core = int(m_grid->core());
  f.I0 = f.il[0] + f.il[2] * int(m_position[2]) * f.core;
  f.C0 = f.xl[0] + f.xl[2] * int(m_position[1]) * f.core;
  // The position is made an int first, as the top layer needs 0 - border: unsigned arithmetic
  // would wrap round instead of giving a time before the cube's start.
  f.firstTime = f.t[0] + double(int(m_position[0]) * f.core - f.border) * f.t[2];
  f.lastOwnInline = std::min(f.I0 + f.il[2] * f.core, f.il[1]);
  f.lastOwnCrossline = std::min(f.C0 + f.xl[2] * f.core, f.xl[1]);
  return f;
}

std::vector<unsigned int> HuxPickBrickCube::sliceIndices(const Frame& f) const
{
  std::vector<unsigned int> out;
  const int type = brickTrackingType();
  const int count = type >= 2 ? 2 * f.core + 1 : f.core + 1;
  for (int k = 0; k < count; k += m_sliceStep) {
    // With I0 460, step 2 and last inline 500, k = 20 is kept and 21 ends the loop. Diagonals are
    // not cut here; clipToBrick drops their outside points.
    if (type == 0 && f.I0 + f.il[2] * k > f.il[1])
      break;
    if (type == 1 && f.C0 + f.xl[2] * k > f.xl[1])
      break;
    out.push_back(unsigned(k));
  }
  return out;
}

// Shifts the start time and may switch off deletion while it runs, and puts both back at the end
// or on an exception, so that the next brick starts from the caller's values.
void HuxPickBrickCube::trackAll(HuxBrickTracking& out, std::vector<HuxBrickPiece>* pieces)
{
  if (m_cube.null() || !m_grid)
    return;
  const Frame f = frame();
  // Brick times start at 0 with its first sample: the dT increase counts
  // from the cube's start time in the brick's own frame.
  const double startTime = stopCriteria().startTime();
  // With start time 0 and firstTime 232 this is -232, so a brick time of 10 still counts as 242
  // after the start.
  stopCriteria().setStartTime(startTime - f.firstTime);
  const int type = brickTrackingType();
  // Short horizons are judged here after clipping, not by the tracker on the
  // brick's slice: that slice is cut at the brick's sides and padded past
  // the cube's edges, so lengths there are not the cube's.
  const HuxTrackCriteria criteria = trackCriteria();
  const bool judgeHere = criteria.deletion && criteria.deleteLonger == 0;
  if (judgeHere)
    trackCriteria().deletion = false;
  try {
    for (unsigned int k : sliceIndices(f)) {
      auto slice = boost::shared_ptr<HuxSlice>(new HuxSlice(int(k), -1));
      slice->setTrackingType(type);
      if (type >= 2)
        setDiagonalSteps(f.il[2], f.xl[2]);
      m_sliceIndex = k;
      // Cells left from the slice before must not place this slice's points if it gets no image.
      m_diagonalCells.clear();
      trackSnapPasses(*this, slice.get(), true);
      // Clipping compares cube line numbers, so the conversion comes first; deletion then counts
      // the points that clipping leaves.
      toCubeCoordinates(*slice);
      clipToBrick(*slice);
      if (judgeHere)
        deleteShortHorizons(*slice, criteria.deletionLimit, out.brickId(), pieces);
      out.slices().emplace(int(k), slice);
    }
  } catch (...) {
    stopCriteria().setStartTime(startTime);
    trackCriteria() = criteria;
    throw;
  }
  stopCriteria().setStartTime(startTime);
  trackCriteria() = criteria;
}

// Expects converted and clipped horizons: the end tests read the first and last point, so none may
// be empty.
void HuxPickBrickCube::deleteShortHorizons(HuxSlice& slice, int limit, int brickId,
                                           std::vector<HuxBrickPiece>* pieces) const
{
  if (m_cube.null() || !m_grid)
    return;
  const Frame f = frame();
  const vec<unsigned int, 3> counts = m_grid->brickCount();
  const bool above = m_position[0] > 0, below = m_position[0] + 1 < counts[0];
  const double top = f.firstTime, bottom = f.firstTime + double(f.brickSize - 1) * f.t[2];
  // With border 2 and step 4 the margin is 24: in a brick of 64 samples from 232 to 484, ends up
  // to 256 or from 460 on are open if a layer lies on that side.
  const double margin = double(2 * f.border + 2) * f.t[2];
  const int type = slice.trackingType();
  auto openAt = [&](const HuxPoint& p) {
    if ((above && p.time() - top <= margin) || (below && bottom - p.time() <= margin))
      return true;
    // An inline slice has one inline throughout, so testing it on a shared inline would make each
    // horizon open. Only the directions the slice runs along count; a diagonal runs along both.
    const bool alongCrosslines = type != 1, alongInlines = type != 0;
    return (alongCrosslines && ((p.crossline() == f.C0 && f.C0 > f.xl[0]) ||
                                (p.crossline() == f.lastOwnCrossline && f.lastOwnCrossline < f.xl[1]))) ||
           (alongInlines && ((p.iline() == f.I0 && f.I0 > f.il[0]) ||
                             (p.iline() == f.lastOwnInline && f.lastOwnInline < f.il[1])));
  };
  QList<HuxHorizon>& horizons = slice.horizons();
  // Runs backwards so that a removal doesn't shift the horizons still to be looked at.
  for (int n = horizons.size() - 1; n >= 0; --n) {
    const HuxPointList& pts = horizons[n].points();
    if (pts.size() < limit && !openAt(pts.first()) && !openAt(pts.last()))
      horizons.removeAt(n);
  }
  if (!pieces)
    return;
  // Enough points at each end to cover the samples two layers share.
  const int reach = 2 * f.border + 2;
  // A separate pass after the removals, because a piece records the horizon's final index in the
  // slice.
  for (int n = 0; n < horizons.size(); ++n) {
    const HuxPointList& pts = horizons[n].points();
    if (!openAt(pts.first()) && !openAt(pts.last()))
      continue;
    // With border 2 and limit 20, an open horizon of 50 points stores its first 6 and last 6, one
    // of 15 points all of them.
    HuxBrickPiece piece;
    piece.brickId = brickId;
    piece.sliceId = slice.id();
    piece.horizon = n;
    piece.size = pts.size();
    piece.snapMode = horizons[n].snapMode();
    // A short piece with all its points: a chain of short pieces is as long
    // as the positions they cover together.
    for (int k = 0; k < pts.size(); ++k)
      if (pts.size() < limit || k < reach || k >= pts.size() - reach)
        piece.ends.push_back(pts[k]);
    pieces->push_back(std::move(piece));
  }
}

void HuxPickBrickCube::toCubeCoordinates(HuxSlice& slice) const
{
  if (m_cube.null() || !m_grid)
    return;
  const Frame f = frame();
  const int b = f.border;
  for (HuxHorizon& h : slice.horizons()) {
    for (HuxPoint& p : h.points()) {
      const int i = p.iline(), j = p.crossline();
      switch (slice.trackingType()) {
      case 0:
        // The slice index counts from the own span, but the trace index counts the border too:
        // with border 2, trace 2 is C0 itself.
        p.setIline(f.I0 + f.il[2] * i);
        p.setCrossline(f.C0 + f.xl[2] * (j - b));
        break;
      case 1:
        p.setIline(f.I0 + f.il[2] * (i - b));
        p.setCrossline(f.C0 + f.xl[2] * j);
        break;
      default:
        // Diagonal cells carry their lines in the slice image.
        if (j >= 0 && size_t(j) < m_diagonalCells.size()) {
          p.setIline(m_diagonalCells[size_t(j)].first);
          p.setCrossline(m_diagonalCells[size_t(j)].second);
        } else {
          // INT_MIN lies below the own span's first inline, so clipToBrick removes the point.
          p.setIline(INT_MIN);
        }
        break;
      }
      p.setTime(p.time() + f.firstTime);
    }
  }
}

// Both bounds are inclusive, so a point on a shared line stays in both bricks. Times are not
// clipped.
void HuxPickBrickCube::clipToBrick(HuxSlice& slice) const
{
  if (m_cube.null() || !m_grid)
    return;
  const Frame f = frame();
  QList<HuxHorizon>& horizons = slice.horizons();
  for (int n = horizons.size() - 1; n >= 0; --n) {
    HuxPointList& pts = horizons[n].points();
    const int before = pts.size();
    pts.erase(std::remove_if(pts.begin(), pts.end(),
                             [&](const HuxPoint& p) {
                               return p.iline() < f.I0 || p.iline() > f.lastOwnInline || p.crossline() < f.C0 ||
                                      p.crossline() > f.lastOwnCrossline;
                             }),
              pts.end());
    if (pts.size() < 2)
      horizons.removeAt(n);
    else if (pts.size() != before)
      markEnds(horizons[n]);
  }
}

} // namespace Kalvor
