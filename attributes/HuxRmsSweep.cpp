#include "HuxRmsSweep.h"

#include "HuxInlineSection.h"
#include "HuxRmsWindow.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseTypeName.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Kalvor {

namespace {

// The samples that the windows of one target's points on an inline read,
// clipped to the trace; empty (first > last) when none lies on the trace.
struct SampleSpan {
  int first = 0;
  int last = -1;
  std::vector<std::size_t> targets;
};

SampleSpan targetSpan(const HuxAttributeTarget& target, int inlineNo, const HuxCubeRanges& r, int top, int bottom)
{
  SampleSpan span;
  span.first = r.sampleCount();
  // The windows of the earliest and latest times bound every other window
  // but for the integer rounding of a window's end, which a margin of two
  // samples covers; a NaN time (never outside the range) has its own window.
  // A wider span reads a few more samples and changes no value.
  double earliest = 0.0, latest = 0.0;
  bool any = false, nan = false;
  for (const HuxTargetPoint& p : target.line(inlineNo)) {
    if (p.time < r.times[0] || p.time > r.times[1])
      continue;
    if (std::isnan(p.time)) {
      nan = true;
      continue;
    }
    earliest = any ? std::min(earliest, p.time) : p.time;
    latest = any ? std::max(latest, p.time) : p.time;
    any = true;
  }
  auto widen = [&](double time, int before, int after) {
    const HuxRmsWindow w = rmsWindow(time, r.times, top, bottom);
    span.first = std::min(span.first, w.firstSample - before);
    span.last = std::max(span.last, w.firstSample + w.count - 1 + after);
  };
  if (any) {
    widen(earliest, 0, 2);
    widen(latest, 0, 2);
  }
  if (nan)
    widen(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  span.first = std::max(span.first, 0);
  span.last = std::min(span.last, r.sampleCount() - 1);
  return span;
}

// The targets' spans on one inline merged where they overlap or nearly
// touch: surfaces far apart in time read their own parts of the inline, and
// no sample is read twice.
std::vector<SampleSpan> inlineSpans(const std::vector<HuxAttributeTarget>& targets, int inlineNo,
                                    const HuxCubeRanges& r, int top, int bottom, int gap)
{
  std::vector<SampleSpan> spans;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    SampleSpan span = targetSpan(targets[t], inlineNo, r, top, bottom);
    if (span.first > span.last)
      continue;
    span.targets = {t};
    spans.push_back(span);
  }
  std::sort(spans.begin(), spans.end(), [](const SampleSpan& a, const SampleSpan& b) { return a.first < b.first; });
  std::vector<SampleSpan> merged;
  for (SampleSpan& span : spans) {
    if (!merged.empty() && span.first <= merged.back().last + gap) {
      merged.back().last = std::max(merged.back().last, span.last);
      merged.back().targets.insert(merged.back().targets.end(), span.targets.begin(), span.targets.end());
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

} // namespace

void rmsOnInline(const HuxInlineSection& section, HuxAttributeTarget& target, int inlineNo, const HuxCubeRanges& r,
                 bool flipY, const HuxAttributeJobSettings& s, bool skipOutsideTimes, std::vector<double>& buffer)
{
  float* values = target.array->GetPointer(0);
  for (const HuxTargetPoint& p : target.line(inlineNo)) {
    if (skipOutsideTimes && (p.time < r.times[0] || p.time > r.times[1]))
      continue;
    const HuxRmsWindow w = rmsWindow(p.time, r.times, s.windowTop, s.windowBottom);
    double value = 0.0;
    if (!section.rms(w, r.crosslineIndex(p.crossline), buffer, value))
      continue;
    const vtkIdType id = target.pointId(inlineNo, p.crossline, flipY);
    if (id >= 0)
      values[id] = static_cast<float>(value);
  }
}

std::vector<int> rmsSweepExternal(const DBaseRef<DBaseObject>& external, const HuxExternalLattice& lattice,
                                  const HuxCubeRanges& r, bool flipY, std::vector<HuxAttributeTarget>& targets,
                                  const HuxAttributeJobSettings& s, const std::function<void(int, int)>& beforeInline)
{
  const HuxCubeRanges e = cubeRanges(external);
  std::vector<int> missing(targets.size(), 0);
  std::vector<double> buffer;
  const std::vector<int> lines = inlineNumbers(r.inlines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int y = lines[k];
    if (beforeInline)
      beforeInline(int(k), y);
    // The external inlines this inline's points lie on, each read whole once.
    std::map<int, HuxInlineSection> sections;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      HuxAttributeTarget& target = targets[t];
      float* values = target.array->GetPointer(0);
      for (const HuxTargetPoint& p : target.line(y)) {
        int il = 0, xl = 0;
        if (!lattice.trace(y, p.crossline, il, xl)) {
          ++missing[t];
          continue;
        }
        if (p.time < e.times[0] || p.time > e.times[1])
          continue;
        auto found = sections.find(il);
        if (found == sections.end())
          found = sections.emplace(il, readInlineSection(external, il)).first;
        if (!found->second.image)
          continue;
        double value = 0.0;
        if (!found->second.rms(rmsWindow(p.time, e.times, s.windowTop, s.windowBottom), e.crosslineIndex(xl), buffer,
                               value))
          continue;
        const vtkIdType id = target.pointId(y, p.crossline, flipY);
        if (id >= 0)
          values[id] = static_cast<float>(value);
      }
    }
  }
  return missing;
}

void rmsSweep(const DBaseRef<DBaseObject>& source, const HuxCubeRanges& r, bool flipY,
              std::vector<HuxAttributeTarget>& targets, const HuxAttributeJobSettings& s,
              const std::function<void(int, int)>& beforeInline)
{
  std::vector<double> buffer;
  // Samples between two spans: fewer are cheaper to read than another section.
  const int gap = source.is_a(dbase_typename<DBaseSeismicBrickCube>()) ? std::numeric_limits<int>::max() / 2 : 8;
  const std::vector<int> lines = inlineNumbers(r.inlines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int y = lines[k];
    if (beforeInline)
      beforeInline(int(k), y);
    if (targets.empty())
      continue;
    // The cube's own inline is read only where the windows reach. A bricked
    // cube assembles the whole inline for any window: one span there.
    for (const SampleSpan& span : inlineSpans(targets, y, r, s.windowTop, s.windowBottom, gap)) {
      const HuxInlineSection section = readInlineSection(source, y, span.first, span.last);
      if (!section.image)
        continue;
      for (std::size_t t : span.targets)
        rmsOnInline(section, targets[t], y, r, flipY, s, true, buffer);
    }
  }
}

} // namespace Kalvor
