#pragma once
// Input page of the surface generation wizards: the seismic object (a
// reference text) and its four tracking datasets. A new seismic text empties
// the tracking fields. The page is finished with the seismic and inline
// fields and at least one more tracking field filled.

#include "JobWizardInputPage.h"

#include "HuxDialogHooks.h"

class QLineEdit;

namespace Kalvor {

class HuxSurface3DDiaInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaInputPage(QWidget* parent = nullptr, bool alignTop = true);
  ~HuxSurface3DDiaInputPage() override;

  bool pageIsFinished() const override;

  QLineEdit* seismicField() const { return m_seismic; }
  // Kinds 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal.
  QLineEdit* trackingField(int kind) const { return m_tracking[kind]; }

  // The host's object browser, the dataset explorer and the message boxes.
  HuxDialogHooks hooks;

public slots:
  void seismicBrowserClicked();
  void inlTrackingBrowserClicked();
  void crlTrackingBrowserClicked();
  void inlDiaTrackingBrowserClicked();
  void crlDiaTrackingBrowserClicked();

private:
  void browseTracking(int kind);

  QLineEdit* m_seismic = nullptr;
  QLineEdit* m_tracking[4] = {nullptr, nullptr, nullptr, nullptr};
};

} // namespace Kalvor
