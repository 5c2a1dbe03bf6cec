// "HUX Tracking" in the module's menu shows the one tracking wizard built at start-up.

#include "HostInterp.h"
#include "MainWindow.h"
#include "MenuEntry.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Drives the menu entry as a user would: the module is loaded into the interpreter, the entry is
// looked up in the window's menus and triggered, the dialog is hidden, and the entry is triggered
// again. The second trigger has to show the same dialog object, so hiding it must not destroy it.
TEST(TrackingMenu, TheEntryShowsTheTrackingWizardKeptBetweenUses)
{
  Kalvor::MainWindow window;
  Kalvor::HostInterp interp("test_tracking_menu");
  QString error;
  ASSERT_TRUE(interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error))
      << error.toStdString();
  QAction* tracking = nullptr;
  for (QAction* top : window.menuBar()->actions())
    if (!tracking && top->menu())
      tracking = menuEntry(top->menu(), QStringLiteral("HUX Tracking"));
  ASSERT_NE(tracking, nullptr);
  EXPECT_TRUE(tracking->isEnabled());

  tracking->trigger();
  QDialog* wizard = nullptr;
  // The class name from the meta-object picks out the wizard, so the test needs no header of the
  // dialog.
  for (QDialog* dialog : window.findChildren<QDialog*>())
    if (QString::fromLatin1(dialog->metaObject()->className()) == QLatin1String("Kalvor::HuxTrackingDlg"))
      wizard = dialog;
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->windowTitle(), "HUX Seismic Tracking Generation");
  EXPECT_EQ(wizard->parentWidget(), &window);
  wizard->hide();
  tracking->trigger();
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(window.findChildren<QDialog*>().count(wizard), 1);
}

} // namespace
