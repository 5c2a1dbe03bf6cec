/*
 * Runs the parameter page: it turns criteria edits and plane drags into new tracking runs and
 * draws the resulting horizons. Both kinds of change set a flag, and trackAndDraw passes on to the
 * tracker just what the flags call for. While the evaluation box is unchecked the flags wait, and
 * checking it brings the preview up to date. Showing the page loads the section named on the input
 * page, which raises both flags again.
 */
#include "HuxTrackingParaPage.h"

#include "HuxDisplay.h"
#include "HuxSliceTracker.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingInputPage.h"
#include "Kv3DView.h"
#include "KvPropCollection.h"
#include "SeisPlaneWidget.h"
#include "SeismicAttributeWidget.h"
#include "StaticWrapper.h"

#include <QColor>
#include <QDebug>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <vtkRenderWindowInteractor.h>

#include <exception>

SeisPlaneCallbackCommand::~SeisPlaneCallbackCommand() = default;

// Lets through interaction events from the plane widget alone. The page pointer is null once the
// page is destroyed, so a late event ends here.
void SeisPlaneCallbackCommand::Execute(vtkObject* caller, unsigned long eventId, void*)
{
  if (page && eventId == vtkCommand::InteractionEvent && caller && caller->IsA("SeisPlaneWidget"))
    page->interactorPlaneChanged();
}

namespace Kalvor {

HuxTrackingParaPage::HuxTrackingParaPage(QWidget* parent, Qt::WindowFlags flags) : JobWizardParaPage(parent, flags)
{
  m_criteria = new HuxTrackStopCriteriaWidget(this, flags, false);
  connect(m_criteria, &HuxTrackStopCriteriaWidget::criteriaUpdate, this, &HuxTrackingParaPage::criteriaChanged);
  m_evaluate = new QGroupBox(tr("Evaluate Parameters"));
  m_evaluate->setCheckable(true);
  m_evaluate->setFlat(true);
  // A checkable group box starts out checked; clearing it before toggled is connected keeps an
  // evaluation from running during construction.
  m_evaluate->setChecked(false);
  connect(m_evaluate, &QGroupBox::toggled, this, &HuxTrackingParaPage::enableParameterEvaluation);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_criteria);
  layout->addWidget(m_evaluate);
  layout->addStretch(1);
  makePlaneWidget();
  // Has to come after m_evaluate is created: criteriaChanged is already connected and reads that
  // box as soon as the criteria widget signals.
  m_criteria->setDefaults();
}

HuxTrackingParaPage::~HuxTrackingParaPage()
{
  // The widget may outlive the page in the view's interactor: it must not call back.
  if (m_callback)
    m_callback->page = nullptr;
  if (m_plane) {
    m_plane->RemoveObserver(m_callback);
    if (m_plane->GetInteractor())
      m_plane->EnabledOff();
  }
}

// Without an active 3D view the plane and its callback stay null. The preview then covers the
// whole section, because trackAndDraw skips setWindow and the tracker keeps the image it was built
// with.
void HuxTrackingParaPage::makePlaneWidget()
{
  Kv3DView* view = StaticWrapper<KvXWI>::activeKvObject;
  if (!view)
    return;
  m_plane = vtkSmartPointer<SeisPlaneWidget>::New();
  m_plane->SetInteractor(view->interactor());
  m_plane->SetRepresentationToOutline();
  m_callback = vtkSmartPointer<SeisPlaneCallbackCommand>::New();
  m_callback->page = this;
  m_plane->AddObserver(vtkCommand::InteractionEvent, m_callback, 0.0f);
}

void HuxTrackingParaPage::criteriaChanged()
{
  // Set even while evaluation is off, so that checking the box later picks up the change.
  m_criteriaChanged = true;
  if (m_evaluate->isChecked())
    updateTracking();
}

void HuxTrackingParaPage::disableGradient(bool b) { m_criteria->setGradientEnabled(!b); }

// Switching off hides the drawing but keeps the tracker and its result, so switching on again with
// no change pending redraws without tracking anew.
void HuxTrackingParaPage::enableParameterEvaluation(bool on)
{
  if (on)
    updateTracking();
  else if (m_previewHolder)
    m_previewHolder->setVisibility(0);
}

// Snapping works on times, while the widget holds z multiplied by its scale. The corners are read
// unscaled, snapped, and scaled again before they are written back: with a scale of 2, a corner at
// time 1.5 is set at z 3.
void HuxTrackingParaPage::interactorPlaneChanged()
{
  if (!m_plane || !m_preview.outline())
    return;
  double origin[3];
  double point1[3];
  double point2[3];
  m_plane->GetUnscaledOrigin(origin);
  m_plane->GetUnscaledPoint1(point1);
  m_plane->GetUnscaledPoint2(point2);
  m_preview.snapToSection(origin, point1, point2);
  const double scale = m_plane->GetZScale();
  for (double* p : {origin, point1, point2})
    p[2] *= scale;
  m_plane->SetOrigin(origin);
  m_plane->SetPoint1(point1);
  m_plane->SetPoint2(point2);
  m_planeChanged = true;
  if (m_evaluate->isChecked())
    updateTracking();
}

