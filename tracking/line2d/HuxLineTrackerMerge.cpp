// The second stage of the line tracker: candidate links and the greedy merge.

#include "HuxLineTracker.h"

#include "HuxLineTrackerLog.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Kalvor {

namespace {

constexpr float NoMetric = FLT_MAX;
// Re-test sets are mostly a handful of links; a thread team pays off only on larger ones.
constexpr int ParallelFrom = 64;

// Slope of a straight bridge; coincident trace positions give a flat one
// instead of a division by zero.
float bridgeSlope(float fromTime, float toTime, double length)
{
  return length > 0.0 ? float((toTime - fromTime) / length) : 0.0f;
}

} // namespace

void HuxLineTracker::find_merge_possibilities(bool endsOnly, int N)
{
  info("Identifying merge possibilities..");
  set_progress(0);
  const float tol = float(N) * 0.5f + time_tolerance_;
  for (int c = 0; c < num_traces_; ++c) {
    if (c % 1000 == 0)
      set_progress(c * 100 / num_traces_);
    for (int p = trace_points_[std::size_t(c)][0]; p != -1; p = points_[std::size_t(p)].below) {
      const PointGroup& group = groups_[std::size_t(points_[std::size_t(p)].group)];
      if (endsOnly && group.points.back() != p)
        continue;
      add_link_candidates(p, endsOnly, N, tol);
    }
  }
  set_progress(100);
}

