/*
 * Computes the attributes of tracklines and stores them as cell fields.
 * tracklineDensityAndDtVariance has to run first over the whole list, since it fills the density
 * grid and the dip variances; addTracklineAttributes then takes one trackline per call, reads that
 * grid at both ends and receives the variance and lap sums as arguments. The cursor keeps the
 * place in the source poly data between calls, so tracklines must come in the order in which their
 * cells were stored. lineMidpoints works on the finished result.
 */
#include "HuxTracklineAttributes.h"

#include "HuxTracklinePolyData.h"
#include "LinearRegression.h"

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

// Both ranges include their ends. A range whose end lies below its start is empty, and loops over
// it do nothing.
struct Window {
  int k0, k1, s0, s1;
};

// Width and height are reaches to each side, not full sizes: with width 11 a point on trace 50
// covers traces 39 to 61. Clipping to the line keeps the cells inside a grid built with the line's
// trace and sample counts.
Window windowOf(const HuxTracklineLine& line, const HuxPoint& p, int width, int height)
{
  const int k = p.crossline(), s = line.sampleOf(p.time());
  return {std::max(k - width, 0), std::min(k + width, line.traceCount() - 1), std::max(s - height, 0),
          std::min(s + height, line.nSamples - 1)};
}

// Time change per point step: one-sided at the two ends, half the difference of the neighbours in
// between. Times 10, 14, 20 give 4, 5, 6. Needs at least two points, because index 0 reads p[1];
// both callers skip shorter tracklines.
std::vector<float> pointDips(const HuxPointList& p)
{
  const int n = p.size();
  std::vector<float> dz(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (i == 0)
      dz[0] = float(p[1].time() - p[0].time());
    else if (i == n - 1)
      dz[std::size_t(i)] = float(p[n - 1].time() - p[n - 2].time());
    else
      dz[std::size_t(i)] = float((p[i + 1].time() - p[i - 1].time()) / 2);
  }
  return dz;
}

// Percent of a loop over count items at index i, in floating point.
int percentOf(int i, int count, double span, double base)
{
  // Item 250 of 1000 with span 10 and base 10 gives 12.5, cut to 12.
  return count > 0 ? int(double(i) / count * span + base) : int(base);
}

} // namespace

const QStringList& tracklineAttributeNames()
{
  // The position in this list ties a name to its number in the values array of
  // addTracklineAttributes, so the two have to change together.
  static const QStringList names{"1.Length",
                                 "2.MinZ",
                                 "3.MaxZ",
                                 "4.AverageAmplitude",
                                 "5.AverageAbsAmplitude",
                                 "6.VarianceAmplitude",
                                 "7.AverageDt",
                                 "8.AbsAverageDt",
                                 "9.AverageAbsDt",
                                 "A.DtVariance",
                                 "B.StartDensity",
                                 "C.EndDensity",
                                 "D.Flatness",
                                 "E.Linearity",
                                 "F.MaxAboveLineBetweenEndpoints",
                                 "G.MaxBelowLineBetweenEndpoints",
                                 "H.Onlap",
                                 "I.DownToplap"};
  return names;
}

const QStringList& tracklineAttributeDescriptions()
{
  static const QStringList texts{
      "Length of trackline [#samples]",
      "Minimum z/t value of trackline",
      "Maximum z/t value of trackline",
      "Sum of amplitude in all points divided by number of samples",
      "Sum of absolute value of amplitude in all points divided by number of samples",
      "Variance of amplitude within trackline",
      "Depth of last point - depth of first point divided by number of samples",
      "Absolute value of (depth of last point - depth of first point) divided by number of samples",
      "Sum of absolute value of change in depth between consecutive points divided by number of samples",
      "Variance of change in depth from one point to the next within trackline",
      "How many tracklines there are within a window around the start point of the trackline",
      "How many tracklines there are within a window around the end point of the trackline",
      "Number [0,1], where 1 is completely flat, based upon linear regression error",
      "Number [0,1], where 1 is completely linear, based upon linear regression error",
      "The heighest any point on the trackline is above the straight line between the start and the end point",
      "The lowest any point on the trackline is below the straight line between the start and the end point",
      "",
      ""};
  return texts;
}

