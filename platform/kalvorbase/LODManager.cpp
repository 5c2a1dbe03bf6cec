#include "LODManager.h"

#include "ColorTable.h"
#include "KvSeismicDisplay.h"

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkDataSetMapper.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkStructuredGrid.h>

namespace Kalvor {

void LODSeismic::setColorTable(const ColorTable& table)
{
  auto* mapper = m_actor ? m_actor->GetMapper() : nullptr;
  if (!mapper || !table.getVtkTable())
    return;
  double low = m_dataRange[0], high = m_dataRange[1];
  if (table.rangeStyle() == ColorTable::AbsoluteRangeStyle)
    table.absoluteRange(low, high);
  auto copy = vtkSmartPointer<vtkLookupTable>::New();
  copy->DeepCopy(table.getVtkTable());
  copy->SetRange(low, high);
  mapper->SetLookupTable(copy);
  mapper->SetScalarRange(low, high);
  mapper->Modified();
}

std::shared_ptr<LODSeismic> LODManager::displaySeismic(KvSeismicDisplay* display, vtkImageData* image,
                                                       vtkPolyData* outline, vtkRenderer* renderer)
{
  if (!image || !outline || !image->GetPointData()->GetScalars())
    return nullptr;
  int dims[3];
  image->GetDimensions(dims);
  const int ny = dims[0], nx = dims[1];
  if (ny < 1 || nx < 1 || outline->GetNumberOfPoints() != 2 * vtkIdType(nx))
    return nullptr;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetNumberOfPoints(vtkIdType(nx) * ny);
  for (int c = 0; c < nx; ++c) {
    double top[3], bottom[3];
    outline->GetPoint(c, top);
    outline->GetPoint(nx + c, bottom);
    for (int r = 0; r < ny; ++r) {
      const double f = ny > 1 ? double(r) / (ny - 1) : 0.0;
      points->SetPoint(vtkIdType(c) * ny + r, top[0] + f * (bottom[0] - top[0]), top[1] + f * (bottom[1] - top[1]),
                       top[2] + f * (bottom[2] - top[2]));
    }
  }
  auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
  grid->SetDimensions(ny, nx, 1);
  grid->SetPoints(points);
  grid->GetPointData()->SetScalars(image->GetPointData()->GetScalars());
  auto mapper = vtkSmartPointer<vtkDataSetMapper>::New();
  mapper->SetInputData(grid);
  auto result = std::make_shared<LODSeismic>();
  image->GetPointData()->GetScalars()->GetRange(result->m_dataRange);
  if (display && display->lookupTable())
    mapper->SetLookupTable(display->lookupTable());
  mapper->SetScalarRange(result->m_dataRange);
  result->m_actor = vtkSmartPointer<vtkActor>::New();
  result->m_actor->SetMapper(mapper);
  if (renderer)
    renderer->AddActor(result->m_actor);
  return result;
}

} // namespace Kalvor
