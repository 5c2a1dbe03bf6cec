/*
 * Turns a seismic cube or a 2D line into a prop collection and hands it to the active actor
 * handling and renderer. showSection() leaves the drawing to a KvSeismicSection, while showLine()
 * builds a textured strip along the line's traces itself. Both register as their last step, so a
 * display that fails earlier returns null and adds nothing to the view.
 */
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

// The line's traces from the first time to the last.
vtkSmartPointer<vtkPolyData> lineStrip(const DBaseSeismicLine& line)
{
  auto tops = vtkSmartPointer<vtkPoints>::New();
  auto bottoms = vtkSmartPointer<vtkPoints>::New();
  // Traces are numbered from 1, so the last one is included. Each adds a top and a bottom point at
  // the same map position, which keeps the two lists paired by index.
  for (unsigned t = 1; t <= line.traceCount(); ++t) {
    tops->InsertNextPoint(line.x(t), line.y(t), line.zMin());
    bottoms->InsertNextPoint(line.x(t), line.y(t), line.zMax());
  }
  return sectionStrip(tops, bottoms, line.sampleCount());
}

} // namespace

KvSeismicDisplay::KvSeismicDisplay() = default;
KvSeismicDisplay::~KvSeismicDisplay() = default;

KvSeismicSection* KvSeismicDisplay::showSection(const DBaseRef<DBaseObject>& cube, int sliceType, int number)
{
  vtkSmartPointer<KvSeismicSection> section = vtkSmartPointer<KvSeismicSection>::New();
  // The order matters: showSlice() reads from the cube that setCube() stored, and only a section
  // with a slice is registered.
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
  // A strip has no width with fewer than two traces.
  if (!image || seismicLine.traceCount() < 2 || seismicLine.sampleCount() < 1)
    return nullptr;
  // The clip comes from this line's own amplitudes, so two lines may be coloured over different
  // spans.
  const double clip = amplitudeClip(image->GetPointData()->GetScalars(), KvSeismicSection::ClipPercentile);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  setSeismicColours(image->GetPointData()->GetScalars(), clip, table);
  vtkSmartPointer<vtkActor> actor = texturedActor(lineStrip(seismicLine), image, table);

  auto collection = vtkSmartPointer<KvPropCollection>::New();
  collection->addProp(actor);
  collection->setDataSet(image);
  collection->setRef(line);
  collection->setObjectName(line.name());
  collection->setLegend(table, line.name());
  if (!registerDisplay(collection))
    return nullptr;
  return collection;
}

} // namespace Kalvor
