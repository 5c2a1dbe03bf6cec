/*
 * The wizard's pages hold the user's choices until the run, when settings copies them into one
 * struct for the job. runJob then blocks until the job returns, lets postProcess mark the output
 * folder and announce the end, and finally has showJobDescription put up a summary. Messages reach
 * the running page either queued as events or appended directly, so their order on screen can
 * differ from the order of the calls.
 */
#include "HuxDataGenHuxSeismicDlg.h"

#include "HuxDataGenHuxSeismicJob.h"
#include "HuxSeismicInputPage.h"
#include "HuxSeismicOutputPage.h"
#include "HuxSeismicParaPage.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingReference.h"

#include "BoolText.h"
#include "JobInfoEvent.h"
#include "JobWizardRunningPage.h"
#include "SeismicAttributeWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

namespace Kalvor {

namespace {

// postEvent takes ownership of the event, so it has to come from new. The text shows only once the
// event loop delivers it, not when this returns.
void post(JobWizardRunningPage* page, const QString& text)
{
  QCoreApplication::postEvent(page, new JobInfoEvent(text));
}

} // namespace

HuxDataGenHuxSeismicDlg::HuxDataGenHuxSeismicDlg(QWidget* parent, Qt::WindowFlags flags) : JobWizard(parent, flags)
{
  setWindowTitle(tr("HUX Seismic Generation"));
  m_input = new HuxSeismicInputPage(this);
  setupInputPage(m_input);
  m_para = new HuxSeismicParaPage(this);
  setupParaPage(m_para);
  m_output = new HuxSeismicOutputPage(this);
  setupOutputPage(m_output);
  setupRunningPage(new JobWizardRunningPage(this));
  // The first argument is the wizard the job works for, the second its QObject parent, which
  // deletes the job with the dialog.
  m_job = new HuxDataGenHuxSeismicJob(this, this);
  connect(m_input->seismicField(), &QLineEdit::textChanged, this, &JobWizard::inputPageChanged);
  connect(m_output->folderField(), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  connect(m_output->zMultiplication(), qOverload<int>(&QSpinBox::valueChanged), this, &JobWizard::outputPageChanged);
  connect(m_output->reflectorWidth(), qOverload<int>(&QSpinBox::valueChanged), this, &JobWizard::outputPageChanged);
  connect(m_output->amplitudes(), &QCheckBox::stateChanged, this, &JobWizard::outputPageChanged);
}

HuxDataGenHuxSeismicDlg::~HuxDataGenHuxSeismicDlg() = default;

HuxSeismicGenSettings HuxDataGenHuxSeismicDlg::settings() const
{
  HuxSeismicGenSettings s;
  s.input = m_input->seismicField()->text();
  s.attribute = m_input->attributeChooser()->currentText();
  s.folder = m_output->folderField()->text();
  s.tracking = m_para->criteria()->settings();
  s.zMultiplication = m_output->zMultiplication()->value();
  s.reflectorWidth = m_output->reflectorWidth()->value();
  s.generateAmplitudes = m_output->amplitudes()->isChecked();
  // checkedId is -1 when no button is checked, which becomes HuxOverwrite. Other ids are cast as
  // they are, so the buttons' ids have to match the values of HuxExistingCubeAction.
  const int action = m_output->existingCubeAction()->checkedId();
  s.existingCubeAction = action < 0 ? HuxOverwrite : HuxExistingCubeAction(action);
  return s;
}

void HuxDataGenHuxSeismicDlg::runJob()
{
  post(runningPage(), tr("Job is started at ") + QTime::currentTime().toString(Qt::TextDate));
  // The job for a bricked cube processes events while it runs, so a button left enabled could act
  // in the middle of the run.
  backButton()->setEnabled(false);
  finishButton()->setEnabled(false);
  cancelButton()->setEnabled(false);
  m_job->setSettings(settings());
  m_job->run();
  backButton()->setEnabled(true);
  finishButton()->setEnabled(true);
  cancelButton()->setEnabled(true);
  postProcess();
  showJobDescription();
}

// The job's run gives back no result, so the closing line says that it has ended, not that it
// succeeded. The folder is looked up again from its text; if none is found, only the marking is
// left out.
void HuxDataGenHuxSeismicDlg::postProcess()
{
  const DBaseRef<DBaseObject> folder = resolveTrackingReference(m_output->folderField()->text()).object;
  if (!folder.null())
    folder.mark_modified();
  post(runningPage(), tr("Process of ") + m_input->seismicField()->text() + tr(" is finished at ") +
                          QTime::currentTime().toString(Qt::TextDate));
  offerAnotherRun();
  QApplication::beep();
}

void HuxDataGenHuxSeismicDlg::showJobDescription()
{
  JobWizardRunningPage* page = runningPage();
  // clear works at once while post only queues, so a message still queued here appears after the
  // clearing and above the description.
  page->messageView()->clear();
  page->stepProgressBar()->hide();
  page->itemProgressBar()->hide();
  const HuxTrackStopCriteriaWidget& c = *m_para->criteria();
  QString d;
  d += tr("JOB DESCRIPTION") + "\n";
  d += tr("Input seismic dataset: ") + m_input->seismicField()->text() + "\n";
  d += tr("Output seismic dataset: ") + m_output->folderField()->text() + "\n";
  d += tr("Parameters setting:") + "\n";
  d += tr("Snap mode: ") + c.snapModeText() + "\n";
  d += tr("Use camel tracking: %1").arg(boolToQString(c.useCamels())) + "\n";
  d += tr("Use gradient tracking: %1").arg(boolToQString(c.useGradient())) + "\n";
  d += tr("Use backtrack quality control algorighm during tracking: %1").arg(boolToQString(c.useBacktrack())) + "\n";
  d += tr("Use deletion of line segments during tracking: %1").arg(boolToQString(c.useDeletion()));
  // The kind of deletion goes on the same line, so the line break is added only after it.
  if (c.useDeletion())
    d += c.deleteShortSegments() ? " - short" : " - long";
  d += "\n";
  d += tr("Use amplitude average when considering stop criteria: %1").arg(boolToQString(c.useAverage())) + "\n";
  d += tr("Use amplitude deviation from extreme min/max as a stop criterium: %1").arg(boolToQString(c.useDeviation())) +
       "\n";
  d += tr("Use dT as a stop criterium: %1").arg(boolToQString(c.useDT())) + "\n";
  d += tr("Use dT2 as a stop criterium: %1").arg(boolToQString(c.useDT2())) + "\n";
  d += tr("Use d(dT) as a stop criterium: %1").arg(boolToQString(c.useDDT())) + "\n";
  d += tr("Use look ahead when stop criteria met: %1").arg(boolToQString(c.useLookAhead())) + "\n";
  d += tr("Z multiplication: %1").arg(m_output->zMultiplication()->value()) + "\n";
  d += tr("Reflector width: %1").arg(m_output->reflectorWidth()->value()) + "\n";
  d += tr("Generate amplitudes: %1").arg(boolToQString(m_output->amplitudes()->isChecked())) + "\n";
  post(page, d);
}

// Appends directly, so this text can appear ahead of lines that post queued earlier.
void HuxDataGenHuxSeismicDlg::updateJobRunningInfo(QString text)
{
  runningPage()->messageView()->appendPlainText(text);
}

} // namespace Kalvor
