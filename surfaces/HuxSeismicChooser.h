#pragma once
// A compact chooser of a seismic cube or bricked cube and, optionally, one
// surface dataset of its module database: a "Seismic Data:" row holding the
// object's reference text ("<project> : <path>", typed or chosen with Browse
// in the host's browser) and a "Tracking Data:" row holding the dataset name.
// A typed reference is resolved at once; seismicDataChanged follows every
// change of the resolved object (null for a text that names no cube).

#include "DBaseRef.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxSeismicChooser : public QWidget {
  Q_OBJECT
public:
  explicit HuxSeismicChooser(QWidget* parent = nullptr);

  void setTrackingDataVisible(bool visible);
  DBaseRef<DBaseObject> seismicObject() const { return m_object; }
  QString trackingDataset() const;
  QLineEdit* seismicEdit() const { return m_seismicEdit; }
  QLineEdit* datasetEdit() const { return m_datasetEdit; }
  QGridLayout* gridLayout() const { return m_grid; }

signals:
  void seismicDataChanged(DBaseRef<DBaseObject> ref);
  void trackingDataChanged(const QString& name);

private slots:
  void seismicDatasetBrowserClicked();
  void seismicTextChanged(const QString& text);

private:
  QGridLayout* m_grid;
  QLineEdit* m_seismicEdit;
  QPushButton* m_seismicBrowse;
  QLabel* m_datasetLabel;
  QLineEdit* m_datasetEdit;
  DBaseRef<DBaseObject> m_object;
};

} // namespace Kalvor
