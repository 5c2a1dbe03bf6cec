#pragma once
// The grid of a regular seismic volume: line ranges, time axis, amplitude
// range and the grid-to-world transform, with the conversions between them.

#include <QJsonObject>

namespace Kalvor {

struct SeismicVolumeData;

class SeismicCubeGeometry {
public:
  int inlineRange[3] = {0, 0, 1};
  int crosslineRange[3] = {0, 0, 1};
  double timesliceRange[3] = {0.0, 0.0, 4.0};
  float amplitudeRange[2] = {0.0f, 0.0f};
  // world x = transX[0]*inline + transX[1]*crossline + transX[2]; y likewise.
  double transX[3] = {1.0, 0.0, 0.0};
  double transY[3] = {0.0, 1.0, 0.0};

  static SeismicCubeGeometry fromVolume(const SeismicVolumeData& volume);

  int nInlines() const;
  int nCrosslines() const;
  int nSamples() const;
  bool hasInline(int inlineNo) const;
  bool hasCrossline(int crosslineNo) const;
  int inlineIndex(int inlineNo) const { return (inlineNo - inlineRange[0]) / inlineRange[2]; }
  int crosslineIndex(int crosslineNo) const { return (crosslineNo - crosslineRange[0]) / crosslineRange[2]; }
  // Time of sample index.
  double sampleTime(int index) const { return timesliceRange[0] + index * timesliceRange[2]; }

  // World position of a (possibly fractional) inline and crossline.
  double worldX(double il, double xl) const { return transX[0] * il + transX[1] * xl + transX[2]; }
  double worldY(double il, double xl) const { return transY[0] * il + transY[1] * xl + transY[2]; }
  // Line numbers of a world point; with snap the result is the nearest line of the grid.
  int inL(double x, double y, bool snap) const;
  int crL(double x, double y, bool snap) const;
  // True when increasing crosslines run clockwise of increasing inlines in the
  // world, so map grids drawn with crosslines upward must be flipped.
  bool mustFlipY() const;
  // Direction of increasing inlines in the world, degrees counter-clockwise from +x.
  double angle() const;

  QJsonObject toJson() const;
  void fromJson(const QJsonObject& json);

private:
  void lineOf(double x, double y, double& il, double& xl) const;
};

} // namespace Kalvor
