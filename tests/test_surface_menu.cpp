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
                 {"Based on Interpretation", "Kalvor::HuxSurfaceImportDlg"}};
  for (const auto& e : entries) {
    QWidget* shown = menu.show(e.text, e.dialogClass);
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    shown->hide();
  }
}

} // namespace
