/*
 * Builds the main window and links the project tree to the 3D view. Double clicks and the context
 * menu both form a project path and pass it to KvWorkspace, reporting a failure in the status bar,
 * while selecting a row sets the host's current object. The tree is filled once at construction
 * and again whenever Projects reports a change.
 */
#include "MainWindow.h"

#include "ProjectTreeModel.h"
#include "KvCurrentObject.h"
#include "Projects.h"
#include "Kv3DView.h"
#include "KvDisplayedList.h"
#include "ProjectTreeMenu.h"
#include "KvWorkspace.h"

#include <vtkDataSet.h>
#include "TclBridge.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTreeView>
#include <memory>
#include <stdexcept>

namespace Kalvor {

// Set at the end of the constructor and reset by the destructor, so callers must expect null
// outside that span.
MainWindow* MainWindow::s_instance = nullptr;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
  setWindowTitle(tr("Kalvor"));
  resize(1200, 800);

  m_fileMenu = menuBar()->addMenu(tr("&File"));
  QAction* open = m_fileMenu->addAction(tr("Open project..."));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &MainWindow::openProjectClicked);
  m_fileMenu->addSeparator();
  QAction* quit = m_fileMenu->addAction(tr("&Quit"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

  m_helpMenu = menuBar()->addMenu(tr("&Help"));
  QAction* about = m_helpMenu->addAction(tr("&About"));
  connect(about, &QAction::triggered, this, &MainWindow::showAbout);

  // Made before the docks because the Displayed list is built on this view's actor handling.
  auto* view = new Kv3DView(this);
  setCentralWidget(view);
  statusBar()->showMessage(tr("Ready"));

  m_projectModel = new ProjectTreeModel(this);
  m_projectTree = new QTreeView(this);
  m_projectTree->setModel(m_projectModel);
  m_projectTree->header()->setStretchLastSection(true);
  auto* dock = new QDockWidget(tr("Projects"), this);
  // QMainWindow identifies docks by object name when it saves and restores a layout, so these
  // names should stay stable.
  dock->setObjectName(QStringLiteral("projectTreeDock"));
  dock->setWidget(m_projectTree);
  // Wide enough for an object's name and kind side by side.
  m_projectTree->setMinimumWidth(320);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
  connect(Projects::instance(), &Projects::changed, this, &MainWindow::refreshProjectTree);
  // A double click shows the object in the 3D view.
  connect(m_projectTree, &QTreeView::doubleClicked, this, &MainWindow::showInView);
  // The project tree's context menu offers every object to the 3D view.
  static const bool showEntry = [] {
    // Registered once per process, however many windows are made; a second registration would
    // repeat the menu entry. The provider can therefore outlive this window, so it captures
    // nothing of it and asks for instance() when the entry is clicked.
    ProjectTreeMenu::addProvider([](QMenu* menu, const QString& project, const DBaseRef<DBaseObject>& object) {
      if (object.null())
        return;
      // Path and name are copied as strings, so the click does not depend on the object reference.
      // Project "Demo" and path "/a/b" give "Demo/a/b", the form showInView uses too.
      const QString path = project + object.path_as_string();
      const QString name = object.name();
      QObject::connect(menu->addAction(tr("Show in 3D view")), &QAction::triggered, menu, [path, name] {
        if (!KvWorkspace::instance().showProjectObject(path) && MainWindow::instance())
          MainWindow::instance()->statusBar()->showMessage(tr("%1 cannot be shown in the 3D view").arg(name), 5000);
      });
    });
    return true;
  }();
  Q_UNUSED(showEntry);
  // Selecting an object makes it the host's current object.
  connect(m_projectTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { setProjectObject(m_projectModel->refAt(index)); });
  refreshProjectTree();

  m_displayed = new KvDisplayedList(view->actorHandling(), this);
  auto* displayedDock = new QDockWidget(tr("Displayed"), this);
  displayedDock->setObjectName(QStringLiteral("displayedDock"));
  displayedDock->setWidget(m_displayed);
  addDockWidget(Qt::LeftDockWidgetArea, displayedDock);
  splitDockWidget(dock, displayedDock, Qt::Vertical);

  // Last, so instance() does not hand out a window still under construction. A window made later
  // takes over.
  s_instance = this;
}

MainWindow::~MainWindow()
{
  // An older window being destroyed must not clear the pointer to a newer one.
  if (s_instance == this)
    s_instance = nullptr;
}

MainWindow* MainWindow::instance() { return s_instance; }

// Rows that stand for no object give a null reference and return false without a message; a
// message appears only if the workspace cannot show the object.
bool MainWindow::showInView(const QModelIndex& index)
{
  const DBaseRef<DBaseObject> ref = m_projectModel->refAt(index);
  if (ref.null())
    return false;
  const QString path = m_projectModel->projectAt(index) + ref.path_as_string();
  if (KvWorkspace::instance().showProjectObject(path))
    return true;
  statusBar()->showMessage(tr("%1 cannot be shown in the 3D view").arg(ref.name()), 5000);
  return false;
}

QString MainWindow::aboutText() const
{
  const QStringList modules = loaded_modules();
  QString text = tr("Kalvor geoscience workbench");
  text += QLatin1String("\n\n");
  text += modules.isEmpty() ? tr("No modules loaded.")
                            : tr("Loaded modules: %1").arg(modules.join(QLatin1String(", ")));
  return text;
}

// Failures arrive as exceptions from Projects::open and end here as a message box. The tree is not
// refreshed here; that is left to the Projects::changed connection.
bool MainWindow::openProject(const QString& filename, bool create)
{
  try {
    Projects::open(filename, create);
    statusBar()->showMessage(tr("Opened %1").arg(filename));
    return true;
  } catch (const std::exception& e) {
    QMessageBox::warning(this, tr("Kalvor"), QString::fromStdString(e.what()));
    return false;
  }
}

void MainWindow::openProjectClicked()
{
  const QString file =
      QFileDialog::getOpenFileName(this, tr("Open project"), QString(), tr("Projects (*.db);;All files (*)"));
  // The file name is empty when the user cancels the dialog.
  if (!file.isEmpty())
    openProject(file);
}

// Expanding comes before resizing, because the column widths are measured from the rows that are
// visible.
void MainWindow::refreshProjectTree()
{
  m_projectModel->populate();
  m_projectTree->expandAll();
  m_projectTree->resizeColumnToContents(0);
  m_projectTree->resizeColumnToContents(1);
}

void MainWindow::showAbout()
{
  QMessageBox::about(this, tr("About Kalvor"), aboutText());
}

} // namespace Kalvor