std::vector<float> tracklineDensityAndDtVariance(const QList<HuxHorizon>& tracklines, int windowWidth,
                                                 int windowHeight, const HuxTracklineLine& line,
                                                 HuxTracklineGrid& density, const HuxTracklineProgress& progress)
{
  // Two passes are needed: the second compares each dip with the local mean over all tracklines,
  // which is known only when the first has finished.
  HuxTracklineGrid dipSum(density.traces, density.samples), dipCount(density.traces, density.samples);
  const int count = tracklines.size();
  for (int l = 0; l < count; ++l) {
    if (l % 100 == 0 && progress && !progress(percentOf(l, count, 10.0, 0.0)))
      return {};
    const HuxPointList& p = tracklines[l].points();
    if (p.size() < 2)
      continue;
    const std::vector<float> dz = pointDips(p);
    for (int i = 0; i < p.size(); ++i) {
      const Window w = windowOf(line, p[i], windowWidth, windowHeight);
      for (int k = w.k0; k <= w.k1; ++k)
        for (int s = w.s0; s <= w.s1; ++s) {
          density.at(k, s) += 1.0f;
          dipSum.at(k, s) += dz[std::size_t(i)];
          dipCount.at(k, s) += 1.0f;
        }
    }
  }
  // Turns the dip sums into means. Cells no window reached have a count of 0 and are left at 0
  // rather than divided.
  for (std::size_t c = 0; c < dipSum.values.size(); ++c)
    if (dipCount.values[c] > 0.0f)
      dipSum.values[c] /= dipCount.values[c];
  // Tracklines of fewer than two points keep the 0 set here, so index l stays aligned with the
  // list.
  std::vector<float> variance(std::size_t(count), 0.0f);
  for (int l = 0; l < count; ++l) {
    if (l % 100 == 0 && progress && !progress(percentOf(l, count, 10.0, 10.0)))
      return {};
    const HuxPointList& p = tracklines[l].points();
    if (p.size() < 2)
      continue;
    const std::vector<float> dz = pointDips(p);
    float sum = 0.0f;
    for (int i = 0; i < p.size(); ++i) {
      const Window w = windowOf(line, p[i], windowWidth, windowHeight);
      for (int k = w.k0; k <= w.k1; ++k)
        for (int s = w.s0; s <= w.s1; ++s) {
          const float diff = dipSum.at(k, s) - dz[std::size_t(i)];
          sum += diff * diff;
        }
    }
    variance[std::size_t(l)] = sum / float(p.size());
  }
  return variance;
}

HuxTracklineCellCursor::HuxTracklineCellCursor(vtkPolyData* source)
{
  if (!source)
    return;
  vertexEnd = source->GetNumberOfVerts();
  line = vertexEnd;
  lineEnd = vertexEnd + source->GetNumberOfLines();
}

