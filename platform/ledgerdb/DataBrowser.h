#pragma once
// The host's object browser: the loaded projects as a tree; the user picks
// one object that passes the chosen filter. Tests drive it with selectObject
// and accept instead of the modal browseProjects.

#include "DBaseRef.h"

#include <QDialog>

class QLabel;
class QTreeView;
class QDialogButtonBox;

namespace Kalvor {

class ProjectTreeModel;

class DataBrowser : public QDialog {
  Q_OBJECT
public:
  explicit DataBrowser(QWidget* parent = nullptr);

  // Cubes, bricked cubes and 2D lines.
  void setSeismicsDataFilter();
  // Objects holding a VTK data set.
  void setVTKDataFilter();
  // Generic and seismic data folders.
  void setFolderFilter();
  void setBrowseInfo(const QString& prompt);

  // Fills the tree and runs the dialog modally.
  void browseProjects();
  // Fills the tree without showing the dialog.
  void populate();
  // Selects the object of that project and path; false when it is absent or filtered out.
  bool selectObject(const QString& project, const QStringList& path);

  bool validSelection() const { return m_valid; }
  QString getProject() const { return m_project; }
  DBaseRef<DBaseObject> getRef() const { return m_ref; }

public slots:
  void accept() override;
  void reject() override;

private:
  void selectionChanged();
  QLabel* m_info;
  QTreeView* m_tree;
  QDialogButtonBox* m_buttons;
  ProjectTreeModel* m_model;
  bool m_valid = false;
  QString m_project;
  DBaseRef<DBaseObject> m_ref;
};

} // namespace Kalvor
