#pragma once
// The job wizard's running page as the tracking job's monitor: lines go to
// setInfoMessage, progress to setProgress, both safe from any thread.

#include "HuxJobMonitor.h"

namespace Kalvor {

class JobWizardRunningPage;

class HuxRunningPageMonitor : public HuxJobMonitor {
public:
  explicit HuxRunningPageMonitor(JobWizardRunningPage* page) : m_page(page) {}

  void postInfo(const QString& line) override;
  void postProgress(int percent, int progressType) override;
  void showWarning(const QString& title, const QString& text) override;
  void runEnded() override;
  void letEventsRun() override;
  JobWizardRunningPage* page() const { return m_page; }

private:
  JobWizardRunningPage* m_page;
};

} // namespace Kalvor
