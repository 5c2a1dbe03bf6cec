/*
 * Builds a fresh context menu for each right click: install routes the tree's request to menuAt,
 * which finds the row and lets the shared list of providers add entries in the order they were
 * registered. A click off the rows, a model of another class or a menu left empty shows nothing.
 */
#include "ProjectTreeMenu.h"

#include "ProjectTreeModel.h"

#include <QMenu>
#include <QTreeView>

#include <vector>

namespace Kalvor {

namespace {

std::vector<ProjectTreeMenu::Provider>& providers()
{
  static std::vector<ProjectTreeMenu::Provider> instance;
  return instance;
}

} // namespace

void ProjectTreeMenu::install(QTreeView* tree)
{
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tree, &QTreeView::customContextMenuRequested, tree, [tree](const QPoint& pos) {
    QMenu* menu = menuAt(tree, pos);
    if (!menu)
      return;
    // popup returns at once, so the menu must delete itself on closing; otherwise each click would
    // leave one more child on the tree.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(tree->viewport()->mapToGlobal(pos));
  });
}

void ProjectTreeMenu::addProvider(Provider provider) { providers().push_back(std::move(provider)); }

QMenu* ProjectTreeMenu::menuAt(QTreeView* tree, const QPoint& pos)
{
  const auto* model = qobject_cast<const ProjectTreeModel*>(tree->model());
  const QModelIndex index = tree->indexAt(pos);
  if (!model || !index.isValid())
    return nullptr;
  auto* menu = new QMenu(tree);
  const QString project = model->projectAt(index);
  const DBaseRef<DBaseObject> object = model->refAt(index);
  for (const Provider& p : providers())
    p(menu, project, object);
  if (menu->isEmpty()) {
    delete menu;
    return nullptr;
  }
  return menu;
}

} // namespace Kalvor
