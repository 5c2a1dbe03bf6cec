#pragma once
// The host's main window: its menu bar (File first, Help last), the project
// tree dock with the "Displayed" list of what the 3D view shows, and the 3D
// view in the centre. One instance per process.

#include <QMainWindow>

class QMenu;
class QModelIndex;
class QTreeView;

namespace Kalvor {

class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The host's main window, or null before the host has made it.
  static MainWindow* instance();

  QMenu* fileMenu() const { return m_fileMenu; }
  QMenu* helpMenu() const { return m_helpMenu; }

  // The text of the About box: the host's name and the loaded modules.
  QString aboutText() const;

  // Loads a project file (made when missing with create) and shows it in the
  // project tree; false with a message box when it cannot be opened.
  bool openProject(const QString& filename, bool create = false);
  QTreeView* projectTree() const { return m_projectTree; }
  class KvDisplayedList* displayedList() const { return m_displayed; }

  // Shows the project object at index in the 3D view; false, with a status
  // message, when it cannot be shown.
  bool showInView(const QModelIndex& index);

public slots:
  void showAbout();
  void openProjectClicked();
  void refreshProjectTree();

private:
  static MainWindow* s_instance;
  QMenu* m_fileMenu = nullptr;
  QMenu* m_helpMenu = nullptr;
  QTreeView* m_projectTree = nullptr;
  class ProjectTreeModel* m_projectModel = nullptr;
  class KvDisplayedList* m_displayed = nullptr;
};

} // namespace Kalvor
