/*
 * Turns the events of one family into VTK points, walking the traces in order and each trace's
 * events by position. Each event adds one point, one vertex cell, one scalar and one trace number
 * in the same pass, so entry i of every array belongs to point i.
 */
#include "HuxSeisLookup.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

namespace Kalvor {

vtkSmartPointer<vtkPolyData> HuxSeisLookup::familyAsVtkData(Family family, vtkPolyData* outline, double timeStep,
                                                            double startTime) const
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto verts = vtkSmartPointer<vtkCellArray>::New();
  auto amplitude = vtkSmartPointer<vtkFloatArray>::New();
  amplitude->SetName("amplitude");
  auto traceNo = vtkSmartPointer<vtkIntArray>::New();
  traceNo->SetName("TraceNo");
  // Without an outline the count is 0, and a trace beyond the outline's points keeps x = y = 0;
  // its events are still output, at the origin of the map.
  const vtkIdType outlinePoints = outline ? outline->GetNumberOfPoints() : 0;
  for (int trace = 0; trace < m_traces; ++trace) {
    double x = 0.0, y = 0.0;
    if (trace < outlinePoints) {
      const double* p = outline->GetPoint(trace);
      x = p[0];
      y = p[1];
    }
    for (const TimeAmplitude* e = begin(family, trace); e != end(family, trace); ++e) {
      const vtkIdType id = points->InsertNextPoint(x, y, startTime + e->first * timeStep);
      verts->InsertNextCell(1, &id);
      amplitude->InsertNextValue(e->second);
      traceNo->InsertNextValue(trace);
    }
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetVerts(verts);
  poly->GetPointData()->SetScalars(amplitude);
  poly->GetPointData()->AddArray(traceNo);
  return poly;
}

} // namespace Kalvor
