#pragma once
// Input page of the surface import: the seismic cube or bricked cube and the
// project folder holding the interpretation data sets.

#include "JobWizardInputPage.h"

class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxDataBrowser;

class HuxSurfaceImportInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxSurfaceImportInputPage(QWidget* parent = nullptr);
  ~HuxSurfaceImportInputPage() override;

  bool pageIsFinished() const override;
  HuxDataBrowser* chooser() const { return m_chooser; }
  QLineEdit* interpretationEdit() const { return m_interpretation; }

public slots:
  void interpretationBrowserClicked();

private:
  HuxDataBrowser* m_chooser;
  QLineEdit* m_interpretation;
  QPushButton* m_browse;
};

} // namespace Kalvor
