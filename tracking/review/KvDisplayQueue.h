#pragma once
// The prop collections of the latest displays of a scanning dialog, oldest
// first, at most maxLength of them: a push onto a full queue takes the oldest
// display out of the host's 3D view. The queue never shows anything itself;
// destroying it leaves the displays still queued in the view.

#include <vtkPropCollection.h>

#include "KvPropCollection.h"

#include <QList>
#include <QObject>
#include <vtkSmartPointer.h>

namespace Kalvor {

class KvDisplayQueue : public QObject {
public:
  explicit KvDisplayQueue(int maxLength);
  ~KvDisplayQueue() override;

  void push(vtkSmartPointer<KvPropCollection> collection);
  void popFront();
  void popBack();
  void clear();
  // A bound below 1 is taken as 1.
  void setMaxLength(int n);

  int maxLength() const { return m_maxLength; }
  int size() const { return m_entries.size(); }
  const QList<vtkSmartPointer<KvPropCollection>>& entries() const { return m_entries; }

private:
  void removeFromView(KvPropCollection* collection);
  void dropFirstOf(KvPropCollection* collection);

  QList<vtkSmartPointer<KvPropCollection>> m_entries;
  int m_maxLength;
};

} // namespace Kalvor
