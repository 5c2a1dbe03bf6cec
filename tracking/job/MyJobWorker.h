#pragma once
// The plain job object of a synchronous job wizard: no thread, only the
// cancel flag and the wizard and running page the job reports to.

#include <QObject>

#include <atomic>

namespace Kalvor {

class JobWizard;
class JobWizardRunningPage;

class MyJobWorker : public QObject {
  Q_OBJECT
public:
  MyJobWorker(JobWizard* wizard, JobWizardRunningPage* runningPage)
      : wizard(wizard), runningPage(runningPage)
  {
  }
  ~MyJobWorker() override;

  // Set by the wizard's cancel (in the GUI thread, while the job's workers
  // read it); the job tests it where it can stop.
  std::atomic<bool> cancelRequested{false};
  JobWizard* wizard;
  JobWizardRunningPage* runningPage;
};

} // namespace Kalvor
