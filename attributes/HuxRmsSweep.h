#pragma once
// RMS along many surfaces at once, inline by inline over the cube's range:
// each inline is read once, only where the surfaces' windows reach, and
// serves every surface with points on it.

#include "HuxAttributeJobSettings.h"
#include "HuxAttributeTarget.h"
#include "HuxCubeRanges.h"

#include <functional>
#include <vector>

namespace Kalvor {

struct HuxInlineSection;

// source is the cube of ranges r; flipY its orientation, the grids' rows.
// beforeInline(k, inlineNo) runs ahead of the k-th inline.
void rmsSweep(const DBaseRef<DBaseObject>& source, const HuxCubeRanges& r, bool flipY,
              std::vector<HuxAttributeTarget>& targets, const HuxAttributeJobSettings& s,
              const std::function<void(int, int)>& beforeInline);

// The same from an external cube of any lattice, each point read at the
// external trace nearest its world position; r and flipY are the surfaces'
// cube's. Returns for each target the points with no trace within half a
// trace spacing (their nodes keep the fill value).
std::vector<int> rmsSweepExternal(const DBaseRef<DBaseObject>& external, const HuxExternalLattice& lattice,
                                  const HuxCubeRanges& r, bool flipY, std::vector<HuxAttributeTarget>& targets,
                                  const HuxAttributeJobSettings& s, const std::function<void(int, int)>& beforeInline);

// The RMS of the points of one target on one inline, written into its array.
// With skipOutsideTimes points outside the cube's times keep the fill value.
void rmsOnInline(const HuxInlineSection& section, HuxAttributeTarget& target, int inlineNo, const HuxCubeRanges& r,
                 bool flipY, const HuxAttributeJobSettings& s, bool skipOutsideTimes, std::vector<double>& buffer);

} // namespace Kalvor
