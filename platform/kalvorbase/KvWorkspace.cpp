#include "KvWorkspace.h"

#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "StaticWrapper.h"

#include <vtkDataSet.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace Kalvor {

KvWorkspace& KvWorkspace::instance()
{
  static KvWorkspace workspace;
  return workspace;
}

void KvWorkspace::store(const QString& name, vtkDataSet* data)
{
  Object& object = m_objects[name];
  object.data = data;
}

vtkDataSet* KvWorkspace::data(const QString& name) const
{
  auto found = m_objects.find(name);
  return found == m_objects.end() ? nullptr : found->data.GetPointer();
}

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

void KvWorkspace::removeDisplay(vtkSmartPointer<KvPropCollection>& display)
{
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject; handling && display)
    handling->RemovePropCollection(display);
  display = nullptr;
}

vtkSmartPointer<KvPropCollection> KvWorkspace::showData(vtkDataSet* data, const QString& name)
{
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  vtkSmartPointer<vtkPolyData> poly = polyDataForDisplay(data);
  if (!renderer || !handling || !poly)
    return nullptr;
  KvVtkDisplay display;
  display.setCollectActors(true);
  display.display(poly, renderer, true);
  vtkSmartPointer<KvPropCollection> collection = display.getKvPropCollection();
  collection->setDataSet(data);
  collection->setObjectName(name);
  handling->SetLastPropCollection(collection);
  if (vtkRenderWindow* window = renderer->GetRenderWindow())
    window->Render();
  return collection;
}

KvPropCollection* KvWorkspace::show(const QString& name)
{
  auto found = m_objects.find(name);
  if (found == m_objects.end())
    return nullptr;
  // A handed-over data set shown under its new name is not shown twice.
  if (m_treated && m_treated == found->data)
    removeDisplay(m_treatedDisplay);
  removeDisplay(found->display);
  found->display = showData(found->data, name);
  return found->display;
}

void KvWorkspace::treat(vtkDataSet* data, const QString& text)
{
  removeDisplay(m_treatedDisplay);
  m_treated = data;
  m_treatedText = text;
  if (data)
    m_treatedDisplay = showData(data, QString());
}

bool KvWorkspace::showProjectObject(const QString& name) const
{
  return m_projectShow && m_projectShow(name);
}

vtkSmartPointer<vtkDataSet> KvWorkspace::loadProjectObject(const QString& name) const
{
  return m_projectLoad ? m_projectLoad(name) : nullptr;
}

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
