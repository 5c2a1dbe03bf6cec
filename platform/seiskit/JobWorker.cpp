/*
 * Posts a job's messages and progress as events to a receiver that is found anew at every report,
 * so a change of receiver counts from the next one. The flag m_runEnded is set in the job's thread
 * by finished() and cleared by start(); it tells a thread still inside run() from one that is only
 * winding down.
 */
#include "JobWorker.h"

#include "JobInfoEvent.h"
#include "JobProgressEvent.h"

#include <QCoreApplication>

#include <exception>

namespace Kalvor {

namespace {
std::atomic<JobWorker::RunningPageLookup> runningPageLookup{nullptr};
} // namespace

void JobWorker::setRunningPageLookup(RunningPageLookup lookup) { runningPageLookup.store(lookup); }

JobWorker::JobWorker(JobWizard* wizard, QObject* parent) : QThread(parent), m_wizard(wizard)
{
  // finished() is emitted in the job's thread once run() has returned.
  connect(this, &QThread::finished, this, [this] { m_runEnded.store(true); }, Qt::DirectConnection);
}

JobWorker::~JobWorker() { wait(); }

void JobWorker::start(QThread::Priority priority)
{
  if (isRunning()) {
    // isRunning() is true in both states, so the flag decides: inside run() the call is dropped,
    // after it the wait is short.
    if (!m_runEnded.load())
      return;
    wait();
  }
  // Cleared before the thread starts: done afterwards, it could wipe out the mark of a very short
  // run that had already ended.
  m_runEnded.store(false);
  QThread::start(priority);
}

void JobWorker::setEventReceiver(QObject* receiver) { m_receiver.store(receiver); }

QObject* JobWorker::eventReceiver() const
{
  if (QObject* receiver = m_receiver.load())
    return receiver;
  const RunningPageLookup lookup = runningPageLookup.load();
  return m_wizard != nullptr && lookup != nullptr ? lookup(m_wizard) : nullptr;
}

void JobWorker::updateRunningInfo(const QString& text)
{
  if (QObject* receiver = eventReceiver())
    QCoreApplication::postEvent(receiver, new JobInfoEvent(text));
}

void JobWorker::updateRunningProgress(int percent, int progressType)
{
  if (QObject* receiver = eventReceiver())
    QCoreApplication::postEvent(receiver, new JobProgressEvent(percent, progressType));
}

bool JobWorker::runReportingErrors(const std::function<void()>& body)
{
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    updateRunningInfo(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    updateRunningInfo(tr("The job stopped on an unknown error."));
  }
  return false;
}

} // namespace Kalvor
