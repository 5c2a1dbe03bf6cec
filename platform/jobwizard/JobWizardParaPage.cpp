/*
 * Builds a bare WizardPage with the given parent and window flags.
 */
#include "JobWizardParaPage.h"

namespace Kalvor {

JobWizardParaPage::JobWizardParaPage(QWidget* parent, Qt::WindowFlags flags)
    : WizardPage(parent, flags)
{
}

JobWizardParaPage::~JobWizardParaPage() = default;

} // namespace Kalvor
