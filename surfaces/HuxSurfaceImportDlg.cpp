/*
 * Wires the pages of the import wizard to a worker thread and to the running page. Picking a
 * seismic object on the input page feeds the parameter and output pages, and runJob copies the
 * widgets' values into the job before starting it. Text reaches the running page as posted events,
 * and the thread's finished signal leads back to postProcess.
 */
#include "HuxSurfaceImportDlg.h"

#include "HuxDataBrowser.h"
#include "HuxSurfaceImportInputPage.h"
#include "HuxSurfaceImportJob.h"
#include "HuxSurfaceImportOutputPage.h"
#include "HuxSurfaceImportParaPage.h"
#include "JobInfoEvent.h"
#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

namespace Kalvor {

HuxSurfaceImportDlg::HuxSurfaceImportDlg(QWidget* parent, Qt::WindowFlags flags)
    : JobWizard(parent, flags), m_input(new HuxSurfaceImportInputPage), m_para(new HuxSurfaceImportParaPage),
      m_output(new HuxSurfaceImportOutputPage), m_job(nullptr)
{
  setWindowTitle(tr("HUX Surface Import"));
  setupInputPage(m_input);
  HuxDataBrowser* chooser = m_input->chooser();
  connect(chooser, &HuxDataBrowser::seismicDataChanged, this, &JobWizard::inputPageChanged);
  connect(m_input->interpretationEdit(), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  setupParaPage(m_para);
  setupOutputPage(m_output);
  connect(chooser, &HuxDataBrowser::seismicDataChanged, m_para, &HuxSurfaceImportParaPage::setSeismicDataset);
  connect(chooser, &HuxDataBrowser::seismicDataChanged, m_output, &HuxSurfaceImportOutputPage::setSeismicDataset);
  connect(m_output->outputEdit(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  setupRunningPage(new JobWizardRunningPage);
  // The job knows the wizard but gets no QObject parent, so the destructor has to delete it.
  m_job = new HuxSurfaceImportJob(this);
  // postProcess is virtual, so the signal ends up in this class's override. The dialog lives in
  // the GUI thread, so the call is queued there and not made by the worker.
  connect(m_job, &QThread::finished, this, &JobWizard::postProcess);
}

HuxSurfaceImportDlg::~HuxSurfaceImportDlg() { delete m_job; }

// The event queue takes ownership of a posted event and deletes it, so the event must come from
// new.
void HuxSurfaceImportDlg::post(const QString& text)
{
  QCoreApplication::postEvent(runningPage(), new JobInfoEvent(text));
}

void HuxSurfaceImportDlg::showJobDescription()
{
  // During a run the messages already shown stay, since clearing the view would lose the job's own
  // lines.
  if (m_job->isRunning()) {
    finishButton()->setEnabled(false);
    return;
  }
  // clear acts at once while post queues its event, so the description arrives in an emptied view.
  runningPage()->messageView()->clear();
  runningPage()->stepProgressBar()->hide();
  runningPage()->itemProgressBar()->hide();
  const QString end = tr("\n");
  post(tr("JOB DESCRIPTION") + end + tr("Input seismic dataset : ") + m_input->chooser()->object().name() + end +
       tr("Input interpretation dataset : ") + m_input->interpretationEdit()->text() + end +
       tr("Output dataset : ") + m_output->outputEdit()->text() + end);
}

void HuxSurfaceImportDlg::runJob()
{
  HuxSurfaceImportInputs& inputs = m_job->inputs;
  inputs.interpretation = m_input->interpretationEdit()->text();
  inputs.seismic = m_input->chooser()->object();
  inputs.output = m_output->outputEdit()->text();
  inputs.userGridding = m_para->griddingGroup()->isChecked();
  inputs.deltaInline = m_para->deltaInlineEdit()->text();
  inputs.deltaCrossline = m_para->deltaCrosslineEdit()->text();
  finishButton()->setEnabled(false);
  cancelButton()->setEnabled(false);
  m_job->start(QThread::NormalPriority);
  post(tr("Job is started at ") + QTime::currentTime().toString());
}

// Runs whenever the thread ends, so a run that importAll refused also gets a finish time and the
// offer of another.
void HuxSurfaceImportDlg::postProcess()
{
  post(tr("Job is finished at ") + QTime::currentTime().toString());
  offerAnotherRun();
  QApplication::beep();
}

} // namespace Kalvor
