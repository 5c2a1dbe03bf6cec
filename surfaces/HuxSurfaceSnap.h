#pragma once
// Moves the points of a surface, in time, onto the nearest extremum of the
// kind its snap mode names, read from the inline sections of a seismic cube
// or bricked cube, accepting a move only within a time tolerance.

#include "DBaseObject.h"
#include "DBaseRef.h"

namespace Kalvor {

class HuxSurface;

// Points keep their positions; only times and amplitudes change. One section
// and one lookup per inline, over that inline's crossline span and its time
// span widened by 20 samples each side. Snap modes other than 1, 2, 4 and 5
// change nothing. Throws DBaseException for an object that is no cube and
// DBaseNullRefException for a vanished one, before any point changes.
// t moved onto the sample grid start + k * dt; a remainder of exactly half a
// step rounds down.
double snapTimeToSampleGrid(double t, double start, double dt);

void snapSurfaceToExtrema(HuxSurface& surface, DBaseRef<DBaseObject> cube, int tolerance);

} // namespace Kalvor
