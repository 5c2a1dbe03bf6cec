/*
 * Provides the default page, which lets the user go on at once.
 */
#include "WizardPage.h"

namespace Kalvor {

WizardPage::WizardPage(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

WizardPage::~WizardPage() = default;

bool WizardPage::pageIsFinished() const { return true; }

} // namespace Kalvor
