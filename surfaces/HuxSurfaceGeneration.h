#pragma once
// Surfaces from the horizons tracked on the four kinds of slices of one cube.
//
// A cycle starts from the largest inline horizon left and, kind after kind,
// follows the neighbouring horizon that most well-connected points lead to; a
// point gains connections from horizons of other kinds that pass through it
// at the same time. The cycle keeps the largest of its four per-kind
// surfaces, merges the others into it (or outputs them apart when they share
// no position), and removes every horizon it used. Cycles repeat until no
// inline horizon is left or maxSurfs surfaces were made that are larger than
// the delete-small count (those the drivers keep); a maximum of 0 or less
// makes none. Surfaces of nine points or fewer are dropped.
//
// The horizon lists must be sorted as the lookups require (HuxHorizonLookup.h)
// and their horizons must have points. The caller's lists are changed: their
// points' connection counts rise and used horizons are removed.

#include "HuxHorizon.h"
#include "HuxHorizonIndex.h"
#include "HuxLineGrid.h"
#include "HuxSurface.h"
#include "HuxSurfGenCriteria.h"

#include <QList>
#include <QMap>
#include <QPair>

#include <set>
#include <vector>

namespace Kalvor {

using HuxHorizonsByKind = QMap<int, QList<HuxHorizon>>;

// Ranges are first, last, step in line numbers. The counter numbers the
// surfaces ("surface%1") and runs on over calls. Points are found through
// an index by trace position and seeds taken from one size order kept over
// the cycles; indexed false scans the lists and sorts the inline horizons
// again every cycle instead, which gives the same surfaces, slower (a
// reference for the index).
void generateSurfacesFromHorizons(HuxHorizonsByKind& horizons, const HuxSurfGenCriteria& criteria,
                                  const int inlineRange[3], const int crosslineRange[3], int stride, int snapMode,
                                  std::vector<HuxSurface>& output, unsigned int& counter, bool indexed = true);

// From point p of horizon h of kind from, to the horizon of kind to one
// signed stride further on: h and p become that horizon and its point, or p
// becomes -1 (h unchanged when the step leaves the horizon, 0 otherwise).
// The grid keys the diagonal lookups (HuxLineGrid.h); index, when given,
// is that of kind to's list, and h is then a number in the whole list
// (HuxHorizonIndex.h).
void stepToNeighbourHorizon(HuxHorizonsByKind& horizons, int from, int to, int stride, int& horizon, int& point,
                            const HuxLineGrid& grid = HuxLineGrid(), const HuxHorizonIndex* index = nullptr);

// Points of t join r where r has no point and t's time lies strictly within
// deltaT of the mean time of r's neighbours one line step away (positions
// without neighbours never join). Positions on the ranges' lattice are taken
// inline by inline, crossline by crossline, as a scan over the whole cube
// would take them, so earlier joins count as neighbours of later ones; the
// cost is that of t alone.
void mergeConflictingSurface(const HuxSurface& t, HuxSurface& r, const int inlineRange[3],
                             const int crosslineRange[3], double deltaT);

// (index, point count) pairs by descending count, equal counts by ascending
// index. Removing horizons keeps the others' order, so among horizons of
// equal size the one first in the caller's original list seeds a cycle.
void sortHorizonsBySize(const QList<HuxHorizon>& horizons, QList<QPair<int, int>>& order);

// Removes the horizons at the indices; indices outside the list are ignored.
void removeHorizonsByIndex(const std::set<int>& indices, QList<HuxHorizon>& horizons);

} // namespace Kalvor
