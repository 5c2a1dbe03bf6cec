#pragma once
// The host's registry of the prop collections shown in the 3D view. Showing a
// collection adds its props to a renderer; removing it takes them out again.
// Every change (a collection added, removed, shown, hidden or moved) sends
// ModifiedEvent; an added collection also sends CollectionAddedEvent with the
// collection as call data.
// The last collection that a host command showed is kept for the caller that
// sent the command.

#include "KvPropCollection.h"

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkProp;
class vtkRenderer;

namespace Kalvor {

class KvActorHandling : public vtkObject {
public:
  static KvActorHandling* New();
  vtkTypeMacro(KvActorHandling, vtkObject)

  enum { CollectionAddedEvent = vtkCommand::UserEvent + 1601 };

  // Adds the collection's props to the renderer and keeps the collection.
  void AddPropCollection(KvPropCollection* collection, vtkRenderer* renderer);
  // Takes the collection's props out of its renderer; unknown collections are ignored.
  void RemovePropCollection(KvPropCollection* collection);
  void RemoveAllPropCollections();

  KvPropCollection* GetLastPropCollection() const { return m_last; }
  void SetLastPropCollection(KvPropCollection* collection) { m_last = collection; }

  // The shown collection holding the prop, or null.
  KvPropCollection* FindPropCollection(vtkProp* prop) const;
  const std::vector<vtkSmartPointer<KvPropCollection>>& PropCollections() const { return m_collections; }

protected:
  KvActorHandling();
  ~KvActorHandling() override;

private:
  KvActorHandling(const KvActorHandling&) = delete;
  void operator=(const KvActorHandling&) = delete;

  std::vector<vtkSmartPointer<KvPropCollection>> m_collections;
  vtkSmartPointer<KvPropCollection> m_last;
};

// Tells the host's active actor handling that a shown collection changed.
void notifyDisplayChanged();

// The collection of a picked prop in the host's active actor handling; with
// shownOnly, hidden collections are not found.
vtkObject* find_actor_collection(vtkProp* prop, bool shownOnly);

} // namespace Kalvor
