#pragma once
// Finding a point, given by inline, crossline and time, among the horizons of
// one tracking kind (0 inline, 1 crossline, 2 inline diagonal, 3 crossline
// diagonal), and comparing horizons with surfaces position by position.
//
// A horizon list holds the horizons of one kind sorted by their line key
// (inline, crossline, and for the diagonals the difference and the sum of the
// inline and crossline indexes on the grid, HuxLineGrid.h); the points of
// a horizon run along its line (crossline ascending for kind 0, inline
// ascending for the others). Two times match when they differ by strictly
// less than 1e-6. Nothing here copies points or changes a list.

#include "HuxHorizon.h"
#include "HuxLineGrid.h"

#include <QList>

#include <functional>

namespace Kalvor {

class HuxSurface;

// Index of a horizon in [lo, hi] whose first point has the key, or -1.
int searchHorizonsByInline(const QList<HuxHorizon>& horizons, int key, int lo, int hi);
int searchHorizonsByCrossline(const QList<HuxHorizon>& horizons, int key, int lo, int hi);
int searchHorizonsByLineDifference(const QList<HuxHorizon>& horizons, int key, int lo, int hi,
                                   const HuxLineGrid& grid = HuxLineGrid());
int searchHorizonsByLineSum(const QList<HuxHorizon>& horizons, int key, int lo, int hi,
                            const HuxLineGrid& grid = HuxLineGrid());
// The line key of a point for a horizon of the kind.
int horizonLineKey(int kind, int iline, int crossline, const HuxLineGrid& grid);

// Index of the matching point within its horizon, or -1. On success
// *horizon receives the horizon's index; on failure it is left as it was.
int findPointInInlineHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                              int* horizon);
int findPointInCrosslineHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                 int* horizon);
int findPointInInlineDiagonalHorizons(int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                      int* horizon, const HuxLineGrid& grid = HuxLineGrid());
int findPointInCrosslineDiagonalHorizons(int iline, int crossline, double time,
                                         const QList<HuxHorizon>& horizons, int* horizon,
                                         const HuxLineGrid& grid = HuxLineGrid());
// The lookup of the given kind (0 to 3); -1 for any other kind.
int findPointInHorizons(int kind, int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                        int* horizon, const HuxLineGrid& grid);

// findPointInHorizons on the list of the count horizons at(0), at(1), ...
// of horizons (ascending indices); *horizon receives the position in that list.
int findPointInSelectedHorizons(int kind, int iline, int crossline, double time, const QList<HuxHorizon>& horizons,
                                int count, const std::function<int(int)>& at, int* horizon, const HuxLineGrid& grid);

// 0 no shared position, 1 shared positions agree in time, 2 a shared
// position has another time.
int compareHorizonWithSurface(const HuxHorizon& horizon, const HuxSurface& surface);
int compareSurfaces(const HuxSurface& first, const HuxSurface& second);

constexpr double HorizonTimeTolerance = 1e-6;

// Whether b lies strictly within a +- HorizonTimeTolerance.
bool sameHorizonTime(double a, double b);

} // namespace Kalvor
