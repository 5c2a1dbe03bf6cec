#pragma once
// The affine lattice of a seismic cube or bricked cube: line ranges, time
// range and the map from (inline, crossline) to world x and y.

namespace Kalvor {

struct HuxCubeGeometry {
  int inlineRange[3] = {0, 0, 1};    // first, last, step
  int crosslineRange[3] = {0, 0, 1}; // first, last, step
  double timeRange[3] = {0.0, 0.0, 1.0};
  // World x = transX[0] * inline + transX[1] * crossline + transX[2]; y likewise.
  double transX[3] = {1.0, 0.0, 0.0};
  double transY[3] = {0.0, 1.0, 0.0};
  double angle = 0.0; // rotation about Z in degrees
  bool mustFlipY = false;

  double worldX(double iline, double crossline) const;
  double worldY(double iline, double crossline) const;
  // Line numbers of a world point, rounded to the nearest line.
  int inL(double x, double y) const;
  int crL(double x, double y) const;
  // World length of one inline and one crossline step of the numbering.
  double inlineStepLength() const;
  double crosslineStepLength() const;
};

} // namespace Kalvor
