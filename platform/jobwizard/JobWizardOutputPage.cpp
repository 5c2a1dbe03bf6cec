/*
 * Only forwards construction to WizardPage; content comes from the derived page.
 */
#include "JobWizardOutputPage.h"

namespace Kalvor {

JobWizardOutputPage::JobWizardOutputPage(QWidget* parent, Qt::WindowFlags flags)
    : WizardPage(parent, flags)
{
}

JobWizardOutputPage::~JobWizardOutputPage() = default;

} // namespace Kalvor
