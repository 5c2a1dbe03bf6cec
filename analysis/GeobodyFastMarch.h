#pragma once
// The geobody growth: the earliest arrival time, for every voxel of a
// sub-volume of a bricked cube, of a front that starts at time 0 in the seed
// voxels and spreads to the 26 neighbours of each voxel it reaches, slowed
// by the cube's values (large value = slow).
//
// Times are whole thousandths of the output unit: a neighbour at distance w
// (in the cube's interval steps) of a voxel of time t and value s is reached
// at t + w * cost, cost = (int)(s * 1000 / maximumAmplitude); values below
// the threshold cost nothing. Voxels are accepted in the order of time, ties
// by voxel index, and written as time / 1000 when accepted. Undefined values
// and the infinite time are barriers: such a voxel is written, not expanded.
// A stop voxel is written and not expanded; once every stop voxel has been
// reached the march ends. Voxels never reached are not written.

#include "GeobodyGeometry.h"
#include "GeobodyVoxel.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kalvor {

class RandomBrickReader;
class RandomBrickWriter;

// Told the number of voxels accepted so far every 1000 voxels (0 included);
// returns false to cancel.
using GeobodyProgress = std::function<bool(std::int64_t accepted)>;

// True when the march ended by itself, false when cancelled. Throws
// std::runtime_error "FMM: overflow" when a time leaves the 32-bit range and
// std::invalid_argument when the maximum amplitude is not above 0, a
// dimension is not positive or a seed or stop voxel lies outside.
// largestTime gets the largest candidate time computed, accepted or not.
bool geobodyFastMarch(RandomBrickReader& reader, float maximumAmplitude, const GeobodyGeometry& geometry,
                      const std::vector<GeobodyVoxel>& seeds, const std::vector<GeobodyVoxel>& stops,
                      const int dimensions[3], const double steps[3], RandomBrickWriter& writer,
                      float& largestTime, float thresholdValue, const GeobodyProgress& progress = {});

} // namespace Kalvor
