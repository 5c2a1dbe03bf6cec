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
  QMenu* hux = nullptr;
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == QLatin1String("HUX"))
      hux = action->menu();
  ASSERT_TRUE(hux);
  const struct {
    const char* text;
    const char* dialogClass;
  } entries[] = {{"Surface post processing", "Kalvor::HuxDataGenSurfacePostProcessDlg"},
                 {"Based on Interpretation", "Kalvor::HuxSurfaceImportDlg"},
                 {"Seismic Attributes", "Kalvor::HuxDataGenSeismicAttributesDlg"}};
  for (const auto& e : entries) {
    QAction* action = menuEntry(hux, QString::fromLatin1(e.text));
    ASSERT_TRUE(action) << e.text;
    ASSERT_TRUE(action->isEnabled()) << e.text;
    action->trigger();
    QWidget* shown = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (QLatin1String(child->metaObject()->className()) == QLatin1String(e.dialogClass))
        shown = child;
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    shown->hide();
  }
  // Built in the menu's order: after post-processing, before the 3D surface wizards.
  QStringList built;
  for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    built << QString::fromLatin1(child->metaObject()->className());
  const int attributes = built.indexOf("Kalvor::HuxDataGenSeismicAttributesDlg");
  EXPECT_GT(attributes, built.indexOf("Kalvor::HuxDataGenSurfacePostProcessDlg"));
  EXPECT_LT(attributes, built.indexOf("Kalvor::HuxDataGenSurface3DDiaDlg"));
}

} // namespace
