/*
 * Passes parent and flags on to WizardPage and adds nothing itself.
 */
#include "JobWizardInputPage.h"

namespace Kalvor {

JobWizardInputPage::JobWizardInputPage(QWidget* parent, Qt::WindowFlags flags)
    : WizardPage(parent, flags)
{
}

JobWizardInputPage::~JobWizardInputPage() = default;

} // namespace Kalvor
