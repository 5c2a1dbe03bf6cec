#pragma once
// The compact chooser of a host seismic object and one dataset of its module
// database, embedded by dialogs: the object, the dataset type and the dataset
// each in a row, followed through three signals.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxDataBrowser : public QWidget {
  Q_OBJECT
public:
  explicit HuxDataBrowser(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxDataBrowser() override;

  void setTrackingType(int code);
  void setTrackingDataVisible(bool visible);
  void setTrackingTypeVisible(bool visible);
  QString trackingDataset() const;
  // Whether the reference is of a kind that objectKind accepts.
  bool acceptsObject(const DBaseRef<DBaseObject>& ref) const;
  const DBaseRef<DBaseObject>& object() const { return m_object; }

  // 0 cubes and bricked cubes, 1 2D lines, 2 any of the three.
  int objectKind = 2;
  int trackingType = 6;
  HuxDialogHooks hooks;

signals:
  void seismicDataChanged(DBaseRef<DBaseObject> object);
  void trackingDataChanged(QString dataset);
  void trackingDataTypeChanged(int index);

public slots:
  void seismicDatasetBrowserClicked();
  void seismicDatasetChanged(QString text);
  void trackingDatasetBrowserClicked();
  void trackingTypeChanged(int index);

private:
  void clearDataset();

  QLabel* m_seismicLabel;
  QLabel* m_typeLabel;
  QLabel* m_datasetLabel;
  QLineEdit* m_seismicEdit;
  QLineEdit* m_datasetEdit;
  QComboBox* m_typeCombo;
  QPushButton* m_seismicBrowse;
  QPushButton* m_datasetBrowse;
  DBaseRef<DBaseObject> m_object;
};

} // namespace Kalvor
