// The menu entries of surface post-processing and surface import, from the
// module loaded by the host: each shows its dialog, a child of the main window.
#include "ModuleMenu.h"

namespace {

TEST(SurfaceMenu, PostProcessingAndImportEntriesShowTheirDialogs)
{
  const ModuleMenu menu("test_surface_menu");
  ASSERT_TRUE(menu.hux);
  const struct {
    const char* text;
    const char* dialogClass;
  } entries[] = {{"Surface post processing", "Kalvor::HuxDataGenSurfacePostProcessDlg"},
                 {"Based on Interpretation", "Kalvor::HuxSurfaceImportDlg"},
                 {"Seismic Attributes", "Kalvor::HuxDataGenSeismicAttributesDlg"}};
  for (const auto& e : entries) {
    QWidget* shown = menu.show(e.text, e.dialogClass);
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    shown->hide();
  }
  // Built in the menu's order: after post-processing, before the 3D surface wizards.
  QStringList built;
  for (QWidget* child : menu.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    built << QString::fromLatin1(child->metaObject()->className());
  const int attributes = built.indexOf("Kalvor::HuxDataGenSeismicAttributesDlg");
  EXPECT_GT(attributes, built.indexOf("Kalvor::HuxDataGenSurfacePostProcessDlg"));
  EXPECT_LT(attributes, built.indexOf("Kalvor::HuxDataGenSurface3DDiaDlg"));
}

} // namespace
