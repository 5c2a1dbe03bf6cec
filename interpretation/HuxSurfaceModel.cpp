/*
 * Presents the shared surface pool as a one-column tree for Qt views. Each index carries the raw
 * pointer of its element, from which the other methods get back to the element and its group. The
 * pointer does not keep the element alive, so an index must not be used after its element has
 * gone. Insertions and removals made here are bracketed by the begin and end calls that keep views
 * in step.
 */
#include "HuxSurfaceModel.h"

#include "HuxSurfaceElementPixmap.h"

#include <stdexcept>
#include <vector>

namespace Kalvor {

HuxSurfaceModel::HuxSurfaceModel(QObject* parent) : QAbstractItemModel(parent) {}

HuxSurfaceModel::~HuxSurfaceModel() = default;

// The cast is unchecked, so only indexes made by this model may be passed.
HuxSurfaceElement* HuxSurfaceModel::elementOf(const QModelIndex& index)
{
  return index.isValid() ? static_cast<HuxSurfaceElement*>(index.internalPointer()) : nullptr;
}

QModelIndex HuxSurfaceModel::index(int row, int column, const QModelIndex& parent) const
{
  if (!m_pool || row < 0)
    return QModelIndex();
  if (parent.isValid()) {
    HuxSurfaceElementGroup* group = elementOf(parent)->asGroup();
    if (!group || row >= group->number_of_components())
      return QModelIndex();
    return createIndex(row, column, group->child(row).get());
  }
  if (row >= m_pool->size())
    return QModelIndex();
  return createIndex(row, column, m_pool->at(row).get());
}

// Qt wants the row of the group within its own parent, so the group is searched for among its
// siblings: the grandparent's children, or the pool's top level if there is none. For an entry in
// a group that stands third at the top level, the result is row 2, column 0.
QModelIndex HuxSurfaceModel::parent(const QModelIndex& index) const
{
  if (!index.isValid() || !m_pool)
    return QModelIndex();
  HuxSurfaceElementGroup* group = elementOf(index)->group();
  if (!group)
    return QModelIndex();
  std::vector<boost::shared_ptr<HuxSurfaceElement>> siblings;
  if (HuxSurfaceElementGroup* grand = group->group())
    grand->appendChildrenTo(siblings);
  else
    for (int i = 0; i < m_pool->size(); ++i)
      siblings.push_back(m_pool->at(i));
  for (std::size_t r = 0; r < siblings.size(); ++r)
    if (siblings[r].get() == group)
      return createIndex(int(r), 0, group);
  return QModelIndex();
}

int HuxSurfaceModel::rowCount(const QModelIndex& parent) const
{
  if (!m_pool)
    return 0;
  if (!parent.isValid())
    return m_pool->size();
  // Plain entries report 0 and so end the tree.
  return elementOf(parent)->number_of_components();
}

int HuxSurfaceModel::columnCount(const QModelIndex&) const
{
  return m_pool ? 1 : 0;
}

QVariant HuxSurfaceModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.column() != 0)
    return QVariant();
  const HuxSurfaceElement* element = elementOf(index);
  switch (role) {
  case Qt::DisplayRole:
    return element->name();
  case Qt::DecorationRole:
    return elementPixmap(*element);
  case Qt::CheckStateRole:
    return element->isVisible() ? int(Qt::Checked) : int(Qt::Unchecked);
  default:
    return QVariant();
  }
}

// Only Qt::Checked shows the element; any other value, a partial check included, hides it.
bool HuxSurfaceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  if (!index.isValid())
    return false;
  // The base class refuses the other roles, so a name cannot be edited through the model.
  if (role != Qt::CheckStateRole)
    return QAbstractItemModel::setData(index, value, role);
  // Groups pass it on to every child, recursively.
  elementOf(index)->setVisible(value.toInt() == Qt::Checked);
  emit dataChanged(index, index, {});
  return true;
}

QVariant HuxSurfaceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return QStringLiteral("Name");
  return QVariant();
}

Qt::ItemFlags HuxSurfaceModel::flags(const QModelIndex& index) const
{
  if (index.isValid())
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable |
           Qt::ItemIsEnabled;
  // An invalid index stands for the top level, which thus accepts drops as well.
  return QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
}

