// The host window's project tree and its File menu entry.

#include "DBaseSeismicCube.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "MainWindow.h"
#include "ProjectFixture.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

using namespace Kalvor;

namespace {

// Builds a main window over the fixture's project and reads its menu actions and tree model
// directly, with no event loop or user input. The menu test compares positions of action texts.
// The tree test creates a folder and a cube, opens a second project, then walks the model one
// level at a time.
class MainWindowProjects : public ProjectFixture {};

TEST_F(MainWindowProjects, FileMenuOffersOpenProjectAboveQuit)
{
  MainWindow window;
  QStringList texts;
  // Separators are dropped so that a divider between the two entries does not count as a position.
  for (QAction* a : window.fileMenu()->actions())
    if (!a->isSeparator())
      texts << a->text();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts.indexOf("Open project..."), texts.indexOf("&Quit") - 1);
}

TEST_F(MainWindowProjects, TreeShowsProjectsFoldersAndObjectKinds)
{
  MainWindow window;
  DBaseRef<DBaseObject> folder =
      project().root().create_child(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), "Seismic",
                                    QString(), true);
  DBaseSeismicCube::createFromVolume(folder, "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  const QString second = QDir(dirPath()).filePath("second.db");
  EXPECT_TRUE(window.openProject(second, true));

  QAbstractItemModel* model = window.projectTree()->model();
  ASSERT_EQ(model->rowCount(), 2);
  // Rows do not follow opening order: the project opened second stands at row 0, the fixture's at
  // row 1.
  EXPECT_EQ(model->index(0, 0).data().toString(), "second");
  const QModelIndex survey = model->index(1, 0);
  EXPECT_EQ(survey.data().toString(), "survey");
  EXPECT_EQ(model->index(1, 1).data().toString(), "Project");
  const QModelIndex seismic = model->index(0, 0, survey);
  EXPECT_EQ(seismic.data().toString(), "Seismic");
  EXPECT_EQ(model->index(0, 1, survey).data().toString(), "Generic folder");
  EXPECT_EQ(model->index(0, 0, seismic).data().toString(), "cube");
  EXPECT_EQ(model->index(0, 1, seismic).data().toString(), "Seismic cube");
}

} // namespace
