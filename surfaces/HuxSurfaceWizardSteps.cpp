/*
 * Brackets a job's run in its wizard, locking the buttons before the thread starts and reopening
 * the wizard for another run afterwards. Lines reach the running page as posted events, so they
 * show up when the event loop delivers them.
 */
#include "HuxSurfaceWizardSteps.h"

#include "HuxSurface3DDiaJob.h"

#include "JobInfoEvent.h"
#include "JobWizard.h"
#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

namespace Kalvor {

// Without a running page the line is dropped. The event must be on the heap, because postEvent
// takes ownership and deletes it.
void postRunningLine(JobWizard& wizard, const QString& text)
{
  if (wizard.runningPage())
    QCoreApplication::postEvent(wizard.runningPage(), new JobInfoEvent(text));
}

void startSurfaceJob(JobWizard& wizard, HuxSurface3DDiaJob& job, const HuxSurfaceJobInputs& inputs,
                     const QString& startText)
{
  // Set before start, since the thread may read its inputs at once.
  job.setInputs(inputs);
  wizard.finishButton()->setEnabled(false);
  wizard.cancelButton()->setEnabled(false);
  job.start(QThread::NormalPriority);
  postRunningLine(wizard, startText + QTime::currentTime().toString());
}

void finishSurfaceJob(JobWizard& wizard, const QString& finishText, const QString& cancelText)
{
  postRunningLine(wizard, finishText + QTime::currentTime().toString());
  wizard.offerAnotherRun();
  wizard.cancelButton()->setText(cancelText);
  QApplication::beep();
}

void clearRunningPage(JobWizard& wizard)
{
  // Unlike postRunningLine, this needs the running page to exist.
  JobWizardRunningPage* page = wizard.runningPage();
  page->messageView()->clear();
  page->stepProgressBar()->hide();
  page->itemProgressBar()->hide();
}

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

} // namespace Kalvor
