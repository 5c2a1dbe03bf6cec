/*
 * Shows a job's text lines and two progress bars. Calls from job threads become posted events;
 * customEvent picks them up in the page's own thread and passes them to showInfo or showProgress,
 * which update the widgets.
 */
#include "JobWizardRunningPage.h"

#include "JobInfoEvent.h"
#include "JobProgressEvent.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace Kalvor {

namespace {

// A percent bar that takes no room in the layout until showProgress shows it.
QProgressBar* hiddenBar(QWidget* parent)
{
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->hide();
  return bar;
}

} // namespace

JobWizardRunningPage::JobWizardRunningPage(QWidget* parent, Qt::WindowFlags flags)
    : WizardPage(parent, flags)
{
  m_messages = new QPlainTextEdit(this);
  m_messages->setReadOnly(true);
  m_messages->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_stepBar = hiddenBar(this);
  m_itemBar = hiddenBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_messages, 1);
  layout->addWidget(m_stepBar);
  layout->addWidget(m_itemBar);
}

JobWizardRunningPage::~JobWizardRunningPage() = default;

void JobWizardRunningPage::setInfoMessage(const QString& text)
{
  // postEvent takes ownership, so the event must come from new and not be used afterwards.
  QCoreApplication::postEvent(this, new JobInfoEvent(text));
}

void JobWizardRunningPage::setProgress(int percent, int progressType)
{
  QCoreApplication::postEvent(this, new JobProgressEvent(percent, progressType));
}

void JobWizardRunningPage::customEvent(QEvent* event)
{
  switch (static_cast<int>(event->type())) {
  case JobInfoEvent::InfoEventType:
    showInfo(static_cast<JobInfoEvent*>(event)->text());
    return;
  // The progress type is itself the event type, so one event class serves both bars.
  case JobProgressInStep:
    showProgress(m_stepBar, static_cast<JobProgressEvent*>(event)->percentage());
    return;
  case JobProgressOverItems:
    showProgress(m_itemBar, static_cast<JobProgressEvent*>(event)->percentage());
    return;
  default:
    WizardPage::customEvent(event);
  }
}

void JobWizardRunningPage::showInfo(const QString& text)
{
  // A separate cursor leaves the reader's selection alone. "Done" and "Done\n" both end up as one
  // line, as a line end is added only where it is lacking.
  QTextCursor cursor(m_messages->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
  m_messages->verticalScrollBar()->setValue(m_messages->verticalScrollBar()->maximum());
}

void JobWizardRunningPage::showProgress(QProgressBar* bar, int percent)
{
  bar->setValue(std::clamp(percent, 0, 100));
  bar->show();
}

} // namespace Kalvor
