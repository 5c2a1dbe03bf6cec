#pragma once
// The gradient tracking dialog: a seismic cube and three window sizes T, X
// and Y; OK stores the dataset "GradientTracking" of the cube. Built at
// start-up; no menu entry shows it.

#include "HuxDialogHooks.h"

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace Kalvor {

class HuxGradientTrackingDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxGradientTrackingDlg(QWidget* parent);
  ~HuxGradientTrackingDlg() override;

  QLineEdit* seismicField() const { return m_seismic; }
  HuxDialogHooks hooks;

private slots:
  void seismicBrowserClicked();
  void run();

private:
  DBaseRef<DBaseSeismicCube> m_cube;
  QLineEdit* m_seismic = nullptr;
  QSpinBox* m_t = nullptr;
  QSpinBox* m_x = nullptr;
  QSpinBox* m_y = nullptr;
  int m_dims[3] = {0, 0, 0};
};

} // namespace Kalvor
