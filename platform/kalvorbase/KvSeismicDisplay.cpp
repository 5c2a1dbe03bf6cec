#include "KvSeismicDisplay.h"

#include "DBaseSeismicLine.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "KvSeismicSection.h"
#include "StaticWrapper.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

#include <cmath>

namespace Kalvor {

namespace {

bool registerDisplay(KvPropCollection* collection)
{
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (!renderer || !handling)
    return false;
  handling->AddPropCollection(collection, renderer);
  return true;
}

// A strip through the traces' positions from the first to the last time, its
// texture coordinates putting each texel's centre on its trace and sample.
vtkSmartPointer<vtkPolyData> lineStrip(const DBaseSeismicLine& line)
{
  const unsigned traces = line.traceCount();
  const int samples = line.sampleCount();
  const double step = samples > 1 ? (line.zMax() - line.zMin()) / (samples - 1) : 1.0;
  const double top = line.zMin() - 0.5 * step, bottom = line.zMax() + 0.5 * step;
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto tcoords = vtkSmartPointer<vtkFloatArray>::New();
  tcoords->SetNumberOfComponents(2);
  tcoords->SetName("tcoords");
  auto strip = vtkSmartPointer<vtkCellArray>::New();
  strip->InsertNextCell(static_cast<int>(2 * traces));
  for (unsigned t = 1; t <= traces; ++t) {
    const float s = static_cast<float>((t - 0.5) / traces);
    // Texture dimension 0 runs along the samples, dimension 1 along the traces.
    strip->InsertCellPoint(points->InsertNextPoint(line.x(t), line.y(t), top));
    tcoords->InsertNextTuple2(0.0, s);
    strip->InsertCellPoint(points->InsertNextPoint(line.x(t), line.y(t), bottom));
    tcoords->InsertNextTuple2(1.0, s);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetStrips(strip);
  poly->GetPointData()->SetTCoords(tcoords);
  return poly;
}

} // namespace

KvSeismicSection* KvSeismicDisplay::showSection(const DBaseRef<DBaseObject>& cube, int sliceType, int number)
{
  vtkSmartPointer<KvSeismicSection> section = vtkSmartPointer<KvSeismicSection>::New();
  if (!section->setCube(cube) || !section->showSlice(sliceType, number) || !registerDisplay(section))
    return nullptr;
  return section;
}

KvPropCollection* KvSeismicDisplay::showLine(const DBaseRef<DBaseObject>& line)
{
  if (!line.is_a(DBaseSeismicLine::staticTypeName()))
    return nullptr;
  const DBaseSeismicLine& seismicLine = *DBaseRef<DBaseSeismicLine>(line).get();
  vtkSmartPointer<vtkImageData> image = seismicLine.section();
  if (!image || seismicLine.traceCount() < 2 || seismicLine.sampleCount() < 1)
    return nullptr;
  const double clip = amplitudeClip(image->GetPointData()->GetScalars(), KvSeismicSection::ClipPercentile);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  vtkLookupTable* active = getActiveSeismicLookupTable();
  table->SetNumberOfTableValues(active->GetNumberOfTableValues());
  for (vtkIdType i = 0; i < active->GetNumberOfTableValues(); ++i)
    table->SetTableValue(i, active->GetTableValue(i));
  table->SetRange(-(clip > 0.0 ? clip : 1.0), clip > 0.0 ? clip : 1.0);
  auto texture = vtkSmartPointer<vtkTexture>::New();
  texture->SetInputData(image);
  texture->SetLookupTable(table);
  texture->SetColorModeToMapScalars();
  texture->InterpolateOff();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(lineStrip(seismicLine));
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->SetTexture(texture);
  actor->GetProperty()->LightingOff();

  auto collection = vtkSmartPointer<KvPropCollection>::New();
  collection->addProp(actor);
  collection->setDataSet(image);
  collection->setRef(line);
  collection->setObjectName(line.name());
  if (!registerDisplay(collection))
    return nullptr;
  return collection;
}

} // namespace Kalvor
