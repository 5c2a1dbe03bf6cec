#pragma once
// The writing step of "Geobody Calculation": grows the body through a
// bricked cube of expansion slowness and stores its arrival times as a new
// bricked cube beside the input, whole or not at all.

#include "DBaseRef.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Kalvor {

class DBase;
class DBaseSeismicBrickCube;

struct GeobodyPickPoint {
  int inl;
  int crl;
  double time;
};

struct GeobodyGrowthRun {
  QString name;                          // the output cube, a sibling of the input
  int inlines[3], crosslines[3];         // the input's lines: first, last, step
  double times[3];                       // its samples: first, last, interval
  int inlineBox[2], crosslineBox[2];     // the sub-volume, on the grid
  double timeBox[2];
  std::vector<GeobodyPickPoint> seeds, stops;
  float threshold, amplitudeMax;
};

// Grows and stores run.name. Empty when stored or cancelled (progress
// returning false); otherwise why nothing was written. A failed write throws
// with its reason; then, as after a kill, no project object and no finished
// brick file of the output exist, and a later run is not blocked.
QString growGeobodyCube(DBase& database, const DBaseRef<DBaseSeismicBrickCube>& input, const GeobodyGrowthRun& run,
                        const std::function<bool(std::int64_t accepted, std::int64_t total)>& progress);

} // namespace Kalvor
