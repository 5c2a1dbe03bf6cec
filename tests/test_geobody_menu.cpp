// The geobody entries of "HUX Analysis", from the module loaded by the host:
// each shows its dialog, a child of the main window.
#include "ModuleMenu.h"

namespace {

TEST(GeobodyMenu, EntriesShowTheirDialogs)
{
  const ModuleMenu menu("test_geobody_menu");
  ASSERT_TRUE(menu.hux);
  const struct {
    const char* text;
    const char* dialogClass;
    const char* title;
  } entries[] = {{"Calculate Geobody Cube", "Kalvor::GeobodyCube", "Geobody Calculation"},
                 {"Contour Geobody Cube", "Kalvor::GeobodyCubeContour", "Geobody Cube Contour"},
                 {"Smooth Geobody", "Kalvor::SmoothGeobody", "Geobody Smoothing"}};
  for (const auto& e : entries) {
    QWidget* shown = menu.show(e.text, e.dialogClass);
    ASSERT_TRUE(shown) << e.dialogClass;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QString::fromLatin1(e.title));
    shown->hide();
  }
  // Built last, with the analysis menu, in the order of their entries.
  QStringList built;
  for (QWidget* child : menu.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    built << QString::fromLatin1(child->metaObject()->className());
  const int cube = built.indexOf("Kalvor::GeobodyCube");
  EXPECT_GT(cube, built.indexOf("Kalvor::HuxTrackingMovieDlg"));
  EXPECT_GT(cube, built.indexOf("Kalvor::HuxSurfMagDlg"));
  EXPECT_EQ(built.indexOf("Kalvor::GeobodyCubeContour"), cube + 1);
  EXPECT_EQ(built.indexOf("Kalvor::SmoothGeobody"), cube + 2);
}

} // namespace