void HuxSurfaceModel::setPool(boost::shared_ptr<HuxSurfacePool> pool)
{
  // Views must give up their indexes here, since those point to elements of the old pool. A null
  // pool leaves a model without rows or columns.
  beginResetModel();
  m_pool = std::move(pool);
  endResetModel();
}

void HuxSurfaceModel::addElement(const QModelIndex& parent, boost::shared_ptr<HuxSurfaceElement> element)
{
  // Row -1 appends.
  insertElement(parent, -1, std::move(element));
}

void HuxSurfaceModel::insertElement(const QModelIndex& parent, int row, boost::shared_ptr<HuxSurfaceElement> element)
{
  if (!m_pool)
    throw std::logic_error("Attempt to add a element to non-existing surface pool.");
  if (parent.isValid()) {
    HuxSurfaceElementGroup* group = elementOf(parent)->asGroup();
    if (!group)
      throw std::logic_error("Failed to add a element to non-group item.");
    const int n = group->number_of_components();
    // Views must be told the row the element really gets, so it is settled before beginInsertRows.
    // With three children, -1 and 7 both become 3. The group's own clamping would put -1 first
    // instead of last.
    const int r = row < 0 || row > n ? n : row;
    beginInsertRows(parent, r, r);
    group->insertChild(r, std::move(element));
    endInsertRows();
    return;
  }
  const int n = m_pool->size();
  const int r = row < 0 || row > n ? n : row;
  beginInsertRows(QModelIndex(), r, r);
  m_pool->insert(r, std::move(element));
  endInsertRows();
}

void HuxSurfaceModel::removeElement(const QModelIndex& parent, boost::shared_ptr<HuxSurfaceElement> element)
{
  if (!m_pool)
    throw std::logic_error("Attempt to remove element to non-existing workflow");
  if (parent.isValid()) {
    HuxSurfaceElementGroup* group = elementOf(parent)->asGroup();
    if (!group)
      throw std::logic_error("Failed to find child in group");
    // Throws if the element is not in the group, so it has to come before beginRemoveRows;
    // otherwise a removal would be left open in the views.
    const int r = group->indexOf(element);
    beginRemoveRows(parent, r, r);
    group->removeChild(element);
    // A removal through the model is a change of the pool, wherever it was.
    m_pool->setModified(true);
  } else {
    const int r = m_pool->indexOf(element);
    beginRemoveRows(QModelIndex(), r, r);
    m_pool->remove(element);
  }
  endRemoveRows();
}

// Searches the list the element belongs to, its group's or the pool's top level, and gives an
// invalid index if it is not found there.
QModelIndex HuxSurfaceModel::indexOf(const HuxSurfaceElement* element) const
{
  if (!m_pool || !element)
    return QModelIndex();
  const HuxSurfaceElementGroup* group = element->group();
  int row = -1;
  if (group) {
    const auto& children = group->children();
    for (int i = 0; i < children.size() && row < 0; ++i)
      if (children[i].get() == element)
        row = i;
  } else {
    for (int i = 0; i < m_pool->size() && row < 0; ++i)
      if (m_pool->at(i).get() == element)
        row = i;
  }
  // Row, column and pointer match what index() yields for the same place, so the two compare
  // equal.
  return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<HuxSurfaceElement*>(element));
}

QModelIndex HuxSurfaceModel::indexOfName(const QString& name) const
{
  if (!m_pool)
    return QModelIndex();
  auto found = m_pool->findByName(name);
  return found ? indexOf(found.get()) : QModelIndex();
}

bool HuxSurfaceModel::removeElementNamed(const QString& name)
{
  const QModelIndex at = indexOfName(name);
  if (!at.isValid())
    return false;
  // The index holds only a raw pointer; the pool's find supplies the shared one that removeElement
  // takes.
  removeElement(at.parent(), m_pool->find(elementOf(at)));
  return true;
}

bool HuxSurfaceModel::removeElementOf(const QObject* item)
{
  // Held here, the entry outlives its removal from the list.
  const boost::shared_ptr<HuxSurfaceElement> entry = m_pool ? m_pool->findByItem(item) : nullptr;
  if (!entry)
    return false;
  removeElement(indexOf(entry.get()).parent(), entry);
  return true;
}

void HuxSurfaceModel::setModified(bool on)
{
  if (m_pool)
    m_pool->setModified(on);
  // Setting the flag makes views lay themselves out again; clearing it is silent.
  if (on)
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

} // namespace Kalvor
