/*
 * Joins the input, parameter and output pages to one tracking job and carries their settings into
 * it. The text of the seismic field is the link between them: the handlers resolve it again when
 * they need it, while a run resolves it once into m_runReference and uses that until its result is
 * shown. runJob puts runTracking between startRunning and stopRunning, which switch the finish
 * button from starting to cancelling and back. Messages go to the running page as posted events,
 * so they appear when events are next processed.
 */
#include "HuxTrackingDlg.h"

#include "ColorPaletteWidget.h"
#include "HuxDisplay.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingNames.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingParaPage.h"
#include "HuxTrackingReference.h"
#include "HuxTrackingRun.h"
#include "JobInfoEvent.h"
#include "JobWizardRunningPage.h"
#include "KvHostData.h"
#include "KvPropCollection.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

#include <exception>

namespace Kalvor {

HuxTrackingDlg::HuxTrackingDlg(QWidget* parent, Qt::WindowFlags flags) : JobWizard(parent, flags)
{
  setModal(false);
  setWindowTitle(tr("HUX Seismic Tracking Generation"));

  m_inputPage = new HuxTrackingInputPage(this);
  // The field is a static that belongs to the input page made last. The page therefore has to
  // exist before this connect; right after its construction the field is its own.
  connect(HuxTrackingInputPage::seismicField(), &QLineEdit::textChanged, this, &HuxTrackingDlg::inputSeismicChanged);
  connect(m_inputPage, &HuxTrackingInputPage::guidingHasChanged, this, &JobWizard::inputPageChanged);
  setupInputPage(m_inputPage);

  m_paraPage = new HuxTrackingParaPage(this);
  setupParaPage(m_paraPage);

  m_outputPage = new HuxTrackingOutputPage(this);
  using P = HuxTrackingOutputPage;
  for (P::Dataset d : {P::Line2D, P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal})
    connect(m_outputPage->nameField(d), &QLineEdit::textChanged, this, &JobWizard::outputPageChanged);
  // A direction switched off no longer writes its dataset: its name stops mattering.
  for (P::Dataset d : {P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal})
    connect(m_outputPage->directionSwitch(d), &QCheckBox::toggled, this, &JobWizard::outputPageChanged);
  setupOutputPage(m_outputPage);

  auto* running = new JobWizardRunningPage(this);
  setupRunningPage(running);

  m_job = std::make_unique<HuxTrackingRun>(this, running);
}

// Defined here, where HuxTrackingRun is a complete type: the header only declares it, and
// std::unique_ptr needs the full type to delete the job.
HuxTrackingDlg::~HuxTrackingDlg() = default;

// The event must come from new, because postEvent takes ownership and Qt deletes it after
// delivery.
void HuxTrackingDlg::post(const QString& text) { QCoreApplication::postEvent(runningPage(), new JobInfoEvent(text)); }

// Fits the output page to the new reference: a slice turns both name groups off, a line leaves
// only the line group on, a cube only the cube group. Text that resolves to none of these leaves
// the groups as they were.
void HuxTrackingDlg::inputSeismicChanged(QString text)
{
  pageHasChanged(m_inputPage);
  const HuxTrackingReference ref = resolveTrackingReference(text);
  if (ref.hasSlice()) {
    m_outputPage->lineGroup()->setEnabled(false);
    m_outputPage->cubeGroup()->setEnabled(false);
    m_outputPage->userOptions()->show();
    return;
  }
  m_outputPage->setSeismicReference(ref.object);
  if (ref.isLine()) {
    m_outputPage->lineGroup()->setEnabled(true);
    m_outputPage->cubeGroup()->setEnabled(false);
    m_outputPage->userOptions()->show();
  } else if (ref.isCube()) {
    m_outputPage->lineGroup()->setEnabled(false);
    m_outputPage->cubeGroup()->setEnabled(true);
    m_outputPage->userOptions()->hide();
  }
}

// Hands the choices of the page being left to a later page before the base class handles the
// button. The default names wait until the parameter page is left, because they are built from its
// criteria.
void HuxTrackingDlg::nextButtonPushed(QWidget* page)
{
  if (page == m_inputPage)
    m_paraPage->disableGradient(m_inputPage->dipSteering()->isChecked());
  else if (page == m_paraPage)
    m_outputPage->setNames(defaultOutputNames(resolveTrackingReference(HuxTrackingInputPage::seismicField()->text()),
                                              m_paraPage->criteriaWidget()->settings()));
  JobWizard::nextButtonPushed(page);
}

void HuxTrackingDlg::showJobDescription()
{
  runningPage()->messageView()->clear();
  runningPage()->stepProgressBar()->hide();
  runningPage()->itemProgressBar()->hide();
  const QString text = HuxTrackingInputPage::seismicField()->text();
  post(trackingJobDescription(text, resolveTrackingReference(text), m_paraPage->criteriaWidget()->settings()));
}

void HuxTrackingDlg::runJob()
{
  // The job runs in the GUI thread, so an event handled during the run could lead back here; the
  // flag makes such a call do nothing.
  if (m_running)
    return;
  startRunning();
  runTracking();
  stopRunning();
}

void HuxTrackingDlg::startRunning()
{
  m_running = true;
  // Qt does not apply a change of modality to a visible window, so the dialog is hidden first and
  // then shown again.
  hide();
  setModal(true);
  show();
  // Without this disconnect one click on "Cancel" would reach both runJob and cancelJob.
  disconnect(finishButton(), &QPushButton::clicked, this, &JobWizard::runJob);
  connect(finishButton(), &QPushButton::clicked, this, &HuxTrackingDlg::cancelJob);
  finishButton()->setText(tr("Cancel"));
  finishButton()->setEnabled(true);
  cancelButton()->setEnabled(false);
}

// A failure anywhere in the run becomes a line on the running page; the
// closing lines follow and the buttons come back in every case.
void HuxTrackingDlg::runTracking()
{
  // The object is resolved once for the whole run.
  m_runReference = resolveTrackingReference(HuxTrackingInputPage::seismicField()->text());
  try {
    m_job->setup();
    post(QStringLiteral("Job is started at ") + QTime::currentTime().toString(Qt::TextDate));
    m_clock.start();
    m_job->run(m_runReference);
  } catch (const std::exception& e) {
    post(tr("Tracking failed: %1").arg(QString::fromLocal8Bit(e.what())));
  }
  // If setup() throws in the first run, the clock was never started, and elapsed() of an invalid
  // QElapsedTimer is undefined. Started here, it gives a time near zero.
  if (!m_clock.isValid())
    m_clock.start();
  // A try block of its own: this step also follows a failed job, and a display error gets its own
  // message.
  try {
    postProcess();
  } catch (const std::exception& e) {
    post(tr("The result could not be displayed: %1").arg(QString::fromLocal8Bit(e.what())));
  }
}

void HuxTrackingDlg::stopRunning()
{
  disconnect(finishButton(), &QPushButton::clicked, this, &HuxTrackingDlg::cancelJob);
  connect(finishButton(), &QPushButton::clicked, this, &JobWizard::runJob);
  offerAnotherRun();
  hide();
  setModal(false);
  show();
  // Cleared last, so runJob stays blocked until the dialog is non-modal and visible again.
  m_running = false;
}

// Only passes the request on. The dialog leaves its running state when run() returns and runJob
// reaches stopRunning.
void HuxTrackingDlg::cancelJob() { m_job->cancel(); }

void HuxTrackingDlg::postProcess()
{
  const HuxTrackingReference& ref = m_runReference;
  // A run over a whole cube skips the display and goes straight to the closing lines.
  if ((ref.isCube() && ref.hasSlice()) || ref.isLine())
    showResult();
  post(tr("Job is finished at ") + QTime::currentTime().toString(Qt::TextDate));
  // elapsed() counts milliseconds, so 2500 is shown as "2.5s".
  post(QStringLiteral("Elapsed time is %1s").arg(m_clock.elapsed() / 1000.0));
}

void HuxTrackingDlg::showResult()
{
  vtkSmartPointer<vtkPolyData> data = m_job->displayData();
  if (!data) {
    post(tr("No tracking data can be displayed. Please check you seismic data or tracking criteria"));
    return;
  }
  const QColor colour = m_outputPage->displayColor()->get_color();
  displayDataSet(data, m_displayHolder, &colour, m_outputPage->displayThickness()->value());
  // The object is the one resolved at the start of the run, but the criteria are read from the
  // parameter page at this moment, as are colour and thickness from the output page.
  const QString name = resultDisplayName(m_runReference, m_paraPage->criteriaWidget()->settings());
  StaticWrapper<vtkDataSet>::activeKvObject = data;
  TreatData(QStringLiteral("poly"));
  TclList(tcl_interp(), QStringLiteral("mhi")).app(name).eval(false);
}

} // namespace Kalvor
