/*
 * Keeps displays in a bounded list and takes them out of the host's 3D view as they leave it. The
 * host's handling and renderer are fetched through StaticWrapper on each use, so when none is
 * active the list still changes and only the view step is skipped. A pop removes the collection
 * from the view, redraws, and drops the entry last.
 */
#include "KvDisplayQueue.h"

#include "KvActorHandling.h"
#include "StaticWrapper.h"

#include <algorithm>

namespace Kalvor {

namespace {

void render()
{
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
}

} // namespace

KvDisplayQueue::KvDisplayQueue(int maxLength) : m_maxLength(std::max(1, maxLength)) {}

KvDisplayQueue::~KvDisplayQueue() = default;

void KvDisplayQueue::removeFromView(KvPropCollection* collection)
{
  if (KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject)
    handling->RemovePropCollection(collection);
}

void KvDisplayQueue::dropFirstOf(KvPropCollection* collection)
{
  for (int i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].GetPointer() == collection) {
      m_entries.removeAt(i);
      return;
    }
}

void KvDisplayQueue::push(vtkSmartPointer<KvPropCollection> collection)
{
  if (m_entries.size() == m_maxLength)
    popFront();
  m_entries.append(collection);
}

void KvDisplayQueue::popFront()
{
  if (m_entries.isEmpty())
    return;
  vtkSmartPointer<KvPropCollection> oldest = m_entries.first();
  removeFromView(oldest);
  render();
  dropFirstOf(oldest);
}

void KvDisplayQueue::popBack()
{
  if (m_entries.isEmpty())
    return;
  vtkSmartPointer<KvPropCollection> newest = m_entries.last();
  removeFromView(newest);
  render();
  dropFirstOf(newest);
}

void KvDisplayQueue::clear()
{
  if (m_entries.isEmpty())
    return;
  for (const auto& entry : m_entries)
    removeFromView(entry);
  render();
  m_entries.clear();
}

void KvDisplayQueue::setMaxLength(int n)
{
  n = std::max(1, n);
  // Trimming comes before the new bound is stored, so the size never exceeds the bound and push
  // can test for equality alone. With 5 queued and n at 3, the two oldest go.
  while (m_entries.size() > n)
    popFront();
  m_maxLength = n;
}

} // namespace Kalvor
