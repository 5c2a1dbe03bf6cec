#pragma once
// The first page of the tracking wizard: what is tracked. A 2D line, a cube
// or a bricked cube chosen from the project, or one slice of a displayed cube
// picked in the 3D view ("Select seismic line"); the brick line step; the
// guiding data of dip steering; the new 2D line tracker. The seismic field
// and the attribute chooser are shared by every user of the wizard.

#include "DBaseRef.h"
#include "JobWizardInputPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class vtkActor;
class vtkRenderer;
class vtkRenderWindow;

namespace Kalvor {

class ProjectInputConnector;
class SeismicAttributeWidget;

class HuxTrackingInputPage : public JobWizardInputPage {
  Q_OBJECT
public:
  explicit HuxTrackingInputPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxTrackingInputPage() override;

  bool pageIsFinished() const override;

  // The shared seismic field and attribute chooser (of the page made last).
  static QLineEdit* seismicField();
  static SeismicAttributeWidget* attributeChooser();

  // The picking callback of "Select seismic line".
  static void slicePicked(vtkRenderWindow* window, vtkRenderer* renderer, vtkActor* actor, double* position);
  // The text a pick of this actor puts into the seismic field; empty when refused.
  static QString pickedReferenceText(vtkActor* actor);

  QPushButton* chooserButton() const { return m_chooser; }
  QPushButton* selectButton() const { return m_select; }
  ProjectInputConnector* chooser() const { return m_connector; }
  QGroupBox* dipSteering() const { return m_dipSteering; }
  QGroupBox* dipGroup() const { return m_dipGroup; }
  QGroupBox* azimuthGroup() const { return m_aziGroup; }
  QLineEdit* dipField() const { return m_dipField; }
  QLineEdit* azimuthField() const { return m_aziField; }
  QPushButton* dipButton() const { return m_dipButton; }
  QPushButton* azimuthButton() const { return m_aziButton; }
  const DBaseRef<DBaseObject>& dipGuide() const { return m_dipGuide; }
  const DBaseRef<DBaseObject>& azimuthGuide() const { return m_aziGuide; }
  QCheckBox* newLineTracker() const { return m_newLineTracker; }
  QComboBox* stepCombo() const { return m_step; }
  int extraStep() const;

signals:
  void guidingHasChanged();

public slots:
  void seismicInputChanged(DBaseRef<DBaseObject> r);
  void guidingEnabledHasChanged();
  void selectGuidingDip();
  void selectGuidingAzi();
  void guidingDipChanged(DBaseRef<DBaseObject> ref);
  void guidingAziChanged(DBaseRef<DBaseObject> ref);

private:
  void buildControls();
  void buildLayout();
  void installPicking();
  void fillStepCombo(const DBaseRef<DBaseObject>& brick);
  void findGuides(const DBaseRef<DBaseObject>& r, bool brick, bool line);
  void selectGuide(bool dip);
  void takeGuide(const DBaseRef<DBaseObject>& ref, bool dip);

  QPushButton* m_chooser = nullptr;
  QPushButton* m_select = nullptr;
  QGroupBox* m_dipSteering = nullptr;
  QGroupBox* m_dipGroup = nullptr;
  QGroupBox* m_aziGroup = nullptr;
  QLineEdit* m_dipField = nullptr;
  QPushButton* m_dipButton = nullptr;
  QLineEdit* m_aziField = nullptr;
  QPushButton* m_aziButton = nullptr;
  DBaseRef<DBaseObject> m_dipGuide;
  DBaseRef<DBaseObject> m_aziGuide;
  QCheckBox* m_newLineTracker = nullptr;
  QComboBox* m_step = nullptr;
  ProjectInputConnector* m_connector = nullptr;
  QLineEdit* m_seismic = nullptr;
  SeismicAttributeWidget* m_attributes = nullptr;
};

} // namespace Kalvor
