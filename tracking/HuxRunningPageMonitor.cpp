/*
 * Forwards info lines and progress to the wizard's running page, dropping them when there is no
 * page.
 */
#include "HuxRunningPageMonitor.h"

#include "JobWizardRunningPage.h"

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

} // namespace Kalvor