// Exceptions stop here because this runs as a Qt slot and from a VTK callback, and Qt does not
// support exceptions that leave a slot.
void HuxTrackingParaPage::updateTracking()
{
  try {
    trackAndDraw();
  } catch (const std::exception& e) {
    report("The preview failed", e);
  }
}

void HuxTrackingParaPage::trackAndDraw()
{
  // Fetched anew on each call, since loading a section replaces the tracker and destroys the
  // previous one.
  HuxSliceTracker* tracker = m_preview.tracker();
  if (!tracker)
    return;
  if (m_planeChanged && m_plane) {
    double origin[3];
    double point1[3];
    double point2[3];
    m_plane->GetUnscaledOrigin(origin);
    m_plane->GetUnscaledPoint1(point1);
    m_plane->GetUnscaledPoint2(point2);
    m_preview.setWindow(origin, point1, point2);
  }
  if (m_criteriaChanged) {
    tracker->setMode(m_criteria->snapMode());
    m_criteria->fillTrackCriteria(tracker->trackCriteria());
    m_criteria->fillStopCriteria(tracker->stopCriteria());
  }
  if (m_planeChanged || m_criteriaChanged)
    tracker->update();
  // Cleared after update has returned: if it throws, the flags stay set and the next call tries
  // again.
  m_planeChanged = false;
  m_criteriaChanged = false;
  const QColor yellow(Qt::yellow);
  displayDataSet(m_preview.horizons(), m_previewHolder, &yellow, 5);
}

void HuxTrackingParaPage::showEvent(QShowEvent* event)
{
  try {
    loadSection();
  } catch (const std::exception& e) {
    report("The section could not be loaded for the preview", e);
  }
  JobWizardParaPage::showEvent(event);
}

// Runs each time the page is shown, so a section chosen anew on the input page is picked up. When
// nothing is loaded, the previous section, plane and flags stay as they are.
void HuxTrackingParaPage::loadSection()
{
  QLineEdit* field = HuxTrackingInputPage::seismicField();
  if (!field)
    return;
  SeismicAttributeWidget* attributes = HuxTrackingInputPage::attributeChooser();
  const HuxTrackingReference ref = resolveTrackingReference(field->text());
  if (m_preview.loadSection(ref, attributes ? attributes->currentText() : QString())) {
    placePlaneOnSection();
    // A new section: its window and its tracker's criteria are set afresh.
    m_planeChanged = true;
    m_criteriaChanged = true;
    if (m_evaluate->isChecked())
      updateTracking();
  }
}

// The plane starts over the whole section, so that dragging it narrows the window.
void HuxTrackingParaPage::placePlaneOnSection()
{
  double origin[3];
  double point1[3];
  double point2[3];
  if (!m_plane || !m_preview.sectionPlane(origin, point1, point2))
    return;
  const double scale = m_plane->GetZScale();
  double bounds[6] = {std::min(point2[0], origin[0]), std::max(point2[0], origin[0]), std::min(point2[1], origin[1]),
                      std::max(point2[1], origin[1]), std::min(origin[2], point1[2]) * scale,
                      std::max(origin[2], point1[2]) * scale};
  // The box gives the widget its place and size, but not the direction of the section: a line from
  // (0, 0) to (30, 40) and one from (0, 40) to (30, 0) have the same bounds. The corners set below
  // settle that.
  m_plane->PlaceWidget(bounds);
  for (double* p : {origin, point1, point2})
    p[2] *= scale;
  m_plane->SetOrigin(origin);
  m_plane->SetPoint1(point1);
  m_plane->SetPoint2(point2);
}

void HuxTrackingParaPage::hideEvent(QHideEvent* event)
{
  if (m_plane) {
    // Unchecking a checked box fires toggled, which hides the preview through
    // enableParameterEvaluation.
    m_evaluate->setChecked(false);
    m_plane->EnabledOff();
  }
  JobWizardParaPage::hideEvent(event);
}

void HuxTrackingParaPage::report(const char* what, const std::exception& e)
{
  qWarning() << what << e.what();
  // Both texts go in with a single arg call, so a percent sign in the first is not taken for a
  // place marker.
  QMessageBox::warning(this, QStringLiteral("HUX Seismic Tracking Generation"),
                       QStringLiteral("%1:\n%2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what())));
}

} // namespace Kalvor
