// The menu entries of surface post-processing and surface import, from the
// module loaded by the host: each shows its dialog, a child of the main window.
#include "HostInterp.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

TEST(SurfaceMenu, PostProcessingAndImportEntriesShowTheirDialogs)
{
  Kalvor::MainWindow window;
  Kalvor::HostInterp interp("test_surface_menu");
  QString error;
  ASSERT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error)) << error.toStdString();
  QMenu* hux = huxMenu(window.menuBar());
  ASSERT_TRUE(hux);
  const struct {
    const char* text;
    const char* dialogClass;
  } entries[] = {{"Surface post processing", "Kalvor::HuxDataGenSurfacePostProcessDlg"},
                 {"Based on Interpretation", "Kalvor::HuxSurfaceImportDlg"}};
  for (const auto& e : entries) {
    QAction* action = menuEntry(hux, QString::fromLatin1(e.text));
    ASSERT_TRUE(action) << e.text;
    ASSERT_TRUE(action->isEnabled()) << e.text;
    action->trigger();
    QWidget* shown = childOfClass(&window, e.dialogClass);
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    shown->hide();
  }
}

} // namespace
