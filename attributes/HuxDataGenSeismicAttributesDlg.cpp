/*
 * Connects the wizard's input, parameter and output pages to one attributes job that runs in its
 * own thread. Edits on the pages trigger the wizard's page checks and keep the parameter page's
 * cube in step with the seismic text. On Finish the pages are collected into a settings object,
 * handed to the job and the thread is started; its finished signal leads back to postProcess.
 * Messages reach the running page as posted events.
 */
#include "HuxDataGenSeismicAttributesDlg.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributePageExternalCube.h"
#include "HuxAttributePageFacies.h"
#include "HuxAttributePageRMS.h"
#include "HuxAttributePageUserDefined.h"
#include "HuxSeismicAttributesInputPage.h"
#include "HuxSeismicAttributesOutputPage.h"
#include "HuxSeismicAttributesParaPage.h"

#include "HuxAttributeNames.h"
#include "HuxSeismicObject.h"
#include "HuxSurfaceReference.h"
#include "JobInfoEvent.h"
#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

namespace Kalvor {

HuxDataGenSeismicAttributesDlg::HuxDataGenSeismicAttributesDlg(QWidget* parent, Qt::WindowFlags flags)
    : JobWizard(parent, flags), m_input(new HuxSeismicAttributesInputPage),
      m_para(new HuxSeismicAttributesParaPage), m_output(new HuxSeismicAttributesOutputPage), m_job(nullptr)
{
  setWindowTitle(tr("HUX Seismic Attributes Generation"));
  setupInputPage(m_input);
  connect(m_input->seismicEdit(), &QLineEdit::textChanged, this,
          &HuxDataGenSeismicAttributesDlg::inputSeismicChanged);
  connect(m_input->surfaceEdit(), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  setupParaPage(m_para);
  // activated fires only when the user picks an entry, not when code changes the current index.
  connect(m_para->attributeTypeBox(), QOverload<int>::of(&QComboBox::activated), this, [this] {
    pageHasChanged(m_para);
  });
  connect(m_para, &HuxSeismicAttributesParaPage::externalCubeChanged, this, [this] { pageHasChanged(m_para); });
  setupOutputPage(m_output);
  // Choosing a type names the attribute after it.
  connect(m_para->attributeTypeBox(), &QComboBox::textActivated, m_output->attributeEdit(),
          &QLineEdit::setText);
  connect(m_output->attributeEdit(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  // Resolves the seismic text anew at each call, so the name is checked against the cube and
  // surface entered at that moment. Without a resolvable cube there is nothing to check against
  // and the answer is an empty string.
  m_output->datasetRefusal = [this](const QString& name) {
    const DBaseRef<DBaseObject> seismic = resolveSeismicReference(m_input->seismicEdit()->text());
    return seismic.null() ? QString()
                          : huxAttributePageRefusal(HuxSeismicObject(seismic), m_input->surfaceEdit()->text(), name);
  };
  setupRunningPage(new JobWizardRunningPage);
  m_job = new HuxAttributeCalJob(this);
  // The signal comes from the worker thread, but the dialog lives in the GUI thread, so Qt queues
  // the call and the widgets are touched only there. postProcess is virtual, so the override below
  // runs.
  connect(m_job, &QThread::finished, this, &JobWizard::postProcess);
}

// Deletes the job ahead of the base class destructors. Its deletion also removes it from the
// dialog's children, so Qt does not delete it a second time.
HuxDataGenSeismicAttributesDlg::~HuxDataGenSeismicAttributesDlg() { delete m_job; }

// postEvent takes ownership of the event and returns at once; the text appears when the event loop
// delivers it.
void HuxDataGenSeismicAttributesDlg::post(const QString& text)
{
  QCoreApplication::postEvent(runningPage(), new JobInfoEvent(text));
}

// Runs at every edit of the text, so an incomplete reference can leave the parameter page with a
// null cube.
void HuxDataGenSeismicAttributesDlg::inputSeismicChanged(const QString& text)
{
  pageHasChanged(m_input);
  m_para->seismic = resolveSeismicReference(text);
}

HuxAttributeJobSettings HuxDataGenSeismicAttributesDlg::settings() const
{
  HuxAttributeJobSettings s;
  s.seismicReference = m_input->seismicEdit()->text();
  s.surfaceDataset = m_input->surfaceEdit()->text();
  s.startTime = m_input->startTimeBox()->value();
  s.endTime = m_input->endTimeBox()->value();
  s.attributeName = m_output->attributeEdit()->text();
  m_para->fillSettings(s);
  return s;
}

void HuxDataGenSeismicAttributesDlg::runJob()
{
  // Must precede start: the thread works from this copy, and later edits on the pages do not reach
  // it.
  m_job->settings = settings();
  finishButton()->setEnabled(false);
  cancelButton()->setEnabled(false);
  m_job->start(QThread::NormalPriority);
  post(tr("Job is started at ") + QTime::currentTime().toString());
}

void HuxDataGenSeismicAttributesDlg::postProcess()
{
  post(tr("Job is finished at ") + QTime::currentTime().toString());
  offerAnotherRun();
  QApplication::beep();
}

void HuxDataGenSeismicAttributesDlg::showJobDescription()
{
  // A running job reports on this same page, and going on would clear its messages and hide its
  // progress bars.
  if (m_job->isRunning())
    return;
  runningPage()->messageView()->clear();
  runningPage()->stepProgressBar()->hide();
  runningPage()->itemProgressBar()->hide();
  const QString end = tr("\n");
  post(tr("JOB DESCRIPTION") + end + tr("Input seismic dataset : ") + m_input->seismicEdit()->text() + end +
       tr("Input surface dataset : ") + m_input->surfaceEdit()->text() + end + tr("Attribute type : ") +
       m_para->attributeTypeBox()->currentText() + end + tr("Output dataset : ") +
       m_output->attributeEdit()->text() + end);
}

} // namespace Kalvor
