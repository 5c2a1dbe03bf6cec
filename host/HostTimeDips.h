#pragma once
// The host's time dips of a bricked cube: the inline and crossline dips of
// its reflectors in ms per trace, from the gradient structure tensor of the
// amplitudes smoothed over a small box, written block by block as two
// bricked-cube children "InlTimeDip" and "CrlTimeDip".

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"

#include <utility>

namespace Kalvor {

// Throws std::runtime_error when the cube cannot be read or already has
// time dips. Returns the inline and the crossline dip cube.
std::pair<DBaseRef<DBaseSeismicBrickCube>, DBaseRef<DBaseSeismicBrickCube>>
writeTimeDips(const DBaseRef<DBaseSeismicBrickCube>& cube, int radius = 2);

// The project tree's "Make time dips" entry on bricked cubes.
void installTimeDipsInProjectTree();

} // namespace Kalvor
