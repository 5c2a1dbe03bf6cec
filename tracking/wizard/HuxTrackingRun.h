#pragma once
// The tracking wizard's one door to its job: every call into the job goes
// through here, so the wizard does not depend on the job's own header.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace Kalvor {

class HuxTrackingDlg;
struct HuxTrackingReference;
class JobWizardRunningPage;

class HuxTrackingRun {
public:
  HuxTrackingRun(HuxTrackingDlg* wizard, JobWizardRunningPage* runningPage);
  ~HuxTrackingRun();
  HuxTrackingRun(const HuxTrackingRun&) = delete;
  HuxTrackingRun& operator=(const HuxTrackingRun&) = delete;

  // Copies the pages' inputs into the job; throws what the job's setup throws.
  void setup();
  // Tracks the resolved object in the calling (GUI) thread; returns when the run is over.
  void run(const HuxTrackingReference& reference);
  // Asks a running job to stop at its next test of the cancel flag.
  void cancel();
  // The result of the last picked-slice or 2D line run; null before one.
  vtkSmartPointer<vtkPolyData> displayData() const;

private:
  struct Job;
  std::unique_ptr<Job> m_job;
};

} // namespace Kalvor
