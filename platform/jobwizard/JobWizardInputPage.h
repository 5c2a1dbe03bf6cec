#pragma once
// Base of a job wizard's input page; the derived page says when it is finished.

#include <WizardPage.h>

namespace Kalvor {

class JobWizardInputPage : public WizardPage {
  Q_OBJECT
public:
  explicit JobWizardInputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~JobWizardInputPage() override;
};

} // namespace Kalvor
