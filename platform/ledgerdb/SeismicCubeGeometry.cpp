/*
 * Describes the grid of a seismic volume and converts between world positions, line numbers and
 * sample counts. It is filled from a volume or from JSON, and the other methods compute their
 * results from the public ranges and transforms each time, so a changed field takes effect at
 * once. World points go through lineOf, which inverts the transform, and are then rounded or
 * snapped to a line.
 */
#include "SeismicCubeGeometry.h"

#include "SeismicVolumeData.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

QJsonArray toArray(const double* v, int n)
{
  QJsonArray a;
  for (int i = 0; i < n; ++i)
    a.append(v[i]);
  return a;
}

// Anything but an array of exactly n entries leaves out as it was. An entry that is not a number
// becomes 0, and an int target drops the fraction.
template <class T>
void fromArray(const QJsonValue& value, T* out, int n)
{
  const QJsonArray a = value.toArray();
  if (a.size() != n)
    return;
  for (int i = 0; i < n; ++i)
    out[i] = static_cast<T>(a[i].toDouble());
}

int snapToRange(double line, const int range[3])
{
  const int step = range[2] == 0 ? 1 : range[2];
  const long k = std::lround((line - range[0]) / step);
  // The lower bound of 0 below keeps the limits of clamp in order when the step points away from
  // the last line.
  const long last = (range[1] - range[0]) / step;
  return range[0] + static_cast<int>(std::clamp(k, 0L, std::max(0L, last))) * step;
}

} // namespace

SeismicCubeGeometry SeismicCubeGeometry::fromVolume(const SeismicVolumeData& volume)
{
  SeismicCubeGeometry g;
  std::copy(volume.inlineRange, volume.inlineRange + 3, g.inlineRange);
  std::copy(volume.crosslineRange, volume.crosslineRange + 3, g.crosslineRange);
  g.timesliceRange[0] = volume.firstSample;
  // The range ends at the last sample, not one interval after it: 1001 samples of 4 ms from 0 end
  // at 4000.
  g.timesliceRange[1] = volume.firstSample + (volume.nSamples - 1) * volume.sampleInterval;
  g.timesliceRange[2] = volume.sampleInterval;
  std::copy(volume.transX, volume.transX + 3, g.transX);
  std::copy(volume.transY, volume.transY + 3, g.transY);
  // Without samples there is no element to point to, and the default range of 0 to 0 stays. Zeros
  // in dead traces count towards the range.
  if (!volume.samples.empty()) {
    const auto mm = std::minmax_element(volume.samples.begin(), volume.samples.end());
    g.amplitudeRange[0] = *mm.first;
    g.amplitudeRange[1] = *mm.second;
  }
  return g;
}

int SeismicCubeGeometry::nInlines() const
{
  // Both ends count, so 100 to 110 by 2 has 6 lines. A step of 0 means no lines at all.
  return inlineRange[2] == 0 ? 0 : (inlineRange[1] - inlineRange[0]) / inlineRange[2] + 1;
}

int SeismicCubeGeometry::nCrosslines() const
{
  return crosslineRange[2] == 0 ? 0 : (crosslineRange[1] - crosslineRange[0]) / crosslineRange[2] + 1;
}

int SeismicCubeGeometry::nSamples() const
{
  if (timesliceRange[2] <= 0.0)
    return 0;
  // Rounded because the quotient can fall just short of a whole number: 0.3 / 0.1 is slightly
  // below 3 and would be cut to 2.
  return static_cast<int>(std::lround((timesliceRange[1] - timesliceRange[0]) / timesliceRange[2])) + 1;
}

bool SeismicCubeGeometry::hasInline(int inlineNo) const
{
  // Sorting the ends lets the test work for descending numbering as well.
  const int lo = std::min(inlineRange[0], inlineRange[1]);
  const int hi = std::max(inlineRange[0], inlineRange[1]);
  return inlineRange[2] != 0 && inlineNo >= lo && inlineNo <= hi && (inlineNo - inlineRange[0]) % inlineRange[2] == 0;
}

