#pragma once
// What a volume attribute is created with.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"

#include <QString>

namespace Kalvor {

struct SeismicVolumeAttributeArgs {
  DBaseRef<DBaseSeismicBrickCube> cube; // null when only probed
  QString inlineTracklines;
  QString crosslineTracklines;
};

} // namespace Kalvor
