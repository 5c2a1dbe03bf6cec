/*
 * Forwards lines and progress to the running page when there is one, while warnings, the closing
 * beep and event processing go through Qt's application-wide calls and so need no page.
 */
#include "HuxRunningPageMonitor.h"

#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QMessageBox>

namespace Kalvor {

void HuxRunningPageMonitor::postInfo(const QString& line)
{
  if (m_page)
    m_page->setInfoMessage(line);
}

void HuxRunningPageMonitor::postProgress(int percent, int progressType)
{
  if (m_page)
    m_page->setProgress(percent, progressType);
}

void HuxRunningPageMonitor::showWarning(const QString& title, const QString& text)
{
  QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

void HuxRunningPageMonitor::runEnded() { QApplication::beep(); }

void HuxRunningPageMonitor::letEventsRun()
{
  // Without an application object there are no events to process.
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

} // namespace Kalvor
