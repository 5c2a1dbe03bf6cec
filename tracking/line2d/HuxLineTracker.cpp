/*
 * Tracks horizons along one 2D line by picking points on its traces, linking them into groups and
 * writing the groups out as horizons. A run clears the previous results, checks both images,
 * collects the points, then proposes links and optimizes them, once between near traces and once
 * more with a longer reach if look-ahead is above 1. The points, links and groups are members
 * shared by these steps, so their order is fixed and one tracker cannot serve two runs at once.
 * Missing input raises an exception, whereas images of different size give a message and false.
 */
#include "HuxLineTracker.h"

#include "HuxLineTrackerLog.h"
#include "HuxLineTrackerMonitor.h"
#include "HuxSlice.h"

#include <vtkPointData.h>

#include <cmath>
#include <stdexcept>

namespace Kalvor {

Q_LOGGING_CATEGORY(lcLineTracker, "hux.linetracker")

namespace {

vtkDataArray* scalarsOf(vtkImageData* image, const char* what)
{
  if (!image)
    throw std::invalid_argument(std::string("The ") + what + " image is not set.");
  vtkDataArray* scalars = image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    throw std::invalid_argument(std::string("The ") + what + " image has no samples.");
  return scalars;
}

} // namespace

HuxLineTracker::HuxLineTracker() = default;

// The result is a set of bits: mode 3 is modes 1 and 2 together (1 + 2 = 3), and mode 6 is modes 4
// and 5 together (4 + 8 = 12). An unknown mode gives 0, with no bit set.
int HuxLineTracker::snapMaskFromMode(int snapMode)
{
  switch (snapMode) {
  case 1: return 1;
  case 2: return 2;
  case 3: return 3;
  case 4: return 4;
  case 5: return 8;
  case 6: return 12;
  default: return 0;
  }
}

bool HuxLineTracker::run(QString& message, HuxSlice* slice)
{
  if (!slice)
    throw std::invalid_argument("No slice to write the horizons into.");
  points_.clear();
  trace_points_.clear();
  merge_poss_.clear();
  merge_links_.clear();
  groups_.clear();

  vtkDataArray* amplitudes = scalarsOf(line_.seismic, "amplitude");
  vtkDataArray* dips = scalarsOf(dip_, "dip");
  int ampDims[3], dipDims[3];
  line_.seismic->GetDimensions(ampDims);
  dip_->GetDimensions(dipDims);
  // Amplitude and dip samples are handed on together with a single sample count, so both images
  // must have the same shape. On a mismatch the slice is left untouched.
  if (ampDims[0] != dipDims[0] || ampDims[1] != dipDims[1] || ampDims[2] != dipDims[2]) {
    message = "Dip line dimension dont match the base seismic line.";
    if (progress_page_)
      progress_page_->showWarning("Horizon tracking", message);
    return false;
  }
  const int samples = ampDims[0];
  // Positions beyond the trace count are tolerated; too few would mean reading past the end of the
  // vectors.
  if (line_.x.size() < std::size_t(ampDims[1]) || line_.y.size() < std::size_t(ampDims[1]))
    throw std::invalid_argument("The line has fewer trace positions than traces.");

  qCDebug(lcLineTracker, "num_traces(%d) num_samples(%d)", ampDims[1], samples);
  qCDebug(lcLineTracker, "zmin(%f) zmin(%f) zmin(%f)", line_.firstSampleTime, line_.zMax,
          line_.sampleInterval / 1000.0);
  qCDebug(lcLineTracker, "amp_dims %d %d %d", ampDims[0], ampDims[1], ampDims[2]);
  qCDebug(lcLineTracker, "dip_dims %d %d %d", dipDims[0], dipDims[1], dipDims[2]);

  // Must come before the point search, which takes its trace range from the num_traces_ set here.
  reset_traces(ampDims[1]);
  find_tracking_points(vec<int, 2>(0, num_traces_), samples, amplitudes, dips);
  qCDebug(lcLineTracker, "num_points = %d.\n", int(points_.size()));

  // Each link joins two points, hence the factor 2: 30 links among 20 points make 3 per point. It
  // reads the members when called, so the second phase logs fresh figures.
  const auto perPoint = [this] {
    return points_.empty() ? 0.0 : 2.0 * double(merge_links_.size()) / double(points_.size());
  };
  find_merge_possibilities(false, 1);
  qCDebug(lcLineTracker, "phase 1: num_merge_links = %d (%f per point).", int(merge_links_.size()), perPoint());
  optimize();
  qCDebug(lcLineTracker, "phase 1: optimize done\n");
  // The second phase builds on the groups left by the first; a look-ahead of 1 would add no reach.
  if (look_ahead_ > 1) {
    find_merge_possibilities(true, look_ahead_);
    qCDebug(lcLineTracker, "phase 2 : num_merge_links = %d (%f per point).", int(merge_links_.size()),
            perPoint());
    optimize();
    qCDebug(lcLineTracker, "phase 2 : optimize done\n");
  }
  extract_horizons(slice);
  qCDebug(lcLineTracker, "done\n");
  return true;
}

void HuxLineTracker::reset_traces(int numTraces)
{
  num_traces_ = numTraces;
  max_step_ = 0.0f;
  trace_xy_.assign(std::size_t(numTraces), {0.0, 0.0});
  // The pair -1, -1 marks a trace that has no points yet.
  trace_points_.assign(std::size_t(numTraces), vec<int, 2>(-1, -1));
}

// Replaces the slice's content with one horizon per group whose point count lies within
// size_range_, both limits included.
void HuxLineTracker::extract_horizons(HuxSlice* slice)
{
  slice->clear();
  int made = 0;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const std::deque<int>& members = groups_[g].points;
    const long long size = static_cast<long long>(members.size());
    // The test for an empty group matters when the lower limit is 0 or less: front() below and the
    // marking of the ends both need at least one point.
    if (size < size_range_[0] || size > size_range_[1] || members.empty())
      continue;
    // The group's first point decides the snap mode of the whole horizon.
    HuxHorizon horizon(HuxHorizon::convertSnapModes(points_[std::size_t(members.front())].kind));
    for (int p : members) {
      const TrackingPoint& point = points_[std::size_t(p)];
      // A line's trace goes where every reader of slices looks for it.
      HuxPoint hp;
      hp.setCrossline(point.trace);
      hp.setTime(double(point.time));
      hp.setAmplitude(point.amplitude);
      horizon.append(hp);
    }
    // Its ends are marked as every tracker marks them: where a horizon
    // starts and stops is what fault tracking looks for.
    horizon.points().first().setType(HuxPoint::First);
    horizon.points().last().setType(HuxPoint::Last);
    // Numbered by group, not by horizon made, so skipped groups leave gaps: if group 1 is dropped,
    // the names are horizon_0 and horizon_2.
    horizon.setName(QString("horizon_%1").arg(g).toStdString());
    slice->horizons().append(horizon);
    ++made;
  }
  qCDebug(lcLineTracker, "extracted %d horizons.\n", made);
}

