// The built module loaded into the host's Tcl interpreter, and the menu it builds.

#include "HostInterp.h"
#include "MainWindow.h"
#include "TclBridge.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <tcl.h>

namespace {

using Kalvor::HostInterp;
using Kalvor::MainWindow;

// One host for the whole file: the module builds its menu once per main window.
class ModuleEntry : public ::testing::Test {
protected:
  // Runs once before the first test. The outcome of loading is kept in statics instead of being
  // asserted here, so each test starts by asserting s_loaded before it touches the menus.
  static void SetUpTestSuite()
  {
    // The window has to exist before the module loads, because loading is what puts the HUX menu
    // into its menu bar.
    s_window = new MainWindow;
    s_interp = new HostInterp("test_module_entry");
    QString error;
    s_loaded = s_interp->loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &error);
    s_loadError = error;
  }
  static void TearDownTestSuite()
  {
    // Reverse order of creation, so the window that holds the module's menu outlives the
    // interpreter that loaded it.
    delete s_interp;
    delete s_window;
  }

  // Finds the menu by its title on every call; null means that the menu bar has no such menu.
  static QMenu* huxMenu()
  {
    for (QAction* action : s_window->menuBar()->actions())
      if (action->menu() && action->text() == QLatin1String("HUX"))
        return action->menu();
    return nullptr;
  }

  // Separators are not filtered out, so one inside a menu would add a string and fail the exact
  // list comparisons below.
  static QStringList texts(const QMenu* menu)
  {
    QStringList result;
    for (QAction* action : menu->actions())
      result << action->text();
    return result;
  }

  // Looks at direct entries only and skips a plain action with the same title. Deeper menus are
  // reached by nesting calls, and menu itself must not be null.
  static QMenu* submenu(const QMenu* menu, const QString& title)
  {
    for (QAction* action : menu->actions())
      if (action->menu() && action->text() == title)
        return action->menu();
    return nullptr;
  }

  static MainWindow* s_window;
  static HostInterp* s_interp;
  static bool s_loaded;
  static QString s_loadError;
};

MainWindow* ModuleEntry::s_window = nullptr;
HostInterp* ModuleEntry::s_interp = nullptr;
bool ModuleEntry::s_loaded = false;
QString ModuleEntry::s_loadError;

TEST_F(ModuleEntry, LoadsThroughTclAndProvidesPackage)
{
  ASSERT_TRUE(s_loaded) << s_loadError.toStdString();
  QString result;
  // The result of package require is the version that the module provided, which the next check
  // compares.
  ASSERT_TRUE(s_interp->eval(QStringLiteral("package require Hux"), &result));
  EXPECT_EQ(result, QStringLiteral("1.0"));
  EXPECT_EQ(Kalvor::loaded_modules().count(QStringLiteral("Hux")), 1);
  EXPECT_TRUE(s_window->aboutText().contains(QStringLiteral("Hux")));
}

TEST_F(ModuleEntry, HuxMenuStandsDirectlyLeftOfHelp)
{
  ASSERT_TRUE(s_loaded);
  const QList<QAction*> bar = s_window->menuBar()->actions();
  const int help = bar.indexOf(s_window->helpMenu()->menuAction());
  // Rules out -1, for a help menu missing from the bar, and 0, which would leave nothing at help -
  // 1 to read.
  ASSERT_GT(help, 0);
  EXPECT_EQ(bar.at(help - 1)->text(), QStringLiteral("HUX"));
  EXPECT_EQ(help, bar.size() - 1) << "help stays the last menu";
}

TEST_F(ModuleEntry, MenuEntriesInOrder)
{
  ASSERT_TRUE(s_loaded);
  QMenu* hux = huxMenu();
  ASSERT_NE(hux, nullptr);
  EXPECT_EQ(texts(hux), (QStringList{"HUX Data Generation", "HUX Data Visualization", "HUX Interpretation",
                                     "HUX Analysis", "HUX Management"}));

  // One row for each submenu. HUX Management has none, since it is triggered as an action of its
  // own in a later test.
  const struct {
    const char* menu;
    QStringList entries;
  } table[] = {
      {"HUX Data Generation",
       {"HUX Seismic", "HUX Tracking", "Surfaces", "Surface post processing", "Seismic Attributes"}},
      {"HUX Data Visualization", {"Surface Interactive", "Surface Scan", "From List", "Tracking Scan"}},
      {"HUX Interpretation", {"Surface Interpretation"}},
      {"HUX Analysis",
       {"Body Generation", "Fault Tracking", "Generate Trackline Attributes", "Tracking Filter",
        "Calculate Geobody Cube", "Contour Geobody Cube", "Smooth Geobody"}},
  };
  for (const auto& row : table) {
    QMenu* menu = submenu(hux, QString::fromLatin1(row.menu));
    ASSERT_NE(menu, nullptr) << row.menu;
    EXPECT_EQ(texts(menu), row.entries) << row.menu;
  }

  // The table compares one level only, so this nested menu takes two lookups; the loop has already
  // asserted that the outer one exists.
  QMenu* surfaces = submenu(submenu(hux, QStringLiteral("HUX Data Generation")), QStringLiteral("Surfaces"));
  ASSERT_NE(surfaces, nullptr);
  EXPECT_EQ(texts(surfaces), (QStringList{"Based on 2D Tracking", "Based on 3D Tracking",
                                          "Based on 3D Tracking (grow)", "Based on Interpretation"}));
}

