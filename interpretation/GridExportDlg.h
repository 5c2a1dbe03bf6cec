#pragma once
// Writes surface grids to text files, one per grid, with the columns the
// user checks: line numbers on the seismic object, world X and Y, and the
// grids' point arrays.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QStringList>

#include <functional>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

class QGroupBox;
class QLineEdit;

namespace Kalvor {

class GridExportDlg : public QDialog {
  Q_OBJECT
public:
  // grids holds vtkStructuredPoints; names[i] belongs to its item i.
  GridExportDlg(DBaseRef<DBaseObject> object, const QStringList& names, vtkSmartPointer<vtkCollection> grids,
                QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  QStringList checkedColumns() const;
  QStringList columnNames() const { return m_columns; }

  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }
  // The folder question; an empty answer is a cancelled choice.
  void setDirectoryChooser(std::function<QString(QWidget*)> chooser) { m_chooseDirectory = std::move(chooser); }

public slots:
  void outputDirectoryBrowserClicked();
  void gridExport();

private:
  DBaseRef<DBaseObject> m_object;
  QStringList m_names;
  vtkSmartPointer<vtkCollection> m_grids;
  QStringList m_columns;
  QGroupBox* m_columnGroup = nullptr;
  QGroupBox* m_undefinedGroup = nullptr;
  QLineEdit* m_undefinedEdit = nullptr;
  QGroupBox* m_omitHeader = nullptr;
  QLineEdit* m_directory = nullptr;
  HuxDialogHooks m_hooks;
  std::function<QString(QWidget*)> m_chooseDirectory;
};

} // namespace Kalvor
