#pragma once
// The context menu of a project tree: each provider adds its entries for the
// object under the cursor (or the project row, with a null object).

#include "DBaseRef.h"

#include <QString>

#include <functional>

class QMenu;
class QPoint;
class QTreeView;

namespace Kalvor {

class ProjectTreeMenu {
public:
  using Provider = std::function<void(QMenu* menu, const QString& project, const DBaseRef<DBaseObject>& object)>;

  // Shows the menu on right clicks in the tree (whose model is a ProjectTreeModel).
  static void install(QTreeView* tree);
  static void addProvider(Provider provider);
  // The menu for the row at pos, filled by the providers; null without entries.
  static QMenu* menuAt(QTreeView* tree, const QPoint& pos);
};

} // namespace Kalvor
