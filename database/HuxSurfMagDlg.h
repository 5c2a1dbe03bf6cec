#pragma once
// The maintenance view of the module database of one seismic object: its
// datasets, their parameters and notes, surface attributes, compacting,
// deleting the file and sending tracked slices to the host's workspace. The
// dialog holds no connection between slots; the work is HuxDataManagement's.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QModelIndex>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTextEdit;
class QTreeView;

namespace Kalvor {

class HuxSurfMagDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxSurfMagDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxSurfMagDlg() override;

  // The modal windows the slots use; tests answer them.
  HuxDialogHooks hooks;

private slots:
  void projectBrowserClicked();
  void projectChanged(QString text);
  void selectedDatasetChanged(QModelIndex current, QModelIndex previous);
  void removeSelectedDataset();
  void updateDatasetDescription();
  void removeSelectedAttribute();
  void renameSelectedAttribute();
  void shrinkDatabase();
  void deleteDatabase();
  void sendDataToWorkspace();

private:
  QPushButton* addButton(const char* text, bool visible, void (HuxSurfMagDlg::*slot)());
  QString selectedDataset() const;
  void showDataset(const QString& dataset);
  void hideDatasetControls();
  int inform(const QString& title, const QString& text, HuxMessage::Kind kind = HuxMessage::Information);
  int confirm(const QString& title, const QString& text, const QString& action);
  void guarded(const std::function<void()>& work);

  DBaseRef<DBaseObject> m_object;
  QLineEdit* m_seismicEdit;
  QTextEdit* m_description;
  QPushButton* m_browse;
  QPushButton* m_send = nullptr;
  QPushButton* m_removeAttribute = nullptr;
  QPushButton* m_renameAttribute = nullptr;
  QStandardItemModel* m_datasets;
  QTreeView* m_tree;
  QGroupBox* m_attributeGroup;
  QComboBox* m_attributes;
  QWidget* m_buttonRow;
};

} // namespace Kalvor
