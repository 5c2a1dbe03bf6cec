#pragma once
// One brick of a bricked cube as marchingCubes reads it: its samples with
// their layout and where they sit in the survey. Local index l along an axis
// is the brick's sample l; the overlap's first samples repeat the previous
// brick, so the origin (inline, crossline, time) belongs to local index
// `overlap`. World x and y follow the cube's affine map
// x = transX[0]*inline + transX[1]*crossline + transX[2] (y likewise).

#include <cstddef>

namespace Kalvor {

struct RotatedCube {
  int originInline = 0;
  int originCrossline = 0;
  int inlineStep = 1;
  int crosslineStep = 1;
  double originTime = 0.0;
  double timeStep = 1.0;
  const float* samples = nullptr;
  // Sizes along inline, crossline and time, and the strides of one step along each.
  int dims[3] = {0, 0, 0};
  int overlap = 0;
  std::size_t strides[3] = {0, 0, 1};
  double transX[3] = {1.0, 0.0, 0.0};
  double transY[3] = {0.0, 1.0, 0.0};
  // The cube's first inline, crossline and time, and the grid index of the
  // brick's local index 0 along inline, crossline and time: with them every
  // brick computes a shared border point identically, so the points merge.
  int firstInline = 0;
  int firstCrossline = 0;
  double firstTime = 0.0;
  long long firstIndex[3] = {0, 0, 0};
  // Samples of the brick that lie inside the grid, counted from local 0
  // (the last brick along an axis may reach past the grid's end).
  int validPoints[3] = {0, 0, 0};
};

} // namespace Kalvor
