#pragma once
// The geometry and border matching with which the surfaces of single bricks
// of a bricked cube are joined into surfaces across bricks.
//
// Brick positions are (time, crossline, inline); core is the brick size less
// both borders, in samples and lines.

#include "HuxBrickBorder.h"

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "Streamer3DGridBase.h"
#include "vec.h"

#include <QList>

#include <vector>

namespace Kalvor {

// The brick columns (inline brick, crossline brick) in a square spiral out
// from the centre column (a / 2, c / 2), for counts (a inline bricks, c
// crossline bricks).
void spiralBrickOrder(const vec<unsigned int, 2>& counts, std::vector<vec<unsigned int, 2>>& out);

// Appends the ids of the bricks sharing a face or an edge with the brick at
// the position (no corners): up to 8 in its layer and 5 in each layer next to it.
void brickNeighbours(const Streamer3DGridBase& grid, const vec<unsigned int, 3>& position, std::vector<int>& ids);
// The same on the cube's brick reader; nothing when it cannot be opened.
void brickNeighbours(DBaseRef<DBaseSeismicBrickCube> cube, const vec<unsigned int, 3>& position,
                     std::vector<int>& ids);

// The brick's own inlines, crosslines and times from its first own line (or
// sample) to the first own one of the next brick, not clamped to the cube.
// Ranges are first, last, step (time: start, end, step).
void brickBounds(const vec<unsigned int, 3>& position, int core, const int inlineRange[3],
                 const int crosslineRange[3], const double timeRange[3], int inlineOut[2], int crosslineOut[2],
                 double timeOut[2]);

// Adds to the counters the positions both borders hold at times less than
// 0.1 apart (matches) and from 0.1 to less than 10 apart (misses); shared,
// when given, gains every position both hold.
void countBorderMatches(const HuxBrickBorder& a, const HuxBrickBorder& b, unsigned int& matches,
                        unsigned int& misses, unsigned int* shared = nullptr);
// Puts a border in inline, crossline order, in which countBorderMatches
// compares two borders in one walk instead of point by point.
void sortBorder(HuxBrickBorder& border);

// Removes the points on the inline or on the crossline.
void removeBoundaryPoints(HuxPointList& points, int iline, int crossline);

} // namespace Kalvor