bool SeismicCubeGeometry::hasCrossline(int crosslineNo) const
{
  const int lo = std::min(crosslineRange[0], crosslineRange[1]);
  const int hi = std::max(crosslineRange[0], crosslineRange[1]);
  return crosslineRange[2] != 0 && crosslineNo >= lo && crosslineNo <= hi &&
         (crosslineNo - crosslineRange[0]) % crosslineRange[2] == 0;
}

// Solves the two transform equations for inline and crossline by Cramer's rule. With transX {0,
// 25, 1000} and transY {12.5, 0, 2000}, the point (1500, 2125) has dx 500, dy 125 and determinant
// -312.5, which gives inline 10 and crossline 20.
void SeismicCubeGeometry::lineOf(double x, double y, double& il, double& xl) const
{
  const double a = transX[0], b = transX[1], d = transY[0], e = transY[1];
  const double det = a * e - b * d;
  const double dx = x - transX[2], dy = y - transY[2];
  // Inlines and crosslines then run parallel or have no length, so no unique answer exists; 0
  // avoids rounding an infinite or undefined quotient later.
  if (det == 0.0) {
    il = xl = 0.0;
    return;
  }
  il = (e * dx - b * dy) / det;
  xl = (a * dy - d * dx) / det;
}

int SeismicCubeGeometry::inL(double x, double y, bool snap) const
{
  double il = 0.0, xl = 0.0;
  lineOf(x, y, il, xl);
  // Without snap the number may lie outside the range or between two of its lines.
  return snap ? snapToRange(il, inlineRange) : static_cast<int>(std::lround(il));
}

int SeismicCubeGeometry::crL(double x, double y, bool snap) const
{
  double il = 0.0, xl = 0.0;
  lineOf(x, y, il, xl);
  return snap ? snapToRange(xl, crosslineRange) : static_cast<int>(std::lround(xl));
}

// This is the determinant used by lineOf; its sign tells the handedness of the grid, and a
// degenerate grid is not flipped.
bool SeismicCubeGeometry::mustFlipY() const { return transX[0] * transY[1] - transX[1] * transY[0] < 0.0; }

double SeismicCubeGeometry::angle() const
{
  // The first coefficients of both transforms are the world step of one inline: (0, 12.5) points
  // along +y and gives 90.
  return std::atan2(transY[0], transX[0]) * 180.0 / M_PI;
}

QJsonObject SeismicCubeGeometry::toJson() const
{
  const double il[3] = {double(inlineRange[0]), double(inlineRange[1]), double(inlineRange[2])};
  const double xl[3] = {double(crosslineRange[0]), double(crosslineRange[1]), double(crosslineRange[2])};
  const double amp[2] = {amplitudeRange[0], amplitudeRange[1]};
  QJsonObject json;
  json.insert(QStringLiteral("inlineRange"), toArray(il, 3));
  json.insert(QStringLiteral("crosslineRange"), toArray(xl, 3));
  json.insert(QStringLiteral("timesliceRange"), toArray(timesliceRange, 3));
  json.insert(QStringLiteral("amplitudeRange"), toArray(amp, 2));
  json.insert(QStringLiteral("transX"), toArray(transX, 3));
  json.insert(QStringLiteral("transY"), toArray(transY, 3));
  return json;
}

// Each key is read independently, so a missing or malformed one keeps the value the object already
// had. The keys must match those written by toJson.
void SeismicCubeGeometry::fromJson(const QJsonObject& json)
{
  fromArray(json.value(QStringLiteral("inlineRange")), inlineRange, 3);
  fromArray(json.value(QStringLiteral("crosslineRange")), crosslineRange, 3);
  fromArray(json.value(QStringLiteral("timesliceRange")), timesliceRange, 3);
  fromArray(json.value(QStringLiteral("amplitudeRange")), amplitudeRange, 2);
  fromArray(json.value(QStringLiteral("transX")), transX, 3);
  fromArray(json.value(QStringLiteral("transY")), transY, 3);
}

} // namespace Kalvor
