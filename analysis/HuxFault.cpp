/*
 * Grows one fault through a map of horizon points and draws it as one line. start seeds the point
 * list, track extends it and writes the fault's name on the map entries it takes, and
 * createDisplayData fits x and y over time on a sorted copy. The name marks ownership in the map,
 * so it must be set before start and differ from other faults' names.
 */
#include "HuxFault.h"

#include "CurveFitting.h"
#include "DBaseSeismicLine.h"
#include "HuxNumericHelpers.h"
#include "kvVtkDataPainter.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

void fitCurve(const std::vector<double>& z, std::vector<double>& values)
{
  // The time axis scaled towards the size of the coordinate.
  const int s = HuxFault::curveScale(values[0], z[0]);
  CurveFitting fit;
  fit.pointCount = int(z.size());
  fit.degree = 3;
  fit.weight = 1;
  fit.epsilon = 0.00001;
  for (std::size_t i = 0; i < z.size(); ++i)
    fit.samples.emplace_back(s * z[i], values[i]);
  fit.fit();
  for (std::size_t i = 0; i < z.size(); ++i) {
    // The coefficients run from the constant term upwards, and the powers must use the same s * z
    // as the samples.
    double v = 0.0, power = 1.0;
    for (double c : fit.coefficients) {
      v += c * power;
      power *= s * z[i];
    }
    values[i] = v;
  }
}

} // namespace

int HuxFault::curveScale(double coordinate0, double z0)
{
  if (coordinate0 > z0)
    return int(coordinate0 / z0);
  if (coordinate0 < z0)
    return int(z0 / coordinate0);
  return 1;
}

HuxFault::HuxFault(const HuxFault& other)
    : HuxDataSet(other.kind()), maxVerticalSpan(other.maxVerticalSpan), maxHorizontalSpan(other.maxHorizontalSpan),
      fitting(other.fitting), fittingMethod(other.fittingMethod), m_points(other.m_points)
{
  setDataPainter(other.dataPainter());
}

HuxFault& HuxFault::operator=(const HuxFault& other)
{
  if (this != &other) {
    setName(std::string());
    setDataPainter(other.dataPainter());
    maxVerticalSpan = other.maxVerticalSpan;
    maxHorizontalSpan = other.maxHorizontalSpan;
    fitting = other.fitting;
    fittingMethod = other.fittingMethod;
    m_points = other.m_points;
    m_start = HuxPoint();
  }
  return *this;
}

void HuxFault::start(HuxPoint& point)
{
  // The copy enters the list unnamed, since a name there means a point taken from another fault;
  // only the map entry gets the mark.
  HuxPoint copy = point;
  copy.setName(QString());
  point.setName(QString::fromStdString(name()));
  m_start = copy;
  m_points.append(copy);
}

void HuxFault::track(HuxTraceMap& map)
{
  if (m_points.isEmpty())
    return;
  if (maxHorizontalSpan < 0.0 || maxVerticalSpan < 0.0)
    throw std::invalid_argument("Fault spans must not be negative");
  const QString own = QString::fromStdString(name());
  const int window = int(2 * maxHorizontalSpan + 1);
  const QList<int> traces = map.keys();
  const int n = traces.size();
  // The list grows inside this loop, so the fault spreads until no new point is in reach. Points
  // are read by index because an append may move them.
  for (int index = 0; index < m_points.size(); ++index) {
    if (index > 0 && !m_points[index].name().isEmpty())
      continue; // taken from another fault: kept, not scanned
    const double t = m_points[index].time();
    const int k = traces.indexOf(m_points[index].crossline());
    for (int i = 0; i < window; ++i) {
      // A span of 3 gives 7 positions, k - 3 to k + 3, counted in traces present in the map, not
      // in trace numbers. At an edge the clamp repeats the edge trace, where points already taken
      // are skipped by name.
      int g = int(k + i - maxHorizontalSpan);
      g = std::clamp(g, 0, n - 1);
      QMap<double, HuxPoint>& trace = map[traces[g]];
      for (auto it = trace.begin(); it != trace.end(); ++it) {
        const double d = std::fabs(it.key() - t);
        if (!(d > 0.0 && d < maxVerticalSpan) || it.value().name() == own)
          continue;
        // Copied before the map entry is renamed, so the copy still shows the former owner, which
        // the skip above depends on.
        m_points.append(it.value());
        it.value().setName(own);
      }
    }
    m_points[index].setName(own);
  }
}

void HuxFault::createDisplayData(const DBaseRef<DBaseObject>& line)
{
  if (!line.is_a(DBaseSeismicLine::staticTypeName()))
    return;
  QList<HuxPoint> sorted = m_points;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> x, y, z;
  worldCoordinates(line, sorted, x, y, z);
  const int n = int(sorted.size());
  // A fit needs times that differ; a single time keeps the points as they are.
  const bool spread = n > 1 && std::any_of(z.begin(), z.end(), [&](double v) { return v != z[0]; });
  if (fitting && spread) {
    if (fittingMethod == Linear) {
      double a = 0, b = 0, c = 0, d = 0;
      fitLine(n, z.data(), x.data(), &a, &b);
      fitLine(n, z.data(), y.data(), &c, &d);
      for (int i = 0; i < n; ++i) {
        x[i] = a * z[i] + b;
        y[i] = c * z[i] + d;
      }
    } else if (fittingMethod == Curve) {
      fitCurve(z, x);
      fitCurve(z, y);
    }
  }
  // A painter set beforehand is drawn into, so faults that share one add their cells to the same
  // data.
  if (!dataPainter())
    setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(0)));
  kvVtkDataPainter& painter = *dataPainter();
  for (int i = 0; i < n; ++i)
    painter.appendPoint(x[i], y[i], z[i], 3);
  painter.endCell(-1);
}

} // namespace Kalvor
