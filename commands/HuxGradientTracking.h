#pragma once
// The gradient tracking's stored result: the tracking dataset
// "GradientTracking" of a cube, one slice per inline holding one empty horizon.

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

// Replaces the cube's dataset "GradientTracking". Throws std::runtime_error
// from the module database.
void writeGradientTracking(const DBaseRef<DBaseSeismicCube>& cube);

} // namespace Kalvor
