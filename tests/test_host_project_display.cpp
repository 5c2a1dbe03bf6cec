// "mhi" with the name or path of a project object shows it in the host's view.

#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostSeismicCommands.h"
#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "MainWindow.h"
#include "ProjectTreeModel.h"
#include "Projects.h"
#include "StaticWrapper.h"

#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>

using namespace Kalvor;

namespace {
// The 3D view needs its OpenGL format before the application exists.
const bool s_formatSet = [] {
  // The initialiser of a namespace-scope variable runs this before main creates the application.
  // The returned true only gives the variable a value.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();
} // namespace

// Opens a new project in a temporary directory, fills it with a synthetic cube and a line, and
// checks that mhi finds them by bare name, by path within the project and by path with the project
// name. The two register calls come before the scripts that depend on them.
TEST(HostProjectDisplay, MhiShowsProjectObjectsByNameOrPath)
{
  QTemporaryDir dir;
  MainWindow window;
  window.show();
  HostInterp host("test_host_project_display");
  registerHostSeismicCommands(host.interp());
  registerHostProjectDisplay();
  QString result;
  // The braces keep the path one Tcl word even if it contains blanks.
  ASSERT_TRUE(host.eval(QStringLiteral("project open {%1} -create").arg(dir.filePath("p.db")), &result)) << qPrintable(result);
  ASSERT_TRUE(host.eval("seismic synthetic p Cube -size {10 12 50}", &result)) << qPrintable(result);
  ASSERT_TRUE(host.eval("seismic synthetic p Line -as line -size {1 30 50}", &result)) << qPrintable(result);

  const struct {
    const char* command;
    bool ok;
    const char* shown;
  } cases[] = {
      {"mhi Cube", true, "Cube"},
      {"mhi /Seismic/Cube", true, "Cube"},
      {"mhi p/Seismic/Line", true, "p/Seismic/Line"},
      {"mhi Nothing", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host.eval(QString::fromLatin1(c.command), &result), c.ok) << c.command << ": " << qPrintable(result);
    if (!c.shown)
      continue;
    KvPropCollection* last = StaticWrapper<KvActorHandling>::activeKvObject->GetLastPropCollection();
    ASSERT_NE(last, nullptr) << c.command;
    EXPECT_EQ(last->objectName(), QString::fromLatin1(c.shown)) << c.command;
  }

  // A double click in the project tree shows the object too.
  auto* model = qobject_cast<ProjectTreeModel*>(window.projectTree()->model());
  ASSERT_NE(model, nullptr);
  const QModelIndex line = model->indexOf(QStringLiteral("p"), {QStringLiteral("Seismic"), QStringLiteral("Line")});
  ASSERT_TRUE(line.isValid());
  // Emitting the signal directly stands in for the mouse, so the test does not depend on where the
  // row is drawn.
  emit window.projectTree()->doubleClicked(line);
  KvPropCollection* last = StaticWrapper<KvActorHandling>::activeKvObject->GetLastPropCollection();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->objectName(), QStringLiteral("p/Seismic/Line"));
  // Closes the project while the window still exists and before the temporary directory with its
  // file is deleted.
  Projects::closeAll();
}
