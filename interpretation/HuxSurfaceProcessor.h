#pragma once
// The "Tagged Surfaces" dialog: the surfaces tagged while reviewing a surface
// dataset, and what to do with them (remove them from the dataset, copy them
// into a new dataset, store them as grids in a project folder, or write them
// to text files).

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QPointer>
#include <QVector>

#include <functional>

#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace Kalvor {

class GridExportDlg;
class HuxDatabase;
class ProjectBrowseLineWidget;
class SurfaceView;

class HuxSurfaceProcessor : public QDialog {
  Q_OBJECT
public:
  enum Operation { DeleteFromDatabase, SendToNewDatabase, SendToProjectManager, SendToDisk };
  static constexpr int SurfaceIdRole = Qt::UserRole + 1;

  HuxSurfaceProcessor(DBaseRef<DBaseObject> object, const QString& dataset, const QVector<int>& ids,
                      QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  void loadTaggedSurfaces(const QVector<int>& ids);
  const DBaseRef<DBaseObject>& seismicObject() const { return m_object; }
  const QString& dataset() const { return m_dataset; }
  // The ids of the rows the list shows, top to bottom: what "Run" acts on.
  QVector<int> listedIds() const;

  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }
  // Where "Send to project manager" stores the grids.
  ProjectBrowseLineWidget* projectStorage() const { return m_projectStorage; }
  // The export dialog the last "Send to disk" opened.
  GridExportDlg* exportDialog() const;

public slots:
  void operationChanged(int index);
  void databaseBrowserClicked();
  void run();

private:
  void fillList();
  // Each listed row's grid with its name, in the list's order; rows whose
  // grid cannot be read are passed over.
  void forEachListedGrid(HuxDatabase& db,
                         const std::function<void(const vtkSmartPointer<vtkStructuredPoints>&, const QString&)>& use) const;
  void deleteFromDatabase();
  void sendToNewDatabase();
  void sendToProjectManager();
  void sendToDisk();

  DBaseRef<DBaseObject> m_object;
  QString m_dataset;
  QVector<int> m_ids;
  QStandardItemModel* m_model = nullptr;
  SurfaceView* m_view = nullptr;
  QComboBox* m_operations = nullptr;
  QGroupBox* m_databaseGroup = nullptr;
  QLineEdit* m_newDataset = nullptr;
  QPushButton* m_browse = nullptr;
  QGroupBox* m_projectGroup = nullptr;
  ProjectBrowseLineWidget* m_projectStorage = nullptr;
  HuxDialogHooks m_hooks;
  QPointer<GridExportDlg> m_export;
};

} // namespace Kalvor
