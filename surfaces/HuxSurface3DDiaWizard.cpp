/*
 * Feeds the page fields of a surface generation wizard into a threaded job and reports on the run.
 * Field edits reach the page-change handlers through signals, and runJob reads the fields afresh
 * through jobInputs. Derived classes supply the parameter part through virtual calls.
 * setupSurfacePages has to come first, since the other methods use the pages and job unchecked.
 */
#include "HuxSurface3DDiaWizard.h"

#include "HuxSurface3DDiaInputPage.h"
#include "HuxSurface3DDiaJob.h"
#include "HuxSurface3DDiaOutputPage.h"
#include "HuxSurfaceReference.h"
#include "HuxSurfaceWizardSteps.h"

#include "JobWizardParaPage.h"
#include "JobWizardRunningPage.h"

#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

HuxSurface3DDiaWizard::HuxSurface3DDiaWizard(QWidget* parent) : JobWizard(parent)
{
  setWindowTitle(tr("HUX Surface Generation"));
}

HuxSurface3DDiaWizard::~HuxSurface3DDiaWizard()
{
  // The job is a child of the wizard and is deleted with it; destroying a QThread that still runs
  // aborts the program, so this blocks until it ends.
  if (m_job)
    m_job->wait();
}

void HuxSurface3DDiaWizard::setupSurfacePages(HuxSurface3DDiaInputPage* input, JobWizardParaPage* para,
                                              HuxSurface3DDiaOutputPage* output, HuxSurface3DDiaJob* job)
{
  m_input = input;
  setupInputPage(m_input);
  connect(m_input->seismicField(), &QLineEdit::textChanged, this, &HuxSurface3DDiaWizard::inputSeismicChanged);
  // Kinds 0 to 3 are inline, crossline, inline diagonal and crossline diagonal, the order
  // showJobDescription prints and jobInputs fills.
  for (int kind = 0; kind < 4; ++kind)
    connect(m_input->trackingField(kind), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  setupParaPage(para);
  m_output = output;
  setupOutputPage(m_output);
  connect(m_output->outputField(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  setupRunningPage(new JobWizardRunningPage(this));
  m_job = job;
  m_job->setParent(this);
  // The thread emits finished, but the wizard is the receiver, so postProcess runs in the wizard's
  // thread and may touch widgets.
  connect(m_job, &QThread::finished, this, &HuxSurface3DDiaWizard::postProcess);
}

void HuxSurface3DDiaWizard::inputSeismicChanged(const QString& text)
{
  const DBaseRef<DBaseObject> seismic = resolveSeismicReference(text);
  pageHasChanged(m_input);
  m_output->setSeismic(seismic);
  seismicChosen(seismic);
}

HuxSurfaceJobInputs HuxSurface3DDiaWizard::jobInputs() const
{
  HuxSurfaceJobInputs in;
  in.seismic = m_input->seismicField()->text();
  for (int kind = 0; kind < 4; ++kind)
    in.tracking[kind] = m_input->trackingField(kind)->text();
  in.output = m_output->outputField()->text();
  readParameters(in.values);
  return in;
}

void HuxSurface3DDiaWizard::runJob() { startSurfaceJob(*this, *m_job, jobInputs(), tr("Job is started at ")); }

void HuxSurface3DDiaWizard::nextButtonPushed(QWidget* page)
{
  // Each forward step from the parameter page replaces the output name, even one typed by hand;
  // during a run the field stays as it is.
  if (page == paraPage() && !m_job->isRunning())
    m_output->outputField()->setText(outputName());
  JobWizard::nextButtonPushed(page);
}

void HuxSurface3DDiaWizard::postProcess() { finishSurfaceJob(*this, tr("Job is finished at "), tr("Finish")); }

void HuxSurface3DDiaWizard::showJobDescription()
{
  // During a run the page keeps its text, and only Finish is disabled.
  if (m_job->isRunning()) {
    finishButton()->setEnabled(false);
    return;
  }
  clearRunningPage(*this);
  const QString nl = tr("\n");
  QString text = tr("JOB DESCRIPTION") + nl;
  text += tr("Input seismic dataset: ") + m_input->seismicField()->text() + nl;
  text += tr("Inline tracking dataset: ") + m_input->trackingField(0)->text() + nl;
  text += tr("Crossline tracking dataset: ") + m_input->trackingField(1)->text() + nl;
  text += tr("Inline diagonal tracking dataset: ") + m_input->trackingField(2)->text() + nl;
  text += tr("Crossline diagonal tracking dataset: ") + m_input->trackingField(3)->text() + nl;
  text += tr("Output surface storage: ") + m_output->outputField()->text() + nl;
  text += tr("Parameter setting:") + nl;
  text += parameterDescription(nl);
  postRunningLine(*this, text);
}

} // namespace Kalvor
