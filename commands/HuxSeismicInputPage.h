#pragma once
// The input page of the HUX seismic generation: a 2D line, a cube, a bricked
// cube or a seismic folder, and for a line the attribute to paint on.

#include "HuxDialogHooks.h"

#include "DBaseRef.h"
#include "JobWizardInputPage.h"

class QLineEdit;
class QPushButton;

namespace Kalvor {

class SeismicAttributeWidget;

class HuxSeismicInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxSeismicInputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxSeismicInputPage() override;

  bool pageIsFinished() const override;
  QLineEdit* seismicField() const { return m_seismic; }
  SeismicAttributeWidget* attributeChooser() const { return m_attributes; }
  HuxDialogHooks hooks;

public slots:
  void seismicBrowserClicked();
  void seismicInputChanged(DBaseRef<DBaseObject> r);

private:
  QLineEdit* m_seismic = nullptr;
  QPushButton* m_browse = nullptr;
  QPushButton* m_chooser = nullptr;
  SeismicAttributeWidget* m_attributes = nullptr;
};

// A seismic category folder, line, cube or bricked cube.
bool isHuxSeismicInput(const DBaseRefIFace& r);

} // namespace Kalvor
