#pragma once
// A wizard that sets up and runs one job: an input, a parameter and an output
// page, then the running page where the job reports.
//
// A derived wizard hands its pages over in that order (setupInputPage,
// setupParaPage, setupOutputPage, setupRunningPage) and defines the job's
// description, runJob and postProcess. The finish button's clicked() is
// connected to runJob(); a wizard that lets Finish cancel a run swaps that
// connection itself (disconnect(finishButton(), &QPushButton::clicked, this,
// &JobWizard::runJob)). Each time the running page is reached by Next, the
// job description is shown (showJobDescription). A thread job connects its
// finished() to postProcess(), which then runs in the GUI thread.

#include <Wizard.h>

namespace Kalvor {

class JobWizardInputPage;
class JobWizardOutputPage;
class JobWizardParaPage;
class JobWizardRunningPage;

class JobWizard : public Wizard {
  Q_OBJECT
public:
  explicit JobWizard(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~JobWizard() override;

  void setupInputPage(JobWizardInputPage* page);
  void setupParaPage(JobWizardParaPage* page);
  void setupOutputPage(JobWizardOutputPage* page);
  void setupRunningPage(JobWizardRunningPage* page);

  JobWizardInputPage* inputPage() const { return m_input; }
  JobWizardParaPage* paraPage() const { return m_para; }
  JobWizardOutputPage* outputPage() const { return m_output; }
  JobWizardRunningPage* runningPage() const { return m_running; }

public slots:
  // Connected to the edits of the input or output page: Next follows the page.
  void inputPageChanged();
  void outputPageChanged();
  // A derived wizard ends its own version with this one.
  void nextButtonPushed(QWidget* page) override;
  virtual void runJob() = 0;
  virtual void postProcess() = 0;

  // After a run: Finish reads "Run" (the same pages again) and Cancel reads
  // "Finish" (close), both enabled, so that one button says "Finish".
  void offerAnotherRun();

protected:
  // Writes what the job will do on the running page.
  virtual void showJobDescription() = 0;

private slots:
  void pageWasShown(QWidget* page);

private:
  JobWizardInputPage* m_input = nullptr;
  JobWizardParaPage* m_para = nullptr;
  JobWizardOutputPage* m_output = nullptr;
  JobWizardRunningPage* m_running = nullptr;
};

} // namespace Kalvor
