// The geobody entries of "HUX Analysis", from the module loaded by the host:
// each shows its dialog, a child of the main window.
#include "HostInterp.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

TEST(GeobodyMenu, EntriesShowTheirDialogs)
{
  Kalvor::MainWindow window;
  Kalvor::HostInterp interp("test_geobody_menu");
  QString error;
  ASSERT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error)) << error.toStdString();
  QMenu* hux = huxMenu(window.menuBar());
  ASSERT_TRUE(hux);
  const struct {
    const char* text;
    const char* dialogClass;
    const char* title;
  } entries[] = {{"Calculate Geobody Cube", "Kalvor::GeobodyCube", "Geobody Calculation"},
                 {"Contour Geobody Cube", "Kalvor::GeobodyCubeContour", "Geobody Cube Contour"},
                 {"Smooth Geobody", "Kalvor::SmoothGeobody", "Geobody Smoothing"}};
  for (const auto& e : entries) {
    QAction* action = menuEntry(hux, QString::fromLatin1(e.text));
    ASSERT_TRUE(action) << e.text;
    ASSERT_TRUE(action->isEnabled()) << e.text;
    action->trigger();
    QWidget* shown = childOfClass(&window, e.dialogClass);
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QString::fromLatin1(e.title));
    shown->hide();
  }
}

} // namespace
