#pragma once
// The dialog behind "Surface post processing": chooses a bricked cube's
// surface dataset, the gridding and the back-snap, and runs
// HuxSurfacePostProcess under a progress dialog that can cancel it.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class HuxDataBrowser;

class HuxDataGenSurfacePostProcessDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxDataGenSurfacePostProcessDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  HuxDialogHooks hooks;

public slots:
  void run_post_processing();
  void setSeismicDataset(DBaseRef<DBaseObject> ref);
  void setTrackingDataChanged(QString name);
  void setExtSeismicDataset(DBaseRef<DBaseObject> ref);

private:
  void tell(const QString& text, bool warning);

  DBaseRef<DBaseObject> m_seismic;
  QString m_dataset;
  DBaseRef<DBaseObject> m_backsnapSeismic;
  HuxDataBrowser* m_input;
  QCheckBox* m_extrapolate;
  QCheckBox* m_interpolate;
  QGroupBox* m_backsnap;
  QSpinBox* m_maxShift;
  HuxDataBrowser* m_backsnapChooser;
  QPushButton* m_run;
};

} // namespace Kalvor
