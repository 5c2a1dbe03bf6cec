#pragma once
// Finds a menu entry by its text, in the menu or any of its submenus.

#include <QAction>
#include <QMenu>
#include <QString>

inline QAction* menuEntry(const QMenu* menu, const QString& text)
{
  for (QAction* action : menu->actions()) {
    if (action->text() == text)
      return action;
    if (action->menu())
      if (QAction* found = menuEntry(action->menu(), text))
        return found;
  }
  return nullptr;
}
