#include "KvSeismicDisplay.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "StaticWrapper.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>

namespace Kalvor {

namespace {

struct SectionGeometry {
  int range[3] = {0, 0, 1}; // the lines crossed by the section
  double time[3] = {0.0, 0.0, 1.0};
  double tx[3] = {0.0, 0.0, 0.0};
  double ty[3] = {0.0, 0.0, 0.0};
  vtkSmartPointer<vtkImageData> image;
  bool tracesAlongFirst = false; // crossline sections hold their traces along dimension 0
};

template <class Cube>
bool readSection(Cube* cube, int sliceType, int number, SectionGeometry& g)
{
  if (!cube)
    return false;
  cube->timesliceRange(g.time);
  cube->transX(g.tx);
  cube->transY(g.ty);
  if (sliceType == KvPropCollection::InlineSlice) {
    cube->crosslineRange(g.range);
    g.image = cube->iline(number);
  } else if (sliceType == KvPropCollection::CrosslineSlice) {
    cube->inlineRange(g.range);
    g.image = cube->crossline(number);
    g.tracesAlongFirst = true;
  }
  return g.image != nullptr;
}

vtkSmartPointer<vtkPolyData> sectionSurface(const SectionGeometry& g, int sliceType, int number)
{
  int dims[3];
  g.image->GetDimensions(dims);
  const int samples = g.tracesAlongFirst ? dims[1] : dims[0];
  const int traces = g.tracesAlongFirst ? dims[0] : dims[1];
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  vtkDataArray* scalars = g.image->GetPointData()->GetScalars();
  for (int t = 0; t < traces; ++t) {
    const int line = g.range[0] + t * g.range[2];
    const int il = sliceType == KvPropCollection::InlineSlice ? number : line;
    const int xl = sliceType == KvPropCollection::InlineSlice ? line : number;
    const double x = g.tx[0] * il + g.tx[1] * xl + g.tx[2];
    const double y = g.ty[0] * il + g.ty[1] * xl + g.ty[2];
    for (int s = 0; s < samples; ++s) {
      points->InsertNextPoint(x, y, g.time[0] + s * g.time[2]);
      const vtkIdType id = g.tracesAlongFirst ? vtkIdType(s) * dims[0] + t : vtkIdType(t) * dims[0] + s;
      values->InsertNextValue(static_cast<float>(scalars ? scalars->GetTuple1(id) : 0.0));
    }
  }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int t = 0; t + 1 < traces; ++t)
    for (int s = 0; s + 1 < samples; ++s) {
      const vtkIdType a = vtkIdType(t) * samples + s;
      const vtkIdType quad[4] = {a, a + 1, a + samples + 1, a + samples};
      cells->InsertNextCell(4, quad);
    }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetPolys(cells);
  poly->GetPointData()->SetScalars(values);
  return poly;
}

} // namespace

KvPropCollection* KvSeismicDisplay::showSection(const DBaseRef<DBaseObject>& cube, int sliceType, int number)
{
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  SectionGeometry g;
  const bool read = cube.is_a(DBaseSeismicCube::staticTypeName())
                        ? readSection(DBaseRef<DBaseSeismicCube>(cube).get(), sliceType, number, g)
                        : cube.is_a(DBaseSeismicBrickCube::staticTypeName()) &&
                              readSection(DBaseRef<DBaseSeismicBrickCube>(cube).get(), sliceType, number, g);
  if (!read || !renderer)
    return nullptr;
  vtkSmartPointer<vtkPolyData> surface = sectionSurface(g, sliceType, number);
  double range[2];
  surface->GetPointData()->GetScalars()->GetRange(range);
  auto grey = vtkSmartPointer<vtkLookupTable>::New();
  grey->SetSaturationRange(0.0, 0.0);
  grey->SetValueRange(0.0, 1.0);
  grey->SetRange(range);
  grey->Build();

  KvVtkDisplay display;
  display.setCollectActors(true);
  display.setScalarsToColors(grey);
  display.setMapRange(range[0], range[1]);
  display.display(surface, renderer, true);
  KvPropCollection* collection = display.getKvPropCollection();
  if (!collection)
    return nullptr;
  collection->setRef(cube);
  collection->setObjectName(cube.name());
  collection->setSlice(sliceType, number);
  return collection;
}

} // namespace Kalvor
