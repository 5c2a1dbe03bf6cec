/*
 * Holds data sets by name and turns each into a prop collection in the active view. show and treat
 * both go through showData, which makes poly data from the data set, chooses its colouring,
 * registers the collection with the active actor handling and renders; removeDisplay undoes the
 * registration. Renderer and handling are looked up in StaticWrapper at the time of each call, so
 * data can be stored before a view exists and shown later.
 */
#include "KvWorkspace.h"

#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "StaticWrapper.h"

#include "KvSeismicSection.h"

#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkActor.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace Kalvor {

KvWorkspace& KvWorkspace::instance()
{
  static KvWorkspace workspace;
  return workspace;
}

// Storing under a name already in use swaps the data and frame but leaves the display alone: the
// old picture stays in the view until show is called for that name.
void KvWorkspace::store(const QString& name, vtkDataSet* data, GridFrame frame)
{
  Object& object = m_objects[name];
  object.data = data;
  object.frame = frame;
}

// The pointer is borrowed from the map entry. A later store under the same name, or clear, drops
// the workspace's reference to it.
vtkDataSet* KvWorkspace::data(const QString& name) const
{
  auto found = m_objects.find(name);
  return found == m_objects.end() ? nullptr : found->data.GetPointer();
}

// Compares by identity, not by content. Null is never held, even if an entry was stored with null
// data.
bool KvWorkspace::holds(vtkDataSet* data) const
{
  for (const Object& object : m_objects)
    if (data && object.data == data)
      return true;
  return false;
}

KvPropCollection* KvWorkspace::collection(const QString& name) const
{
  auto found = m_objects.find(name);
  return found == m_objects.end() ? nullptr : found->display.GetPointer();
}

// Takes the owner's smart pointer by reference so that it is reset in every case, also when there
// is no active handling left to remove the collection from.
void KvWorkspace::removeDisplay(vtkSmartPointer<KvPropCollection>& display)
{
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject; handling && display)
    handling->RemovePropCollection(display);
  display = nullptr;
}

namespace {

// The map angle of the first cube whose section is shown: grids of times lie
// along its lines.
double shownCubeAngle(KvActorHandling* handling)
{
  for (const auto& collection : handling->PropCollections())
    if (auto* section = KvSeismicSection::SafeDownCast(collection))
      return section->geometry().angle();
  return 0.0;
}

// Poly data with a z range is coloured by its time: a copy whose scalars are the points' z.
vtkSmartPointer<vtkPolyData> colouredByTime(vtkPolyData* poly)
{
  double bounds[6];
  poly->GetBounds(bounds);
  // Colouring needs a spread in z. If every point lies at z = -1200, both bounds are -1200 and
  // null is returned, which tells showData to draw the data uncoloured.
  if (poly->GetNumberOfPoints() < 2 || !(bounds[5] > bounds[4]))
    return nullptr;
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->ShallowCopy(poly);
  auto time = vtkSmartPointer<vtkDoubleArray>::New();
  time->SetName("TIME");
  time->SetNumberOfValues(poly->GetNumberOfPoints());
  for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k)
    time->SetValue(k, poly->GetPoint(k)[2]);
  // The caller's data keeps its own arrays; the copy gets new point data.
  auto pointData = vtkSmartPointer<vtkPointData>::New();
  pointData->ShallowCopy(poly->GetPointData());
  copy->GetPointData()->ShallowCopy(pointData);
  copy->GetPointData()->SetScalars(time);
  return copy;
}

} // namespace

