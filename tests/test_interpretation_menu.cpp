// The menu entry "Surface Interpretation" of the module loaded by the host
// shows the session selector, built after the tracking scan and trackline filter.
#include "HostInterp.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

TEST(InterpretationMenu, SurfaceInterpretationShowsTheSessionSelector)
{
  // The window is declared before the host and therefore outlives it: locals are destroyed in
  // reverse order. The search below goes through this window's menu bar, so it must exist when the
  // module adds its menu.
  Kalvor::MainWindow window;
  Kalvor::HostInterp interp("test_interpretation_menu");
  QString error;
  ASSERT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error)) << error.toStdString();
  QMenu* hux = nullptr;
  // The pointer stays null when no menu carries the title, and the assertion then stops the test
  // before the entry is looked up in it.
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == QLatin1String("HUX"))
      hux = action->menu();
  ASSERT_TRUE(hux);
  QAction* entry = menuEntry(hux, QStringLiteral("Surface Interpretation"));
  ASSERT_TRUE(entry);
  ASSERT_TRUE(entry->isEnabled());
  entry->trigger();
  QStringList built;
  QWidget* selector = nullptr;
  // Qt lists direct children in the order they were added, so a position in this list stands for
  // the building order compared at the end.
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    built << QString::fromLatin1(child->metaObject()->className());
    if (built.last() == QLatin1String("Kalvor::HuxIntSessionSelector"))
      selector = child;
  }
  ASSERT_TRUE(selector);
  EXPECT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("HUX Interpretation Session"));
  EXPECT_GT(built.indexOf("Kalvor::HuxIntSessionSelector"), built.indexOf("Kalvor::HuxTrackingMovieDlg"));
  EXPECT_GT(built.indexOf("Kalvor::HuxIntSessionSelector"), built.indexOf("Kalvor::HuxFilterTracklines"));
}

} // namespace
