/*
 * Copies the choices of the wizard's pages into the members and tracks the one cube slice that the
 * seismic field names. setup() has to come before run(), which takes the snap mode and both sets
 * of criteria from the members. The reference text is read from its field when run() starts, and
 * the resulting horizons are left in displayData.
 */
#include "HuxTrackingStandInJob.h"

#include "DBaseSeismicBrickCube.h"
#include "HuxSliceTracker.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingInputPage.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingParaPage.h"
#include "HuxTrackingPreview.h"
#include "HuxTrackingReference.h"
#include "JobWizardRunningPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace Kalvor {

HuxTrackingStandInJob::HuxTrackingStandInJob(HuxTrackingDlg* wizard, JobWizardRunningPage* page)
    : trackingWizard(wizard), runningPage(page)
{
}

HuxTrackingStandInJob::~HuxTrackingStandInJob() = default;

void HuxTrackingStandInJob::setup()
{
  const HuxTrackingInputPage& input = *trackingWizard->trackingInputPage();
  const HuxTrackingOutputPage& output = *trackingWizard->trackingOutputPage();
  extraStep = input.extraStep();
  useNewLineTracker = input.newLineTracker()->isChecked();
  guidingEnabled = input.dipSteering()->isChecked();
  dipGuide = input.dipGuide();
  azimuthGuide = DBaseRef<DBaseSeismicBrickCube>(input.azimuthGuide());
  using P = HuxTrackingOutputPage;
  line2DDataset = output.nameField(P::Line2D)->text();
  // A direction counts as enabled only with its switch on and a name given: a checked switch with
  // an empty name stays off, while the name is copied either way.
  const auto direction = [&output](P::Dataset d, bool& enabled, QString& name) {
    name = output.nameField(d)->text();
    enabled = output.directionSwitch(d)->isChecked() && !name.isEmpty();
  };
  direction(P::Inline, inlineEnabled, inlineDataset);
  direction(P::Crossline, crosslineEnabled, crosslineDataset);
  direction(P::InlineDiagonal, inlineDiagonalEnabled, inlineDiagonalDataset);
  direction(P::CrosslineDiagonal, crosslineDiagonalEnabled, crosslineDiagonalDataset);
  HuxTrackStopCriteriaWidget::getCriteria(trackCriteria, stopCriteria, snapMode,
                                          *trackingWizard->trackingParaPage()->criteriaWidget());
}

void HuxTrackingStandInJob::run()
{
  cancelRequested = false;
  const HuxTrackingReference ref = resolveTrackingReference(HuxTrackingInputPage::seismicField()->text());
  // A reference to a whole object, or to something other than a cube, tracks nothing.
  if (ref.isCube() && ref.hasSlice()) {
    HuxTrackingPreview section;
    if (section.loadSection(ref, QString())) {
      HuxSliceTracker& tracker = *section.tracker();
      // The mode and criteria go in before update(), so that the horizons and the count read after
      // it are those of the wizard's settings.
      tracker.setMode(snapMode);
      tracker.trackCriteria() = trackCriteria;
      tracker.stopCriteria() = stopCriteria;
      tracker.update();
      displayData = section.horizons();
      runningPage->setInfoMessage(QStringLiteral("%1 horizons tracked on %2").arg(tracker.result().size()).arg(ref.slice));
    }
  }
  QApplication::beep();
}

} // namespace Kalvor