bool addTracklineAttributes(vtkPolyData* source, HuxTracklineCellCursor& cursor, HuxTracklinePolyData& result,
                            const HuxPointList& points, HuxTracklineGrid& density, const HuxTracklineLine& line,
                            float dtVariance, double onlap, double downToplap)
{
  const int n = points.size();
  if (n == 0)
    return true;
  // One-point tracklines were stored as vertices and longer ones as polylines, so each kind has
  // its own counter. The reference makes next++ below advance the caller's cursor.
  vtkIdType& next = n == 1 ? cursor.vertex : cursor.line;
  if (!source || next >= (n == 1 ? cursor.vertexEnd : cursor.lineEnd))
    return false;
  auto ids = vtkSmartPointer<vtkIdList>::New();
  source->GetCellPoints(next++, ids);
  vtkDataArray* scalars = source->GetPointData()->GetScalars();
  // The source cell and the trackline may differ in length; the shorter one limits the copy.
  const vtkIdType copied = std::min<vtkIdType>(ids->GetNumberOfIds(), n);
  for (vtkIdType i = 0; i < copied; ++i) {
    double q[3];
    source->GetPoint(ids->GetId(i), q);
    const float scalar = scalars ? float(scalars->GetTuple1(ids->GetId(i))) : 0.0f;
    if (i == 0)
      result.startLine(q[0], q[1], q[2], scalar);
    else
      result.appendPoint(q[0], q[1], q[2], scalar);
  }
  if (copied == 0)
    result.startLine(0, 0, 0, 0); // keep one cell per trackline

  std::vector<float> z(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
  double sumA = 0.0, sumAbsA = 0.0, sumAbsDt = 0.0;
  // Starting from the float limits lets the first point replace both bounds.
  float minZ = 3.4028235e38f, maxZ = -3.4028235e38f;
  for (int i = 0; i < n; ++i) {
    z[std::size_t(i)] = float(points[i].time());
    x[std::size_t(i)] = float(points[i].crossline());
    minZ = std::min(minZ, z[std::size_t(i)]);
    maxZ = std::max(maxZ, z[std::size_t(i)]);
    sumA += points[i].amplitude();
    sumAbsA += std::abs(points[i].amplitude());
    if (i > 0)
      sumAbsDt += std::abs(points[i].time() - points[i - 1].time());
  }
  const double mean = sumA / n;
  double var = 0.0;
  // Sample variance, divided by n - 1; the guard avoids dividing by zero and leaves a single point
  // at 0.
  if (n >= 2) {
    for (const HuxPoint& p : points)
      var += (p.amplitude() - mean) * (p.amplitude() - mean);
    var /= (n - 1);
  }
  const double first = points[0].time(), last = points[n - 1].time();
  float flatness = 1.0f, linearity = 1.0f, above = 0.0f, below = 0.0f;
  if (n >= 2) {
    float a = 0.0f, b = 0.0f;
    linearRegression(x.data(), z.data(), n, a, b);
    float flatSum = 0.0f, linSum = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float zi = z[std::size_t(i)];
      flatSum += (b - zi) * (b - zi);
      linSum += (a * x[std::size_t(i)] + b - zi) * (a * x[std::size_t(i)] + b - zi);
      // The straight line between the ends is stepped by point index, not by crossline. From 100
      // to 110 over 11 points, index 5 gives 105.
      const float chord = float(i * (last - first) / (n - 1) + z[0]);
      // Time grows downwards, so a smaller time is above the chord: a point at 102 under a chord
      // value of 105 counts as 3 above. Starting both at 0 keeps them from going negative.
      above = std::max(above, chord - zi);
      below = std::max(below, zi - chord);
    }
    flatness = 1.0f / (1.0f + std::sqrt(flatSum / float(n)));
    // Maps the root mean square residual to the range 0 to 1: no residual gives 1, a residual of 3
    // gives 0.25.
    linearity = 1.0f / (1.0f + std::sqrt(linSum / float(n)));
  }
  // The clamps are needed because sampleOf does not limit its result and an end point may lie
  // outside the grid.
  const auto densityAt = [&](const HuxPoint& p) {
    return density.at(line.clampTrace(p.crossline()), line.clampSample(line.sampleOf(p.time())));
  };
  const QStringList& f = tracklineAttributeNames();
  const float values[18] = {float(n),
                            minZ,
                            maxZ,
                            float(sumA / n),
                            float(sumAbsA / n),
                            float(var),
                            float((last - first) / n),
                            float(std::abs((last - first) / n)),
                            float(sumAbsDt / n),
                            dtVariance,
                            densityAt(points[0]),
                            densityAt(points[n - 1]),
                            flatness,
                            linearity,
                            above,
                            below,
                            float(onlap),
                            float(downToplap)};
  // Writes to the cell started above. setCellField ignores names that were not registered on
  // result with addCellField beforehand.
  for (int i = 0; i < 18; ++i)
    result.setCellField(f[i], values[i]);
  return true;
}

vtkSmartPointer<vtkPolyData> lineMidpoints(vtkPolyData* result)
{
  HuxTracklinePolyData mid;
  QStringList names;
  // Names are collected in array order, so index a below means the same field in names and in the
  // cell data.
  for (int a = 0; a < result->GetCellData()->GetNumberOfArrays(); ++a) {
    names << QString::fromLatin1(result->GetCellData()->GetArrayName(a));
    mid.addPointField(names.back(), VTK_FLOAT);
  }
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType c = 0; c < result->GetNumberOfCells(); ++c) {
    result->GetCellPoints(c, ids);
    if (ids->GetNumberOfIds() < 100)
      continue;
    double q[3];
    // The middle is taken by point count, not by length: a cell of 100 points gives its point 50.
    result->GetPoint(ids->GetId(ids->GetNumberOfIds() / 2), q);
    mid.addVertex(q[0], q[1], q[2], 1.0f);
    for (int a = 0; a < names.size(); ++a)
      mid.setPointField(names[a], result->GetCellData()->GetArray(a)->GetTuple1(c));
  }
  return mid.polyData();
}

} // namespace Kalvor
