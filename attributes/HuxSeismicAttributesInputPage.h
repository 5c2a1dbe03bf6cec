#pragma once
// Input page of the seismic attributes wizard: the cube or bricked cube, one
// of its surface datasets and the range of surface times to work on.

#include "JobWizardInputPage.h"
#include "HuxDialogHooks.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class HuxSeismicAttributesInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxSeismicAttributesInputPage(QWidget* parent = nullptr);
  ~HuxSeismicAttributesInputPage() override;

  bool pageIsFinished() const override;

  QLineEdit* seismicEdit() const { return m_seismic; }
  QLineEdit* surfaceEdit() const { return m_surface; }
  QSpinBox* startTimeBox() const { return m_start; }
  QSpinBox* endTimeBox() const { return m_end; }

  HuxDialogHooks hooks;

public slots:
  void seismicBrowserClicked();
  void surfaceBrowserClicked();

private:
  QLineEdit* m_seismic;
  QPushButton* m_seismicBrowse;
  QLineEdit* m_surface;
  QPushButton* m_surfaceBrowse;
  QSpinBox* m_start;
  QSpinBox* m_end;
};

} // namespace Kalvor
