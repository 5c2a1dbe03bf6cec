#pragma once
// The line and time ranges of a seismic cube or bricked cube and its grid
// orientation, as the attribute computations index its sections.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxCubeGeometry.h"

#include <vector>

namespace Kalvor {

struct HuxCubeRanges {
  int inlines[3] = {0, 0, 1};
  int crosslines[3] = {0, 0, 1};
  double times[3] = {0.0, 0.0, 1.0};
  bool flipY = false;

  int sampleCount() const { return static_cast<int>((times[1] - times[0]) / times[2]) + 1; }
  int crosslineIndex(int crossline) const { return (crossline - crosslines[0]) / crosslines[2]; }
};

// Other objects throw DBaseException, a vanished one DBaseNullRefException;
// a range without a step throws std::runtime_error.
HuxCubeRanges cubeRanges(const DBaseRef<DBaseObject>& object);

// The traces of another cube (an external cube of any handedness and
// lattice) for the traces of this one, by their world positions.
class HuxExternalLattice {
public:
  HuxExternalLattice(const DBaseRef<DBaseObject>& cube, const DBaseRef<DBaseObject>& external);
  // The external trace nearest the world position of this cube's trace;
  // false when none lies within half a trace spacing of it.
  bool trace(int iline, int crossline, int& externalInline, int& externalCrossline) const;

private:
  HuxCubeGeometry m_cube, m_external;
};

// The inlines first..last by step, whichever way they run.
std::vector<int> inlineNumbers(const int range[3]);

} // namespace Kalvor