TEST_F(ModuleEntry, Based2DTrackingIsVisibleButDisabled)
{
  ASSERT_TRUE(s_loaded);
  QMenu* surfaces = submenu(submenu(huxMenu(), QStringLiteral("HUX Data Generation")), QStringLiteral("Surfaces"));
  ASSERT_NE(surfaces, nullptr);
  // value(0) gives null on an empty menu, which the next assertion reports, where at(0) would be
  // out of range.
  QAction* entry = surfaces->actions().value(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_FALSE(entry->isEnabled());
}

TEST_F(ModuleEntry, StatusTips)
{
  ASSERT_TRUE(s_loaded);
  QMenu* hux = huxMenu();
  QMenu* interpretation = submenu(hux, QStringLiteral("HUX Interpretation"));
  ASSERT_NE(interpretation, nullptr);
  EXPECT_EQ(interpretation->actions().value(0)->statusTip(), QStringLiteral("Open Hux surface interpretation dialog"));
  // Relies on HUX Management being the last entry, as MenuEntriesInOrder checks.
  QAction* management = hux->actions().last();
  EXPECT_EQ(management->statusTip(), QStringLiteral("Open Hux surface management dialog"));
  // The action belongs to the main window rather than to the menu that lists it, so its lifetime
  // follows the window.
  EXPECT_EQ(management->parent(), s_window);
}

TEST_F(ModuleEntry, IconsAreRegisteredAtTheirSizes)
{
  ASSERT_TRUE(s_loaded);
  const struct {
    const char* path;
    int size;
  } icons[] = {{":/hux", 32},           {":/huxwiggle_minmax", 32},     {":/huxwiggle_maxw", 32},
               {":/huxwiggle_minw", 32}, {":/huxgun", 32},               {":/huxbacksnap", 16},
               {":/huxwiggle_minmaxzero", 32}, {":/huxwiggle_maxzero", 32}, {":/huxwiggle_minzero", 32}};
  for (const auto& icon : icons) {
    // A resource path that is not registered yields a null image, so the assertion comes before
    // size and alpha are read.
    QImage image(QString::fromLatin1(icon.path));
    ASSERT_FALSE(image.isNull()) << icon.path;
    EXPECT_EQ(image.size(), QSize(icon.size, icon.size)) << icon.path;
    EXPECT_TRUE(image.hasAlphaChannel()) << icon.path;
  }
}

} // namespace

namespace {

// The review and management entries show their one dialog, the same each time.
TEST_F(ModuleEntry, ReviewAndManagementEntriesShowTheirDialogs)
{
  ASSERT_TRUE(s_loaded);
  QMenu* hux = huxMenu();
  QMenu* visualization = submenu(hux, QStringLiteral("HUX Data Visualization"));
  ASSERT_NE(visualization, nullptr);
  QAction* management = hux->actions().last();
  // Entries are picked by position, so inserting one above them shifts these rows: 2 is From List
  // and 3 is Tracking Scan. Window titles differ from the entry texts.
  const struct {
    QAction* entry;
    const char* title;
  } table[] = {{visualization->actions().value(2), "Display From List"},
               {visualization->actions().value(3), "HUX Tracking Scan"},
               {management, "HUX Data Management"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.title);
    ASSERT_NE(row.entry, nullptr);
    // Checked first because triggering a disabled action does nothing.
    EXPECT_TRUE(row.entry->isEnabled());
    // The call must return with the dialog still open; one that ran its own modal loop would block
    // the test here.
    row.entry->trigger();
    QWidget* shown = nullptr;
    // Only a visible dialog with the right title counts, so those created earlier but still hidden
    // are passed over.
    for (QWidget* w : s_window->findChildren<QDialog*>())
      if (w->isVisible() && w->windowTitle() == QLatin1String(row.title))
        shown = w;
    ASSERT_NE(shown, nullptr);
    shown->hide();
    // The pointer from the first trigger is kept: if the entry made a new dialog instead of
    // showing the old one, this widget would stay hidden and the check would fail.
    row.entry->trigger();
    EXPECT_TRUE(shown->isVisible());
    shown->hide();
  }
}

} // namespace