void HuxLineTracker::add_link_candidates(int p, bool endsOnly, int N, float tol)
{
  const TrackingPoint& P = points_[std::size_t(p)];
  const PointGroup& groupP = groups_[std::size_t(P.group)];
  std::vector<std::pair<float, int>> candidates;
  for (int k = 0; k < N; ++k) {
    const int t = P.trace + 1 + k;
    if (t >= num_traces_)
      break;
    for (int q = trace_points_[std::size_t(t)][0]; q != -1; q = points_[std::size_t(q)].below) {
      const TrackingPoint& Q = points_[std::size_t(q)];
      if (endsOnly) {
        const PointGroup& groupQ = groups_[std::size_t(Q.group)];
        if (groupQ.points.front() != q || Q.group == P.group ||
            points_[std::size_t(groupP.points.back())].trace >= Q.trace)
          continue;
      }
      if (Q.kind != P.kind)
        continue;
      bool accepted = false;
      const float metric = link_metric(p, q, k, tol, accepted);
      if (accepted)
        candidates.emplace_back(metric, q);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  const float bonus = (candidates.size() >= 2 && candidates[1].first - candidates[0].first < 0.5f) ? 100.0f : 0.0f;
  for (const auto& [metric, q] : candidates) {
    const int id = int(merge_poss_.size());
    points_[std::size_t(p)].links.insert(id);
    points_[std::size_t(q)].links.insert(id);
    MergeLink link;
    link.groupA = points_[std::size_t(p)].group;
    link.groupB = points_[std::size_t(q)].group;
    link.pointA = p;
    link.pointB = q;
    link.metric = metric + bonus;
    link.itr = merge_links_.insert({link.metric, id}).first;
    groups_[std::size_t(link.groupA)].links.insert(id);
    groups_[std::size_t(link.groupB)].links.insert(id);
    merge_poss_.push_back(link);
  }
}

// Time misfit both ways along the dips, weighted by the relative amplitude
// difference, plus 15 per skipped trace.
float HuxLineTracker::link_metric(int p, int q, int k, float tol, bool& accepted) const
{
  const TrackingPoint& P = points_[std::size_t(p)];
  const TrackingPoint& Q = points_[std::size_t(q)];
  accepted = false;
  const double D = path_length(P.trace, Q.trace);
  const double e1 = double(Q.time) - (double(P.dip) * D + double(P.time));
  if (std::fabs(float(e1)) > tol)
    return NoMetric;
  const double e2 = double(P.time) - (double(Q.time) - double(Q.dip) * D);
  if (std::fabs(float(e2)) > tol)
    return NoMetric;
  // The larger magnitude: a signed divisor would make every trough link
  // negative and merge the worst trough matches first.
  const float divisor = std::max(std::fabs(P.amplitude), std::fabs(Q.amplitude));
  const float difference = std::fabs(P.amplitude - Q.amplitude);
  // Zero crossings carry no amplitude: they are scored by their time misfit
  // alone rather than by 0/0.
  const float ratio = (divisor == 0.0f && difference == 0.0f) ? 1.0f : difference / divisor;
  const float metric = std::sqrt(float(e1 * e1 + e2 * e2)) * ratio + 15.0f * float(k);
  // An undefined score (0 times infinity, NaN samples) would break the order of the link set.
  accepted = !std::isnan(metric);
  return metric;
}

void HuxLineTracker::optimize()
{
  info("Tracking..");
  set_progress(0);
  total_time_ = test_time_ = recalc_time_ = reinsert_time_ = merge_time_ = 0.0;
  timer_.start();
  const int pointCount = int(points_.size());
  int merges = 0;
  float lowest = FLT_MAX, highest = -FLT_MAX;
  while (!merge_links_.empty()) {
    const auto [key, id] = *merge_links_.begin();
    if (key >= FLT_MAX)
      break;
    lowest = std::min(lowest, key);
    highest = std::max(highest, key);
    merge(id);
    ++merges;
    if (merges % 10000 == 0) {
      set_progress(pointCount ? merges * 100 / pointCount : 100);
      qCDebug(lcLineTracker, " num_merges(%d) numlinks(%d) metric_range(%f %f)\n", merges,
              int(merge_links_.size()), double(lowest), double(highest));
      lowest = FLT_MAX;
      highest = -FLT_MAX;
    }
  }
  total_time_ += timer_.elapsed();
  qCDebug(lcLineTracker, "num merge itr(%d) %f%% done", merges, pointCount ? merges * 100.0 / pointCount : 0.0);
  qCDebug(lcLineTracker, "metric_range(%f %f)", double(lowest), double(highest));
  const double other = total_time_ - (test_time_ + recalc_time_ + merge_time_);
  qCDebug(lcLineTracker, "test(%f) + recalc_merge(%f) + merge(%f) + other(%f) = total(%f), test(%f)", test_time_,
          recalc_time_, merge_time_, other, total_time_, reinsert_time_);
  set_progress(100);
}

void HuxLineTracker::merge(int id)
{
  const MergeLink link = merge_poss_[std::size_t(id)];
  const int A = link.groupA;
  const int B = link.groupB;
  // Only the links next to a merged group are re-tested after it grows; one
  // further away may cross it by now and is dropped when its turn comes.
  if (A == B || !is_valid_merge(id)) {
    remove_link(id);
    return;
  }
  merge_timer_.start();
  join_groups(id);
  merge_time_ += merge_timer_.elapsed();
  retest_links(links_around(A));
}

void HuxLineTracker::join_groups(int id)
{
  const MergeLink link = merge_poss_[std::size_t(id)];
  const int A = link.groupA;
  const int B = link.groupB;
  PointGroup& ga = groups_[std::size_t(A)];
  PointGroup& gb = groups_[std::size_t(B)];
  const vec<int, 2> span(points_[std::size_t(ga.points.front())].trace, points_[std::size_t(gb.points.back())].trace);
  const TrackingPoint a = points_[std::size_t(ga.points.back())];
  const TrackingPoint b = points_[std::size_t(gb.points.front())];
  const std::size_t filledFrom = ga.points.size();
  if (b.trace - a.trace > 1)
    fill_gap(A, a, b);
  float previous = a.time;
  for (std::size_t k = filledFrom; k < groups_[std::size_t(A)].points.size(); ++k) {
    const float t = points_[std::size_t(groups_[std::size_t(A)].points[k])].time;
    max_step_ = std::max(max_step_, std::fabs(t - previous));
    previous = t;
  }
  max_step_ = std::max(max_step_, std::fabs(b.time - previous));

  for (int p : gb.points) {
    points_[std::size_t(p)].group = A;
    ga.points.push_back(p);
  }
  gb.points.clear();

  drop_end_links(link.pointA, span);
  drop_end_links(link.pointB, span);

  rename_in_below_sets(gb.above, B, A);
  ga.above.insert(gb.above.begin(), gb.above.end());
  gb.above.clear();
  rename_in_above_sets(gb.below, B, A);
  ga.below.insert(gb.below.begin(), gb.below.end());
  gb.below.clear();

  ga.links.erase(id);
  gb.links.erase(id);
  for (int k : gb.links) {
    ga.links.insert(k);
    MergeLink& other = merge_poss_[std::size_t(k)];
    if (other.groupA == B)
      other.groupA = A;
    else
      other.groupB = A;
    if (other.groupA > other.groupB)
      std::swap(other.groupA, other.groupB);
  }
  gb.links.clear();
}

// Interpolated points on the traces a bridge skips, each threaded into its
// trace's above/below chain.
void HuxLineTracker::fill_gap(int group, const TrackingPoint& a, const TrackingPoint& b)
{
  const float slope = bridgeSlope(a.time, b.time, path_length(a.trace, b.trace));
  for (int t = a.trace + 1; t <= b.trace - 1; ++t) {
    TrackingPoint fill;
    fill.trace = t;
    fill.time = float(slope * path_length(a.trace, t) + a.time);
    fill.below = first_point_below(t, fill.time);
    // Below every point of the trace, the fill point comes after its last one.
    fill.above = fill.below == -1 ? trace_points_[std::size_t(t)][1] : points_[std::size_t(fill.below)].above;
    fill.group = group;
    fill.kind = a.kind;
    const int n = int(points_.size());
    points_.push_back(fill);
    // The trace's walk must reach the fill point, or crossing tests would miss it.
    vec<int, 2>& ends = trace_points_[std::size_t(t)];
    if (fill.above != -1)
      points_[std::size_t(fill.above)].below = n;
    else
      ends[0] = n;
    if (fill.below != -1)
      points_[std::size_t(fill.below)].above = n;
    else
      ends[1] = n;
    groups_[std::size_t(group)].points.push_back(n);
  }
}

int HuxLineTracker::first_point_below(int trace, float time) const
{
  for (int p = trace_points_[std::size_t(trace)][0]; p != -1; p = points_[std::size_t(p)].below)
    if (points_[std::size_t(p)].time > time)
      return p;
  return -1;
}

std::vector<int> HuxLineTracker::links_around(int group) const
{
  std::set<int> ids;
  for (int p : groups_[std::size_t(group)].points) {
    for (int n : {points_[std::size_t(p)].above, points_[std::size_t(p)].below})
      if (n != -1)
        ids.insert(points_[std::size_t(n)].links.begin(), points_[std::size_t(n)].links.end());
  }
  return std::vector<int>(ids.begin(), ids.end());
}

void HuxLineTracker::retest_links(const std::vector<int>& ids)
{
  const int count = int(ids.size());
  std::vector<char> valid(ids.size());
  test_timer_.start();
#pragma omp parallel for schedule(static) if (count >= ParallelFrom)
  for (int i = 0; i < count; ++i)
    valid[std::size_t(i)] = is_valid_merge(ids[std::size_t(i)]);
  test_time_ += test_timer_.elapsed();

  recalc_timer_.start();
  std::vector<int> kept;
  for (int i = 0; i < count; ++i) {
    if (valid[std::size_t(i)])
      kept.push_back(ids[std::size_t(i)]);
    else
      remove_link(ids[std::size_t(i)]);
  }
  const int keptCount = int(kept.size());
  std::vector<float> keys(kept.size());
#pragma omp parallel for schedule(static) if (keptCount >= ParallelFrom)
  for (int i = 0; i < keptCount; ++i)
    keys[std::size_t(i)] = rescored_key(kept[std::size_t(i)]);
  recalc_time_ += recalc_timer_.elapsed();

  reinsert_timer_.start();
  for (int i = 0; i < keptCount; ++i) {
    MergeLink& link = merge_poss_[std::size_t(kept[std::size_t(i)])];
    if (link.itr == merge_links_.end())
      continue;
    merge_links_.erase(link.itr);
    link.itr = merge_links_.insert({keys[std::size_t(i)], kept[std::size_t(i)]}).first;
  }
  reinsert_time_ += reinsert_timer_.elapsed();
}

// A link parallel to already merged groups above and below becomes cheaper.
float HuxLineTracker::rescored_key(int id) const
{
  const MergeLink& link = merge_poss_[std::size_t(id)];
  const PointGroup& ga = groups_[std::size_t(link.groupA)];
  const PointGroup& gb = groups_[std::size_t(link.groupB)];
  if (ga.points.empty() || gb.points.empty() || !std::isfinite(link.metric))
    return link.metric; // an infinite metric times 0 would be NaN
  const TrackingPoint& a = points_[std::size_t(ga.points.back())];
  const TrackingPoint& b = points_[std::size_t(gb.points.front())];
  const auto sameGroup = [this](int x, int y) {
    return x != -1 && y != -1 && points_[std::size_t(x)].group == points_[std::size_t(y)].group;
  };
  const int shared = int(sameGroup(a.above, b.above)) + int(sameGroup(a.below, b.below));
  const double factor = shared == 2 ? 0.0 : shared == 1 ? double(0.01f) : 1.0;
  return float(double(link.metric) * factor);
}

bool HuxLineTracker::is_valid_merge(int id) const
{
  const MergeLink& link = merge_poss_[std::size_t(id)];
  if (link.itr == merge_links_.end())
    return false;
  const int A = link.groupA;
  const int B = link.groupB;
  if (groups_[std::size_t(A)].points.empty() || groups_[std::size_t(B)].points.empty())
    return false;
  if (shares_neighbour(A, B) || shares_neighbour(B, A))
    return false;
  if (spans_overlap(groups_[std::size_t(A)], groups_[std::size_t(B)]))
    return false;
  return !segment_crosses_group(A, B);
}

// Whether the straight segment from A's end to B's start (one step for
// neighbouring traces, a bridge across a gap) crosses another group: a group
// with points on both traces of a step that lies above the segment on one
// and below it (or on it) on the other. Every point of the trace is looked
// at, fill points included, and of any kind: the neighbour sets above and
// below hold only the points next to a group, which need not be the group
// that crosses.
bool HuxLineTracker::segment_crosses_group(int A, int B) const
{
  const TrackingPoint& end = points_[std::size_t(groups_[std::size_t(A)].points.back())];
  const TrackingPoint& start = points_[std::size_t(groups_[std::size_t(B)].points.front())];
  const int e = end.trace;
  const int f = start.trace;
  const float tA = end.time;
  const float slope = bridgeSlope(tA, start.time, path_length(e, f));
  float w = tA;
  for (int o = e; o < f; ++o) {
    const float v = o + 1 == f ? start.time : float(path_length(e, o + 1) * slope + tA);
    // A crossing group lies within one group step of the segment.
    const float lo = std::min(w, v - max_step_), hi = std::max(w, v + max_step_);
    for (int p = trace_points_[std::size_t(o)][0]; p != -1; p = points_[std::size_t(p)].below) {
      const float time = points_[std::size_t(p)].time;
      if (time < lo)
        continue;
      if (time > hi)
        break;
      const int g = points_[std::size_t(p)].group;
      float next = 0.0f;
      if (g == A || g == B || !group_time_at(p, o + 1, next))
        continue;
      if ((time - w) * (next - v) <= 0.0f)
        return true;
    }
    w = v;
  }
  return false;
}

bool HuxLineTracker::shares_neighbour(int groupX, int groupY) const
{
  const std::set<int>& above = groups_[std::size_t(groupX)].above;
  const std::set<int>& below = groups_[std::size_t(groupY)].below;
  const std::set<int>& small = above.size() <= below.size() ? above : below;
  const std::set<int>& large = above.size() <= below.size() ? below : above;
  for (int g : small)
    if (large.count(g))
      return true;
  return false;
}

bool HuxLineTracker::group_time_at(int point, int trace, float& time) const
{
  const PointGroup& g = groups_[std::size_t(points_[std::size_t(point)].group)];
  if (g.points.empty())
    return false;
  const int first = points_[std::size_t(g.points.front())].trace;
  const int last = points_[std::size_t(g.points.back())].trace;
  if (trace < first || trace > last)
    return false;
  time = points_[std::size_t(g.points[std::size_t(trace - first)])].time;
  return true;
}

void HuxLineTracker::drop_end_links(int point, vec<int, 2> span)
{
  const TrackingPoint& P = points_[std::size_t(point)];
  const int trace = P.trace;
  const std::set<int> links = P.links;
  for (int k : links) {
    const MergeLink& link = merge_poss_[std::size_t(k)];
    const int other = link.pointA == point ? link.pointB : link.pointA;
    const int t = points_[std::size_t(other)].trace;
    const bool inside = span[0] <= t && t <= span[1];
    const bool keep = !inside && (t > span[1] ? trace == span[1] : trace == span[0]);
    if (!keep)
      remove_link(k);
  }
}

void HuxLineTracker::rename_in_above_sets(const std::set<int>& groups, int from, int to)
{
  for (int g : groups) {
    std::set<int>& s = groups_[std::size_t(g)].above;
    s.erase(from);
    s.insert(to);
  }
}

void HuxLineTracker::rename_in_below_sets(const std::set<int>& groups, int from, int to)
{
  for (int g : groups) {
    std::set<int>& s = groups_[std::size_t(g)].below;
    s.erase(from);
    s.insert(to);
  }
}

void HuxLineTracker::remove_link(int id)
{
  MergeLink& link = merge_poss_[std::size_t(id)];
  if (link.itr == merge_links_.end()) {
    qCDebug(lcLineTracker, "NB!! merge_poss.itr == merge_links_.end()");
    return;
  }
  groups_[std::size_t(link.groupA)].links.erase(id);
  groups_[std::size_t(link.groupB)].links.erase(id);
  points_[std::size_t(link.pointA)].links.erase(id);
  points_[std::size_t(link.pointB)].links.erase(id);
  merge_links_.erase(link.itr);
  link.itr = merge_links_.end();
}

} // namespace Kalvor