// Returns null, with nothing added to the view, when renderer, handling or data is missing or when
// no poly data can be made from the data set. The result is the caller's to keep, since
// removeDisplay needs it later.
vtkSmartPointer<KvPropCollection> KvWorkspace::showData(vtkDataSet* data, const QString& name, GridFrame frame)
{
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (!renderer || !handling || !data)
    return nullptr;
  vtkSmartPointer<vtkPolyData> poly;
  bool byScalars = true;
  if (isTimeGrid(data)) {
    vtkDataArray* active = data->GetPointData()->GetScalars();
    const QString colour = active && active->GetName() ? QString::fromUtf8(active->GetName()) : QStringLiteral("TIME");
    // The cube's angle is read now, not kept: a Cube grid shown while no section is displayed gets
    // 0 and is not turned until it is shown again. A Map grid starts from 0.
    double angle = frame == GridFrame::Cube ? shownCubeAngle(handling) : 0.0;
    // A grid that carries its rotation (a module's grid in its cube's frame) is turned by it.
    if (vtkDataArray* carried = data->GetFieldData()->GetArray("ROTATION_ANGLE_DEGREES");
        carried && carried->GetNumberOfTuples() > 0)
      angle = carried->GetComponent(0, 0);
    poly = surfaceForDisplay(vtkImageData::SafeDownCast(data), colour, angle);
  } else if (vtkSmartPointer<vtkPolyData> plain = polyDataForDisplay(data)) {
    // Points with z from -1500 to -900 get TIME scalars over that same range. Flat data keeps its
    // own scalars, but byScalars becomes false, so they are not used for colour.
    vtkSmartPointer<vtkPolyData> timed = colouredByTime(plain);
    poly = timed ? timed : plain;
    byScalars = timed != nullptr;
  }
  if (!poly)
    return nullptr;
  KvVtkDisplay display;
  display.setCollectActors(true);
  vtkSmartPointer<vtkLookupTable> table;
  double range[2];
  vtkDataArray* scalars = poly->GetPointData()->GetScalars();
  const bool coloured = byScalars && scalars && definedRange(scalars, range);
  if (coloured) {
    table = vtkSmartPointer<vtkLookupTable>::New();
    // The range below is set on a copy, because the active standard table is shared and other
    // displays would be rescaled with it.
    table->DeepCopy(getActiveStandardLookupTable());
    table->SetRange(range);
    display.setScalarsToColors(table);
    display.setMapRange(range[0], range[1]);
  }
  display.display(poly, renderer, false);
  // Read only after display, as there is no collection before it. The smart pointer keeps the
  // collection alive once the local KvVtkDisplay is gone.
  vtkSmartPointer<KvPropCollection> collection = display.getKvPropCollection();
  if (coloured) {
    collection->setLegend(table, QString::fromUtf8(scalars->GetName() ? scalars->GetName() : "TIME"));
    // Some light of its own keeps a surface's colours readable when seen at a grazing angle.
    display.actor()->GetProperty()->SetAmbient(0.4);
    display.actor()->GetProperty()->SetDiffuse(0.6);
  }
  handling->AddPropCollection(collection, renderer);
  collection->setDataSet(data);
  collection->setObjectName(name);
  handling->SetLastPropCollection(collection);
  if (vtkRenderWindow* window = renderer->GetRenderWindow())
    window->Render();
  return collection;
}

// The earlier display is removed before the new one is built, so if showData fails the object ends
// up with no display at all. The returned pointer is borrowed from the object's entry.
KvPropCollection* KvWorkspace::show(const QString& name)
{
  auto found = m_objects.find(name);
  if (found == m_objects.end())
    return nullptr;
  // A handed-over data set shown under its new name is not shown twice.
  if (m_treated && m_treated == found->data)
    removeDisplay(m_treatedDisplay);
  removeDisplay(found->display);
  found->display = showData(found->data, name, found->frame);
  return found->display;
}

// Null data just takes the previous display away and leaves nothing treated; the text is stored
// either way. Treated data has no name and is drawn in the Cube frame.
void KvWorkspace::treat(vtkDataSet* data, const QString& text)
{
  removeDisplay(m_treatedDisplay);
  m_treated = data;
  m_treatedText = text;
  if (data)
    m_treatedDisplay = showData(data, QString(), GridFrame::Cube);
}

bool KvWorkspace::showProjectObject(const QString& name) const
{
  return m_projectShow && m_projectShow(name);
}

vtkSmartPointer<vtkDataSet> KvWorkspace::loadProjectObject(const QString& name) const
{
  return m_projectLoad ? m_projectLoad(name) : nullptr;
}

// The displays go first, since the map entries hold the only pointers here by which the
// collections can be removed. The project lookups stay set.
void KvWorkspace::clear()
{
  for (Object& object : m_objects)
    removeDisplay(object.display);
  m_objects.clear();
  removeDisplay(m_treatedDisplay);
  m_treated = nullptr;
  m_treatedText.clear();
}

} // namespace Kalvor
