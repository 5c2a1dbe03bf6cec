/*
 * Moves the state of the wizard's input, output and parameter pages into one tracking job, then
 * starts that job, flags it to stop and hands back its geometry. run() does not call setup(), so
 * setup() has to come first, and names or check boxes edited afterwards reach the job only through
 * another setup(). All methods share the single job object created in the constructor.
 */
#include "HuxTrackingRun.h"

#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingJob.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingParaPage.h"
#include "HuxRunningPageMonitor.h"
#include "SeismicAttributeWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace Kalvor {

// Keeps the job and its monitor together, since the job is given the monitor's address.
struct HuxTrackingRun::Job {
  HuxTrackingDlg* wizard;
  HuxTrackingJob job;
  HuxRunningPageMonitor monitor;
  Job(HuxTrackingDlg* w, JobWizardRunningPage* page) : wizard(w), job(w, page), monitor(page)
  {
    // Without a page the job gets no monitor from here.
    if (page)
      job.setMonitor(&monitor);
  }
};

HuxTrackingRun::HuxTrackingRun(HuxTrackingDlg* wizard, JobWizardRunningPage* runningPage)
    : m_job(std::make_unique<Job>(wizard, runningPage))
{
}

// Defined here because unique_ptr needs the complete Job type to delete it.
HuxTrackingRun::~HuxTrackingRun() = default;

// The job's inputs, copied from the wizard's pages before it runs.
void HuxTrackingRun::setup()
{
  HuxTrackingJob& job = m_job->job;
  const HuxTrackingInputPage& input = *m_job->wizard->trackingInputPage();
  const HuxTrackingOutputPage& output = *m_job->wizard->trackingOutputPage();
  job.seismicReference = HuxTrackingInputPage::seismicField()->text();
  job.extraStep = input.extraStep();
  job.useNewLineTracker = input.newLineTracker()->isChecked();
  job.guidingEnabled = input.dipSteering()->isChecked();
  job.dipGuide = input.dipGuide();
  job.azimuthGuide = DBaseRef<DBaseSeismicBrickCube>(input.azimuthGuide());
  using P = HuxTrackingOutputPage;
  job.line2DDataset = output.nameField(P::Line2D)->text();
  job.lineAttribute = HuxTrackingInputPage::attributeChooser()->currentText();
  const auto direction = [&output](P::Dataset d, bool& enabled, QString& name) {
    name = output.nameField(d)->text();
    // A direction needs both its switch and a name: checked with an empty name gives false.
    enabled = output.directionSwitch(d)->isChecked() && !name.isEmpty();
  };
  direction(P::Inline, job.inlineEnabled, job.inlineDataset);
  direction(P::Crossline, job.crosslineEnabled, job.crosslineDataset);
  direction(P::InlineDiagonal, job.inlineDiagonalEnabled, job.inlineDiagonalDataset);
  direction(P::CrosslineDiagonal, job.crosslineDiagonalEnabled, job.crosslineDiagonalDataset);
  job.setSettings(m_job->wizard->trackingParaPage()->criteriaWidget()->settings());
}

void HuxTrackingRun::run(const HuxTrackingReference& reference) { m_job->job.run(reference); }

// Only sets the flag and returns without waiting for the run to end.
void HuxTrackingRun::cancel() { m_job->job.cancelRequested = true; }

vtkSmartPointer<vtkPolyData> HuxTrackingRun::displayData() const { return m_job->job.displayData; }

} // namespace Kalvor
