/*
 * Holds the props of one display with what describes it, and sets visibility and opacity on them
 * together. The data set and the legend table are shared and not copied, so a change made to them
 * elsewhere shows here too.
 */
#include "KvPropCollection.h"

#include "KvActorHandling.h"
#include <vtkActor.h>
#include <vtkProperty.h>

#include <vtkDataSet.h>
#include <vtkObjectFactory.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>

namespace Kalvor {

vtkStandardNewMacro(KvPropCollection);

KvPropCollection::KvPropCollection() : m_props(vtkSmartPointer<vtkPropCollection>::New()) {}

KvPropCollection::~KvPropCollection() = default;

void KvPropCollection::addProp(vtkProp* prop)
{
  // vtkPropCollection would list the same prop twice, hence the check.
  if (prop && !containsProp(prop))
    m_props->AddItem(prop);
}

bool KvPropCollection::containsProp(vtkProp* prop) const
{
  return prop && m_props->IsItemPresent(prop) != 0;
}

void KvPropCollection::setVisibility(int on)
{
  // A prop added later keeps its own visibility until the next call.
  m_visible = on != 0;
  m_props->InitTraversal();
  while (vtkProp* prop = m_props->GetNextProp())
    prop->SetVisibility(m_visible ? 1 : 0);
  // Sent last, when the props already have their new state.
  notifyDisplayChanged();
}

void KvPropCollection::setOpacity(double opacity)
{
  // Props that are not a vtkActor, such as volumes, are passed over.
  m_props->InitTraversal();
  while (vtkProp* prop = m_props->GetNextProp())
    if (auto* actor = vtkActor::SafeDownCast(prop))
      actor->GetProperty()->SetOpacity(opacity);
}

void KvPropCollection::setDataSet(vtkDataSet* data) { m_data = data; }

void KvPropCollection::setLegend(vtkScalarsToColors* table, const QString& title)
{
  m_legendTable = table;
  m_legendTitle = title;
}

vtkScalarsToColors* KvPropCollection::legendTable() const { return m_legendTable; }

void KvPropCollection::setSlice(int type, int number)
{
  m_sliceType = type;
  m_sliceNumber = number;
}

} // namespace Kalvor
