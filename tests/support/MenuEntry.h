#pragma once
// Finds a menu entry by its text, in the menu or any of its submenus, the
// module's top menu in a menu bar, and the dialog of a class among a
// window's children.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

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

inline QMenu* huxMenu(const QMenuBar* bar)
{
  for (QAction* action : bar->actions())
    if (action->text() == QLatin1String("HUX"))
      return action->menu();
  return nullptr;
}

inline QWidget* childOfClass(const QWidget* window, const char* className)
{
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (QLatin1String(child->metaObject()->className()) == QLatin1String(className))
      return child;
  return nullptr;
}
