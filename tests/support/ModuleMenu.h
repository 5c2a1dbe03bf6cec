#pragma once
// The module loaded by the host into a main window of its own, and its
// entries triggered from the "HUX" menu.

#include "HostInterp.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <gtest/gtest.h>

struct ModuleMenu {
  Kalvor::MainWindow window;
  Kalvor::HostInterp interp;
  QMenu* hux = nullptr;

  explicit ModuleMenu(const char* argv0) : interp(argv0)
  {
    QString error;
    EXPECT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
        << error.toStdString();
    hux = huxMenu(window.menuBar());
  }

  // Triggers the enabled entry and returns the main window's dialog of that
  // class, null when the entry or the dialog is missing or disabled.
  QWidget* show(const char* entry, const char* dialogClass) const
  {
    QAction* action = hux ? menuEntry(hux, QString::fromLatin1(entry)) : nullptr;
    if (!action || !action->isEnabled())
      return nullptr;
    action->trigger();
    return childOfClass(&window, dialogClass);
  }
};