// Length along the traces from a to b, not the straight distance: positions (0,0), (3,4), (3,10)
// give 5 + 6 = 11 from 0 to 2. It is 0 when b is not greater than a, and b must be a valid trace
// index.
double HuxLineTracker::path_length(int a, int b) const
{
  double sum = 0.0;
  for (int k = a + 1; k <= b; ++k) {
    const double dx = trace_xy_[std::size_t(k)].first - trace_xy_[std::size_t(k - 1)].first;
    const double dy = trace_xy_[std::size_t(k)].second - trace_xy_[std::size_t(k - 1)].second;
    sum += double(std::sqrt(float(dx * dx + dy * dy)));
  }
  return sum;
}

// Relies on each group's points being ordered by trace, since only the first and last are read.
// The ends count as covered: 3 to 7 overlaps 7 to 9 but not 8 to 9.
bool HuxLineTracker::spans_overlap(const PointGroup& a, const PointGroup& b) const
{
  if (a.points.empty() || b.points.empty())
    return false;
  const int aFirst = points_[std::size_t(a.points.front())].trace;
  const int aLast = points_[std::size_t(a.points.back())].trace;
  const int bFirst = points_[std::size_t(b.points.front())].trace;
  const int bLast = points_[std::size_t(b.points.back())].trace;
  return aLast >= bFirst && bLast >= aFirst;
}

void HuxLineTracker::set_progress(int percent) const
{
  if (progress_page_)
    progress_page_->setProgress(percent, ProgressType);
}

void HuxLineTracker::info(const char* text) const
{
  if (progress_page_)
    progress_page_->setInfoMessage(QString::fromLatin1(text));
}

} // namespace Kalvor
