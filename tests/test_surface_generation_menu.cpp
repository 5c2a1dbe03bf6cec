// The surface generation entries of the module's menu show their wizards,
// one object each, made once with the main window as parent.

#include "HostInterp.h"
#include "MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// Looks only at the direct actions of the menu, not at deeper levels, and needs the exact text. An
// action with that title but no menu attached is passed over.
QMenu* submenu(const QWidget* menu, const QString& title)
{
  for (QAction* action : menu->actions())
    if (action->menu() && action->text() == title)
      return action->menu();
  return nullptr;
}

QAction* entry(const QMenu* menu, const QString& text)
{
  for (QAction* action : menu->actions())
    if (action->text() == text)
      return action;
  return nullptr;
}

// Searches all descendants of the window and matches by class name through Qt's meta-object, so
// the test needs no header of the wizard. The name must include the namespace, and a subclass
// matches as well.
QWidget* visibleWizard(const MainWindow& window, const char* className)
{
  for (QWidget* w : window.findChildren<QWidget*>())
    if (w->isVisible() && w->inherits(className))
      return w;
  return nullptr;
}

} // namespace

TEST(SurfaceMenu, BasedOn3DTrackingEntriesShowTheirWizards)
{
  MainWindow window;
  // Declared after the window, so it is destroyed before it.
  HostInterp interp("test_surface_menu");
  QString error;
  ASSERT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
      << error.toStdString();
  QMenu* hux = submenu(window.menuBar(), QStringLiteral("HUX"));
  ASSERT_TRUE(hux);
  QMenu* surfaces = submenu(submenu(hux, QStringLiteral("HUX Data Generation")), QStringLiteral("Surfaces"));
  ASSERT_TRUE(surfaces);
  const struct {
    const char* text;
    const char* wizard;
  } rows[] = {{"Based on 3D Tracking", "Kalvor::HuxDataGenSurface3DDiaDlg"},
              {"Based on 3D Tracking (grow)", "Kalvor::HuxDataGenSurface3DDiaDlgGrow"}};
  for (const auto& row : rows) {
    QAction* action = entry(surfaces, QString::fromLatin1(row.text));
    ASSERT_TRUE(action) << row.text;
    EXPECT_TRUE(action->isEnabled()) << row.text;
    action->trigger();
    QWidget* shown = visibleWizard(window, row.wizard);
    ASSERT_TRUE(shown) << row.wizard;
    EXPECT_EQ(shown->parentWidget(), &window);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("HUX Surface Generation"));
    // Hidden first, so that the second trigger has to show the wizard again. Comparing the
    // pointers then tells a reused wizard from a newly made one.
    shown->hide();
    action->trigger();
    EXPECT_EQ(visibleWizard(window, row.wizard), shown); // the same wizard again
    // Leaves no wizard visible for the next row, whose search could otherwise find this one.
    shown->hide();
  }
}
