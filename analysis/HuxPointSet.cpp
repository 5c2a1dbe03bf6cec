/*
 * Gathers points from slices, indexes them by trace and time, and places them in world coordinates
 * for the painter. On a 2D line the crossline number is the index of an outline point, which
 * supplies x and y; on a cube, inline and crossline go through a linear transform. The display
 * step relies on that conversion and draws nothing when it reports an unsupported object.
 */
#include "HuxPointSet.h"

#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "HuxSlice.h"
#include "LocalOrigo.h"
#include "kvVtkDataPainter.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <stdexcept>

namespace Kalvor {

HuxPointSet::HuxPointSet(const HuxSlice* slice) : HuxDataSet(Kind)
{
  addSlice(slice);
}

void HuxPointSet::addSlice(const HuxSlice* slice)
{
  if (!slice)
    return;
  for (const HuxHorizon& horizon : slice->horizons())
    for (const HuxPoint& point : horizon.points())
      m_points.append(point);
}

// The map is not cleared first, so several point sets can be merged into one map, the last one
// winning on equal keys.
void HuxPointSet::groupByTraceAndTime(HuxTraceMap& map) const
{
  for (const HuxPoint& point : m_points)
    map[point.crossline()][point.time()] = point;
}

bool worldCoordinates(const DBaseRef<DBaseObject>& seismic, const QList<HuxPoint>& points, std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& z)
{
  const long n = points.size();
  // Full size from the start, so each thread writes its own elements and no locking is needed.
  x.assign(n, 0.0);
  y.assign(n, 0.0);
  z.assign(n, 0.0);
  if (seismic.is_a(DBaseSeismicLine::staticTypeName())) {
    vtkSmartPointer<vtkDataSet> data = DBaseRef<DBaseSeismicLine>(seismic)->outline()->getVtkData();
    double origo[3] = {0.0, 0.0, 0.0};
    vtkPoints* outline = nullptr;
    if (auto* poly = vtkPolyData::SafeDownCast(data)) {
      // The outline's points are relative to this origin, so it is added back to each coordinate
      // below.
      getLocalOrigo(poly, origo);
      outline = poly->GetPoints();
    }
    const vtkIdType count = outline ? outline->GetNumberOfPoints() : 0;
    // Checked before the parallel loop because an exception must not leave an OpenMP region. With
    // 500 outline points, crosslines 0 to 499 pass. Without an outline the count is 0, so the
    // first point throws and the null pointer is never used.
    for (const HuxPoint& p : points)
      if (p.crossline() < 0 || p.crossline() >= count)
        throw std::out_of_range("A point lies outside the line's traces");
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
      double q[3];
      outline->GetPoint(points[int(i)].crossline(), q);
      x[i] = q[0] + origo[0];
      y[i] = q[1] + origo[1];
      z[i] = points[int(i)].time() + origo[2];
    }
    return true;
  }
  if (seismic.is_a(DBaseSeismicCube::staticTypeName())) {
    double tx[3], ty[3];
    DBaseRef<DBaseSeismicCube> cube(seismic);
    cube->transX(tx);
    cube->transY(ty);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i) {
      const HuxPoint& p = points[int(i)];
      // With tx = {25, 0, 1000}, inline 4 gives x = 25 * 4 + 0 + 1000 = 1100 for every crossline.
      x[i] = tx[0] * p.iline() + tx[1] * p.crossline() + tx[2];
      y[i] = ty[0] * p.iline() + ty[1] * p.crossline() + ty[2];
      z[i] = p.time();
    }
    return true;
  }
  return false;
}

void HuxPointSet::createDisplayData(const DBaseRef<DBaseObject>& seismic)
{
  if (!dataPainter())
    setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter(0)));
  std::vector<double> x, y, z;
  if (!worldCoordinates(seismic, m_points, x, y, z))
    return;
  kvVtkDataPainter& painter = *dataPainter();
  for (std::size_t i = 0; i < x.size(); ++i)
    painter.appendPoint(x[i], y[i], z[i], 1);
  painter.endCell(-1);
}

} // namespace Kalvor
