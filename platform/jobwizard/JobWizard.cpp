/*
 * Keeps the four pages that a derived wizard hands over and ties the wizard's signals to the job:
 * Finish calls runJob, and reaching the running page shows the job description. Each setup method
 * both remembers its page and adds it, so the order of these calls is the order of addPage.
 */
#include "JobWizard.h"

#include "JobWizardInputPage.h"
#include "JobWizardOutputPage.h"
#include "JobWizardParaPage.h"
#include "JobWizardRunningPage.h"
#include "JobWorker.h"

#include <QPushButton>

namespace Kalvor {

namespace {
// Job threads report to their wizard's running page unless told otherwise.
QObject* runningPageOf(const JobWizard* wizard) { return wizard->runningPage(); }
// Runs during static initialisation: the comma expression registers the lookup and yields true, so
// the constant exists only for its side effect.
[[maybe_unused]] const bool runningPageLookupSet = (JobWorker::setRunningPageLookup(&runningPageOf), true);
} // namespace

JobWizard::JobWizard(QWidget* parent, Qt::WindowFlags flags) : Wizard(parent, flags)
{
  connect(finishButton(), &QPushButton::clicked, this, &JobWizard::runJob);
  connect(this, &Wizard::pageShown, this, &JobWizard::pageWasShown);
}

JobWizard::~JobWizard() = default;

void JobWizard::setupInputPage(JobWizardInputPage* page)
{
  m_input = page;
  addPage(page);
}

void JobWizard::setupParaPage(JobWizardParaPage* page)
{
  m_para = page;
  addPage(page);
}

void JobWizard::setupOutputPage(JobWizardOutputPage* page)
{
  m_output = page;
  addPage(page);
}

void JobWizard::setupRunningPage(JobWizardRunningPage* page)
{
  m_running = page;
  addPage(page);
}

void JobWizard::offerAnotherRun()
{
  finishButton()->setEnabled(true);
  finishButton()->setText(tr("Run"));
  cancelButton()->setEnabled(true);
  cancelButton()->setText(tr("Finish"));
}

void JobWizard::inputPageChanged() { pageHasChanged(m_input); }

void JobWizard::outputPageChanged() { pageHasChanged(m_output); }

void JobWizard::nextButtonPushed(QWidget* page) { Wizard::nextButtonPushed(page); }

void JobWizard::pageWasShown(QWidget* page)
{
  // m_running is null before setupRunningPage; the first test keeps a null page from matching it.
  if (page != nullptr && page == m_running)
    showJobDescription();
}

} // namespace Kalvor
