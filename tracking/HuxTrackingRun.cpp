/*
 * Wraps the tracking job behind a private struct, so users of the header need not see the job's
 * type; each call is passed on to that one job.
 */
#include "HuxTrackingRun.h"

#include "HuxTrackingStandInJob.h"

namespace Kalvor {

struct HuxTrackingRun::Job {
  HuxTrackingStandInJob job;
  Job(HuxTrackingDlg* wizard, JobWizardRunningPage* page) : job(wizard, page) {}
};

HuxTrackingRun::HuxTrackingRun(HuxTrackingDlg* wizard, JobWizardRunningPage* runningPage)
    : m_job(std::make_unique<Job>(wizard, runningPage))
{
}

// Defaulted here because unique_ptr needs the complete Job type to delete it.
HuxTrackingRun::~HuxTrackingRun() = default;

void HuxTrackingRun::setup() { m_job->job.setup(); }

void HuxTrackingRun::run() { m_job->job.run(); }

// Only raises a flag; this call does not itself wait for run() to end.
void HuxTrackingRun::cancel() { m_job->job.cancelRequested = true; }

vtkSmartPointer<vtkPolyData> HuxTrackingRun::displayData() const { return m_job->job.displayData; }

} // namespace Kalvor
