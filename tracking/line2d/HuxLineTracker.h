#pragma once
// The module's own 2D line tracker. It finds every trough, peak and zero
// crossing of the chosen kinds on every trace, makes each a group of one
// point, and then joins groups greedily: all candidate links between points
// of one kind on nearby traces sit in one ordered set, the cheapest is merged
// first, and only the links around the merged group are re-tested and
// re-scored. Links that would make horizons cross are dropped (tested again
// when their turn comes, as the groups around them may have grown); links that
// run parallel to merged neighbours get cheaper. Phase 1 links neighbouring
// traces; phase 2 (look-ahead > 1) bridges the ends of the phase-1 groups
// across gaps and fills the skipped traces. Groups of a kept size become the
// slice's horizons.
//
// Defaults: size range (2, 2^31 - 1), look-ahead 1, no monitor. The snap
// mask (1 trough, 2 peak, 4 rising, 8 falling zero crossing) and the time
// tolerance (ms) must be set. Dip samples are in ms per unit of the trace
// positions.

#include "HighResTimer.h"
#include "JobProgressEventType.h"
#include "HuxLineInput.h"
#include "vec.h"

#include <QString>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <climits>
#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace Kalvor {

class HuxLineTrackerMonitor;
class HuxSlice;

class HuxLineTracker {
public:
  // Progress event type of every progress report.
  static constexpr int ProgressType = JobProgressInStep;

  struct TrackingPoint {
    int trace = 0;
    int above = -1; // next point up on the trace (smaller time)
    int below = -1; // next point down
    int group = -1;
    float time = 0.0f; // ms
    float amplitude = 0.0f;
    float dip = 0.0f;
    int kind = 0; // 1 trough, 2 peak, 4 rising, 8 falling zero crossing
    std::set<int> links;
  };

  struct PointGroup {
    std::deque<int> points; // one per trace, on consecutive traces
    std::set<int> links;
    std::set<int> above; // groups directly above one of its points
    std::set<int> below;
  };

  using LinkSet = std::set<std::pair<float, int>>;

  struct MergeLink {
    int groupA = -1;
    int groupB = -1;
    int pointA = -1;
    int pointB = -1;
    float metric = 0.0f;
    LinkSet::iterator itr;
  };

  HuxLineTracker();

  // Point kinds kept for a tracking snap mode: 1 -> 1, 2 -> 2, 3 -> 3,
  // 4 -> 4, 5 -> 8, 6 -> 12; 0 for any other mode.
  static int snapMaskFromMode(int snapMode);

  void setLine(const HuxLineInput& line) { line_ = line; }
  void setDip(vtkSmartPointer<vtkImageData> dip) { dip_ = std::move(dip); }
  void setSnapMask(int mask) { snap_mask_ = mask; }
  void setMonitor(HuxLineTrackerMonitor* monitor) { progress_page_ = monitor; }
  void setSizeRange(vec<int, 2> range) { size_range_ = range; }
  void setTimeTolerance(float ms) { time_tolerance_ = ms; }
  void setLookAhead(int traces) { look_ahead_ = traces; }

  // Tracks the line and replaces the slice's horizons. Returns false with
  // message set when the dip image does not fit the amplitude image. Throws
  // std::invalid_argument when an image, its samples or the trace positions
  // are missing.
  bool run(QString& message, HuxSlice* slice);

  // The stages of run, in order.
  void reset_traces(int numTraces);
  void find_tracking_points(vec<int, 2> traces, int samples, vtkSmartPointer<vtkDataArray> amplitudes,
                            vtkSmartPointer<vtkDataArray> dips);
  void add_point(const TrackingPoint& point);
  void link_trace_points(int trace, int firstPoint);
  void find_merge_possibilities(bool endsOnly, int N);
  void optimize();
  void merge(int link);
  void extract_horizons(HuxSlice* slice);

  // Merge rules.
  bool is_valid_merge(int link) const;
  float rescored_key(int link) const;
  bool shares_neighbour(int groupX, int groupY) const;
  bool group_time_at(int point, int trace, float& time) const;
  bool spans_overlap(const PointGroup& a, const PointGroup& b) const;
  void drop_end_links(int point, vec<int, 2> span);
  void rename_in_above_sets(const std::set<int>& groups, int from, int to);
  void rename_in_below_sets(const std::set<int>& groups, int from, int to);
  void remove_link(int link);
  // Along-line distance from trace a to trace b (0 when b <= a).
  double path_length(int a, int b) const;

  const std::vector<TrackingPoint>& points() const { return points_; }
  const std::vector<PointGroup>& groups() const { return groups_; }
  const std::vector<MergeLink>& mergeLinks() const { return merge_poss_; }
  const LinkSet& linkSet() const { return merge_links_; }
  const std::vector<vec<int, 2>>& tracePoints() const { return trace_points_; }
  int numTraces() const { return num_traces_; }

private:
  void scan_trace(int trace, const std::vector<float>& s, const std::vector<float>& d);
  void add_link_candidates(int point, bool endsOnly, int N, float tol);
  float link_metric(int p, int q, int k, float tol, bool& accepted) const;
  void fill_gap(int group, const TrackingPoint& a, const TrackingPoint& b);
  void join_groups(int link);
  std::vector<int> links_around(int group) const;
  void retest_links(const std::vector<int>& ids);
  bool segment_crosses_group(int groupA, int groupB) const;
  int first_point_below(int trace, float time) const;
  void set_progress(int percent) const;
  void info(const char* text) const;

  HuxLineInput line_;
  vtkSmartPointer<vtkImageData> dip_;
  int snap_mask_ = 0;
  HuxLineTrackerMonitor* progress_page_ = nullptr;
  vec<int, 2> size_range_{2, INT_MAX};
  float time_tolerance_ = 10.0f;
  int look_ahead_ = 1;
  int num_traces_ = 0;
  // The largest time step between neighbouring points of any group: it
  // bounds where on a trace a group crossing a segment can lie.
  float max_step_ = 0.0f;
  std::vector<PointGroup> groups_;
  std::vector<TrackingPoint> points_;
  std::vector<std::pair<double, double>> trace_xy_;
  std::vector<vec<int, 2>> trace_points_;
  std::vector<MergeLink> merge_poss_;
  LinkSet merge_links_;
  HighResTimer timer_;
  HighResTimer test_timer_, recalc_timer_, reinsert_timer_, merge_timer_;
  double total_time_ = 0.0, test_time_ = 0.0, recalc_time_ = 0.0, reinsert_time_ = 0.0, merge_time_ = 0.0;
};

} // namespace Kalvor
