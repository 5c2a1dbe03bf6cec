#pragma once
// The second page of the tracking wizard: the criteria editor, and a live
// preview of the tracked horizons on the section chosen on the input page,
// drawn in yellow in the 3D view while "Evaluate Parameters" is checked. A
// plane widget in the view narrows the preview to a window of the section.

#include "HuxTrackingPreview.h"
#include "JobWizardParaPage.h"
#include "KvPropCollection.h"
#include "SeisPlaneWidget.h"

#include <vtkCommand.h>
#include <vtkSmartPointer.h>

class QGroupBox;

namespace Kalvor {
class HuxTrackingParaPage;
class HuxTrackStopCriteriaWidget;
} // namespace Kalvor

// Hands the plane widget's drags to the page.
class SeisPlaneCallbackCommand : public vtkCommand {
public:
  static SeisPlaneCallbackCommand* New() { return new SeisPlaneCallbackCommand; }
  ~SeisPlaneCallbackCommand() override;
  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;
  virtual const char* className() const { return "SeisPlaneCallbackCommand"; }

  Kalvor::HuxTrackingParaPage* page = nullptr;
};

namespace Kalvor {

class HuxTrackingParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxTrackingParaPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxTrackingParaPage() override;

  bool pageIsFinished() const override { return true; }

  HuxTrackStopCriteriaWidget* criteriaWidget() const { return m_criteria; }
  QGroupBox* evaluateParameters() const { return m_evaluate; }
  SeisPlaneWidget* planeWidget() const { return m_plane; }
  const HuxTrackingPreview& preview() const { return m_preview; }
  KvPropCollection* previewDisplay() const { return m_previewHolder; }

public slots:
  void interactorPlaneChanged();
  void criteriaChanged();
  void disableGradient(bool b);

private slots:
  void enableParameterEvaluation(bool on);
  void updateTracking();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void makePlaneWidget();
  void loadSection();
  void placePlaneOnSection();
  void trackAndDraw();
  void report(const char* what, const std::exception& e);

  HuxTrackStopCriteriaWidget* m_criteria = nullptr;
  QGroupBox* m_evaluate = nullptr;
  vtkSmartPointer<SeisPlaneWidget> m_plane;
  vtkSmartPointer<SeisPlaneCallbackCommand> m_callback;
  HuxTrackingPreview m_preview;
  vtkSmartPointer<KvPropCollection> m_previewHolder;
  bool m_planeChanged = false;
  bool m_criteriaChanged = false;
};

} // namespace Kalvor
