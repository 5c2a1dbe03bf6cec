#pragma once
// Base of a job wizard's parameter page; the derived page says when it is finished.

#include <WizardPage.h>

namespace Kalvor {

class JobWizardParaPage : public WizardPage {
  Q_OBJECT
public:
  explicit JobWizardParaPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~JobWizardParaPage() override;
};

} // namespace Kalvor
