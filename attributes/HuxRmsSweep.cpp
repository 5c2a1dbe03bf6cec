#include "HuxRmsSweep.h"

#include "HuxInlineSection.h"
#include "HuxRmsWindow.h"

#include <algorithm>

namespace Kalvor {

// The samples that the windows of the points on one inline read, over all
// targets, clipped to the trace; false when none lies on the trace.
namespace {

bool inlineSampleSpan(const std::vector<HuxAttributeTarget>& targets, int inlineNo, const HuxCubeRanges& r, int top,
                      int bottom, int& first, int& last)
{
  first = r.sampleCount();
  last = -1;
  for (const HuxAttributeTarget& target : targets) {
    const auto on = target.byInline.find(inlineNo);
    if (on == target.byInline.end())
      continue;
    for (const HuxPoint& p : on->second) {
      if (p.time() < r.times[0] || p.time() > r.times[1])
        continue;
      const HuxRmsWindow w = rmsWindow(p.time(), r.times, top, bottom);
      first = std::min(first, w.firstSample);
      last = std::max(last, w.firstSample + w.count - 1);
    }
  }
  first = std::max(first, 0);
  last = std::min(last, r.sampleCount() - 1);
  return first <= last;
}

} // namespace

void rmsOnInline(const HuxInlineSection& section, HuxAttributeTarget& target, int inlineNo, const HuxCubeRanges& r,
                 bool flipY, const HuxAttributeJobSettings& s, bool skipOutsideTimes, std::vector<double>& buffer)
{
  const auto on = target.byInline.find(inlineNo);
  if (on == target.byInline.end())
    return;
  for (const HuxPoint& p : on->second) {
    if (skipOutsideTimes && (p.time() < r.times[0] || p.time() > r.times[1]))
      continue;
    const HuxRmsWindow w = rmsWindow(p.time(), r.times, s.windowTop, s.windowBottom);
    double value = 0.0;
    if (!section.rms(w, r.crosslineIndex(p.crossline()), buffer, value))
      continue;
    const vtkIdType id = target.pointId(inlineNo, p.crossline(), flipY);
    if (id >= 0)
      target.array->SetValue(id, static_cast<float>(value));
  }
}

void rmsSweep(const DBaseRef<DBaseObject>& source, bool external, const HuxCubeRanges& r, bool flipY,
              std::vector<HuxAttributeTarget>& targets, const HuxAttributeJobSettings& s,
              const std::function<void(int, int)>& beforeInline)
{
  std::vector<double> buffer;
  const std::vector<int> lines = inlineNumbers(r.inlines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int y = lines[k];
    if (beforeInline)
      beforeInline(int(k), y);
    int first = 0, last = 0;
    if (targets.empty() || !inlineSampleSpan(targets, y, r, s.windowTop, s.windowBottom, first, last))
      continue;
    // The cube's own inline is read only where the windows reach; an external
    // cube's section is indexed by this cube's ranges, so it is read whole.
    const HuxInlineSection section = external ? readInlineSection(source, y) : readInlineSection(source, y, first, last);
    if (!section.image)
      continue;
    for (HuxAttributeTarget& target : targets)
      rmsOnInline(section, target, y, r, flipY, s, true, buffer);
  }
}

} // namespace Kalvor
