/*
 * Copies the loaded projects into items, so later changes show only after populate runs again.
 * populate makes a row for each project and addChildren recurses through its objects. Column 0
 * carries the project name and, for objects, the id; refAt looks the object up anew from these two
 * instead of keeping references.
 */
#include "ProjectTreeModel.h"

#include "DBase.h"
#include "Projects.h"

namespace Kalvor {

namespace {

const int kProjectRole = Qt::UserRole + 1;
const int kObjectRole = Qt::UserRole + 2;

} // namespace

ProjectTreeModel::ProjectTreeModel(QObject* parent) : QStandardItemModel(parent)
{
  setHorizontalHeaderLabels({tr("Name"), tr("Kind")});
}

// Takes effect at the next populate, since selectability is fixed when the items are made.
void ProjectTreeModel::setSelectableFilter(Filter filter) { m_filter = std::move(filter); }

void ProjectTreeModel::populate()
{
  // Unlike clear(), removing the rows keeps the header labels set in the constructor.
  removeRows(0, rowCount());
  for (const QString& name : Projects::names()) {
    auto* item = new QStandardItem(name);
    item->setData(name, kProjectRole);
    item->setEditable(false);
    // With a filter set, project rows cannot be selected; the filter is asked about objects only.
    item->setSelectable(!m_filter);
    auto* kind = new QStandardItem(tr("Project"));
    kind->setEditable(false);
    kind->setSelectable(false);
    appendRow({item, kind});
    addChildren(item, name, Projects::project(name).project().root());
  }
}

void ProjectTreeModel::addChildren(QStandardItem* parent, const QString& project, const DBaseRefIFace& object)
{
  object.for_each_child([&](DBaseRef<DBaseObject> child) {
    auto* item = new QStandardItem(child.name());
    item->setData(project, kProjectRole);
    item->setData(child->id(), kObjectRole);
    item->setEditable(false);
    item->setSelectable(!m_filter || m_filter(child));
    auto* kind = new QStandardItem(format_dbase_typename(child.type_name()));
    kind->setEditable(false);
    kind->setSelectable(item->isSelectable());
    parent->appendRow({item, kind});
    addChildren(item, project, child);
    return true;
  });
}

QString ProjectTreeModel::projectAt(const QModelIndex& index) const
{
  return index.sibling(index.row(), 0).data(kProjectRole).toString();
}

DBaseRef<DBaseObject> ProjectTreeModel::refAt(const QModelIndex& index) const
{
  // Going through column 0 makes an index in the kind column work as well. Project rows carry no
  // id and give a null reference.
  const QVariant id = index.sibling(index.row(), 0).data(kObjectRole);
  if (!id.isValid())
    return DBaseRef<DBaseObject>();
  return Projects::project(projectAt(index)).project().refById(id.toLongLong());
}

QModelIndex ProjectTreeModel::indexOf(const QString& project, const QStringList& path) const
{
  QStandardItem* at = nullptr;
  for (int r = 0; r < rowCount() && !at; ++r)
    if (item(r)->data(kProjectRole).toString() == project)
      at = item(r);
  for (int i = 0; i < path.size() && at; ++i) {
    // A leading "/" stands for the project row: {"/", "A", "B"} descends to A, then B, while {"/"}
    // or an empty path gives the project itself. Of siblings with equal names, the first is taken.
    if (i == 0 && path[i] == QLatin1String("/"))
      continue;
    QStandardItem* next = nullptr;
    for (int r = 0; r < at->rowCount() && !next; ++r)
      if (at->child(r)->text() == path[i])
        next = at->child(r);
    at = next;
  }
  return at ? at->index() : QModelIndex();
}

} // namespace Kalvor
