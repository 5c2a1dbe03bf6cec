/*
 * Keeps a list widget in step with the collections of the actor handling. A ModifiedEvent from the
 * handling leads to refresh, which rebuilds the rows; ticks and buttons go the other way, through
 * collectionAt to the collections, and then draw the view. Rows hold plain addresses, so
 * collectionAt looks them up in the handling before use. m_refreshing tells the list's own
 * rebuilding from a tick by the user.
 */
#include "KvDisplayedList.h"

#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "KvSeismicSection.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vtkCallbackCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <vector>

namespace Kalvor {

namespace {

// A section's slice text follows the name: name A with slice text B reads "A: B", and without a
// name "(unnamed): B".
QString itemText(KvPropCollection* collection)
{
  QString name = collection->objectName().isEmpty() ? QStringLiteral("(unnamed)") : collection->objectName();
  if (auto* section = KvSeismicSection::SafeDownCast(collection))
    name += QStringLiteral(": ") + section->sliceText();
  return name;
}

} // namespace

KvDisplayedList::KvDisplayedList(KvActorHandling* handling, QWidget* parent)
    : QWidget(parent),
      m_handling(handling),
      m_observer(vtkSmartPointer<vtkCallbackCommand>::New()),
      m_list(new QListWidget(this)),
      m_show(new QPushButton(tr("Show"), this)),
      m_hide(new QPushButton(tr("Hide"), this)),
      m_remove(new QPushButton(tr("Remove"), this))
{
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_show);
  buttons->addWidget(m_hide);
  buttons->addWidget(m_remove);
  layout->addLayout(buttons);
  connect(m_show, &QPushButton::clicked, this, &KvDisplayedList::showSelected);
  connect(m_hide, &QPushButton::clicked, this, &KvDisplayedList::hideSelected);
  connect(m_remove, &QPushButton::clicked, this, &KvDisplayedList::removeSelected);
  connect(m_list, &QListWidget::itemChanged, this, &KvDisplayedList::itemChanged);
  // VTK calls a plain function, so the widget travels as client data and onChanged casts it back.
  m_observer->SetCallback(&KvDisplayedList::onChanged);
  m_observer->SetClientData(this);
  if (m_handling)
    m_handling->AddObserver(vtkCommand::ModifiedEvent, m_observer);
  // No event has come yet, so displays that are already there are read in here.
  refresh();
}

KvDisplayedList::~KvDisplayedList()
{
  // The observer carries a bare pointer to this widget, so it has to go before the widget does.
  // m_handling owns a reference, which keeps the handling alive until then.
  if (m_handling)
    m_handling->RemoveObserver(m_observer);
}

void KvDisplayedList::onChanged(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<KvDisplayedList*>(clientData)->refresh();
}

KvPropCollection* KvDisplayedList::collectionAt(int row) const
{
  QListWidgetItem* item = m_list->item(row);
  if (!item || !m_handling)
    return nullptr;
  // The item holds the collection's address; it counts only while the handling still shows it.
  auto* wanted = static_cast<KvPropCollection*>(item->data(Qt::UserRole).value<void*>());
  for (const auto& collection : m_handling->PropCollections())
    if (collection == wanted)
      return collection;
  return nullptr;
}

void KvDisplayedList::refresh()
{
  if (m_refreshing)
    return;
  m_refreshing = true;
  // Clearing the list deletes its items, so the selection is carried over as collection addresses.
  std::vector<void*> selected;
  for (QListWidgetItem* item : m_list->selectedItems())
    selected.push_back(item->data(Qt::UserRole).value<void*>());
  m_list->clear();
  if (m_handling)
    for (const auto& collection : m_handling->PropCollections()) {
      // The item joins the list on construction, so setting its data and tick emits itemChanged;
      // without m_refreshing that would run back into setVisibility.
      auto* item = new QListWidgetItem(itemText(collection), m_list);
      item->setData(Qt::UserRole, QVariant::fromValue<void*>(collection.GetPointer()));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(collection->isVisible() ? Qt::Checked : Qt::Unchecked);
      item->setSelected(std::find(selected.begin(), selected.end(), collection.GetPointer()) != selected.end());
    }
  m_refreshing = false;
}

void KvDisplayedList::itemChanged(QListWidgetItem* item)
{
  if (m_refreshing)
    return;
  if (KvPropCollection* collection = collectionAt(m_list->row(item))) {
    collection->setVisibility(item->checkState() == Qt::Checked ? 1 : 0);
    render();
  }
}

void KvDisplayedList::setSelectedVisible(bool on)
{
  // Gathered first: setVisibility sends a notification, and a refresh set off by it would delete
  // the items being walked.
  std::vector<KvPropCollection*> chosen;
  for (QListWidgetItem* item : m_list->selectedItems())
    if (KvPropCollection* collection = collectionAt(m_list->row(item)))
      chosen.push_back(collection);
  for (KvPropCollection* collection : chosen)
    collection->setVisibility(on ? 1 : 0);
  render();
}

void KvDisplayedList::showSelected() { setSelectedVisible(true); }

void KvDisplayedList::hideSelected() { setSelectedVisible(false); }

void KvDisplayedList::removeSelected()
{
  // Smart pointers keep the collections alive while the handling lets go of them.
  std::vector<vtkSmartPointer<KvPropCollection>> chosen;
  for (QListWidgetItem* item : m_list->selectedItems())
    if (KvPropCollection* collection = collectionAt(m_list->row(item)))
      chosen.emplace_back(collection);
  if (chosen.empty())
    return;
  // Read before the removal, as a collection that is no longer shown has no renderer. m_handling
  // is set from here on: without it collectionAt finds nothing and chosen is empty.
  vtkRenderer* renderer = chosen.front()->renderer();
  for (const auto& collection : chosen)
    m_handling->RemovePropCollection(collection);
  if (renderer && renderer->GetRenderWindow())
    renderer->GetRenderWindow()->Render();
}

void KvDisplayedList::render()
{
  if (!m_handling)
    return;
  // The search ends at the first collection with a window, so one call draws one window at most.
  for (const auto& collection : m_handling->PropCollections())
    if (vtkRenderer* renderer = collection->renderer(); renderer && renderer->GetRenderWindow()) {
      renderer->GetRenderWindow()->Render();
      return;
    }
}

} // namespace Kalvor
