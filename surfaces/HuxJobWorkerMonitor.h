#pragma once
// Lets a pick report to a thread job's running page: each line is posted as
// an event, so it is safe from the job's thread.

#include "HuxPickMonitor.h"
#include "JobWorker.h"

namespace Kalvor {

class HuxJobWorkerMonitor : public HuxPickMonitor {
public:
  explicit HuxJobWorkerMonitor(JobWorker* job) : m_job(job) {}
  void postInfo(const QString& line) override { m_job->updateRunningInfo(line); }

private:
  JobWorker* m_job;
};

} // namespace Kalvor
