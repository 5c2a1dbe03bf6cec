/*
 * Keeps the list of shown collections and moves their props in and out of a renderer. Adding runs
 * through removal first, so a collection is listed once, and removal relies on the renderer stored
 * on the collection to know where its props sit. The free functions at the end reach the active
 * instance through StaticWrapper and do nothing, or find nothing, when there is none.
 */
#include "KvActorHandling.h"

#include "KvPropCollection.h"
#include "StaticWrapper.h"

#include <vtkObjectFactory.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace Kalvor {

vtkStandardNewMacro(KvActorHandling);

KvActorHandling::KvActorHandling() = default;
KvActorHandling::~KvActorHandling() = default;

namespace {

void forEachProp(KvPropCollection* collection, void (*step)(vtkRenderer*, vtkProp*), vtkRenderer* renderer)
{
  vtkPropCollection* props = collection->props();
  props->InitTraversal();
  while (vtkProp* prop = props->GetNextProp())
    step(renderer, prop);
}

void addProp(vtkRenderer* renderer, vtkProp* prop) { renderer->AddViewProp(prop); }
void removeProp(vtkRenderer* renderer, vtkProp* prop) { renderer->RemoveViewProp(prop); }

} // namespace

void KvActorHandling::AddPropCollection(KvPropCollection* collection, vtkRenderer* renderer)
{
  if (!collection)
    return;
  RemovePropCollection(collection);
  if (renderer)
    forEachProp(collection, &addProp, renderer);
  collection->setRenderer(renderer);
  m_collections.emplace_back(collection);
  // Sent once the collection is listed and has its renderer, so observers can use both;
  // ModifiedEvent follows.
  InvokeEvent(CollectionAddedEvent, collection);
  Modified();
}

void KvActorHandling::RemovePropCollection(KvPropCollection* collection)
{
  auto found = std::find(m_collections.begin(), m_collections.end(), collection);
  if (found == m_collections.end())
    return;
  // Read before setRenderer(nullptr) below, which forgets where the props are.
  if (vtkRenderer* renderer = collection->renderer())
    forEachProp(collection, &removeProp, renderer);
  collection->setRenderer(nullptr);
  // This may drop the registry's reference, so afterwards the pointer is only compared, not
  // followed.
  m_collections.erase(found);
  if (m_last == collection)
    m_last = nullptr;
  Modified();
}

void KvActorHandling::RemoveAllPropCollections()
{
  // Each call erases the entry it is given, which ends the loop, and sends its own ModifiedEvent.
  while (!m_collections.empty())
    RemovePropCollection(m_collections.back());
}

KvPropCollection* KvActorHandling::FindPropCollection(vtkProp* prop) const
{
  for (const auto& collection : m_collections)
    if (collection->containsProp(prop))
      return collection;
  return nullptr;
}

void notifyDisplayChanged()
{
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject)
    handling->Modified();
}

vtkObject* find_actor_collection(vtkProp* prop, bool shownOnly)
{
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (!handling || !prop)
    return nullptr;
  KvPropCollection* collection = handling->FindPropCollection(prop);
  if (collection && shownOnly && !collection->isVisible())
    return nullptr;
  return collection;
}

} // namespace Kalvor
