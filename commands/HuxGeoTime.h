#pragma once
// The GeoTime cube: a bricked cube beside an inline time-dip cube, with its
// grid, amplitude range 0..106 and interval steps 12.5, 12.5 and 4, whose
// samples hold their inline index. The GeoTime computation itself does
// nothing yet.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

#include <QString>

#include <vector>

namespace Kalvor {

// Gives cube the grid of dip with the amplitude pair and an outline child.
void initGeoTimeCube(const DBaseRef<DBaseSeismicCube>& dip, const DBaseRef<DBaseSeismicBrickCube>& cube,
                     const float amplitudes[2]);
// Placeholder of the computation: leaves data as it is.
void calculateGeoTime(std::vector<float>* data);

struct HuxGeoTimeResult {
  DBaseRef<DBaseSeismicBrickCube> cube; // null when the run ended early
  QString message;                      // why it ended early
};

// The run of the GeoTime dialog on the inline time-dip cube.
HuxGeoTimeResult makeGeoTimeCube(const DBaseRef<DBaseSeismicCube>& inlineDip);

} // namespace Kalvor
