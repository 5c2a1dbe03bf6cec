#pragma once
// Input page of the surface import: the seismic cube or bricked cube and the
// project folder holding the interpretation data sets.

#include "JobWizardInputPage.h"

class QLineEdit;
class QPushButton;

namespace Kalvor {

class HuxSeismicChooser;

class HuxSurfaceImportInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxSurfaceImportInputPage(QWidget* parent = nullptr);
  ~HuxSurfaceImportInputPage() override;

  bool pageIsFinished() const override;
  HuxSeismicChooser* chooser() const { return m_chooser; }
  QLineEdit* interpretationEdit() const { return m_interpretation; }

public slots:
  void interpretationBrowserClicked();

private:
  HuxSeismicChooser* m_chooser;
  QLineEdit* m_interpretation;
  QPushButton* m_browse;
};

} // namespace Kalvor
