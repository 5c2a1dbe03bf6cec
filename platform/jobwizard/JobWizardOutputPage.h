#pragma once
// Base of a job wizard's output page; the derived page says when it is finished.

#include <WizardPage.h>

namespace Kalvor {

class JobWizardOutputPage : public WizardPage {
  Q_OBJECT
public:
  explicit JobWizardOutputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~JobWizardOutputPage() override;
};

} // namespace Kalvor
