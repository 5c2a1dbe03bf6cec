#pragma once
// Reworks every surface of one surface dataset of a bricked cube into a new
// dataset named after it with "_NEW": gaps filled and the surface extended by
// the host's gridding, and points moved onto the nearby extremum of a seismic
// object within a maximum time shift.

#include "DBaseObject.h"
#include "DBaseRef.h"

#include <QString>

#include <functional>

namespace Kalvor {

struct HuxSurfacePostProcessOptions {
  bool extrapolate = false;
  bool interpolate = false;
  bool backsnap = true;
  int maxShift = 4; // ms
};

class HuxSurfacePostProcess {
public:
  // Called before each surface with (surfaces done, surface count) and once
  // at the end; false stops the run, keeping what was written.
  using Progress = std::function<bool(int done, int total)>;

  static QString outputName(const QString& dataset) { return dataset + QStringLiteral("_NEW"); }
  // 2 for both, 1 for extrapolation only, 0 for interpolation only, -1 for none.
  static int griddingMode(const HuxSurfacePostProcessOptions& options);
  // The object must be a bricked cube. Throws for a vanished object, database
  // errors, a back-snap object that is no cube and a surface the host could
  // not grid; then nothing of the run is stored and an earlier output
  // stays. Returns the number of
  // surfaces written; with none (an empty source, a cancel before the first)
  // nothing is stored and an earlier output stays.
  static int run(const DBaseRef<DBaseObject>& seismic, const QString& dataset,
                  const DBaseRef<DBaseObject>& backsnapSeismic, const HuxSurfacePostProcessOptions& options,
                  const Progress& progress);
};

} // namespace Kalvor
