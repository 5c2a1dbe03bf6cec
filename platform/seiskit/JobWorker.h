#pragma once
// Base of a job that runs in its own thread (or, for a few jobs, is run
// directly in the GUI thread). The job reports to its event receiver: the
// wizard's running page unless another receiver is set. updateRunningInfo and
// updateRunningProgress post events, so they are safe from any thread; with no
// receiver they report nothing.
//
// A derived job overrides run(). An exception must not leave run(): it would
// end the process. runReportingErrors runs a body and turns what it throws into
// a line for the receiver.

#include <QThread>

#include <atomic>
#include <functional>

namespace Kalvor {

class JobWizard;

class JobWorker : public QThread {
  Q_OBJECT
public:
  // wizard may be null: a job used without a wizard reports to the receiver set.
  explicit JobWorker(JobWizard* wizard, QObject* parent = nullptr);
  // Waits for a running thread to end: a QThread must not be destroyed running.
  ~JobWorker() override;

  JobWizard* wizard() const { return m_wizard; }
  // Set before the thread starts; null goes back to the wizard's running page.
  void setEventReceiver(QObject* receiver);
  QObject* eventReceiver() const;

  // A thread that has emitted finished() may still be winding down when
  // postProcess re-enables the buttons; QThread::start would then do nothing
  // and the run would be lost. This waits for such a thread before starting.
  // A job still inside run() is not started twice.
  void start(QThread::Priority priority = QThread::InheritPriority);

  // This library knows wizards by name only: the wizard library tells it how
  // a wizard's running page is found when it is loaded.
  using RunningPageLookup = QObject* (*)(const JobWizard*);
  static void setRunningPageLookup(RunningPageLookup lookup);

  void updateRunningInfo(const QString& text);
  // progressType: 2235 inside one step, 2236 over items (JobProgressEventType).
  void updateRunningProgress(int percent, int progressType);

protected:
  // Returns false when the body threw; its message went to the receiver.
  bool runReportingErrors(const std::function<void()>& body);

private:
  JobWizard* m_wizard;
  std::atomic<QObject*> m_receiver{nullptr};
  std::atomic<bool> m_runEnded{false};
};

} // namespace Kalvor
