#pragma once
// "Geobody Cube Contour": the isosurface of a bricked cube at a value (read
// off the cube with the pencil, or typed), optionally only the piece nearest
// the picked point, cleaned, optionally decimated, stored as "Contour" in a
// new "Geobody" folder under the project root; optionally its volume.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Kalvor {

class DoubleLineEdit;
class ProjectInputConnector;

class GeobodyCubeContour : public QDialog {
  Q_OBJECT
public:
  // A child of the host's main window (none without one).
  GeobodyCubeContour();

  HuxDialogHooks hooks;
  ProjectInputConnector* chooser() const { return m_chooser; }
  DoubleLineEdit* valueField() const { return m_value; }
  QPushButton* pencilButton() const { return m_pencil; }
  QCheckBox* volumeBox() const { return m_volume; }
  QCheckBox* connectivityBox() const { return m_connectivity; }
  QCheckBox* decimateBox() const { return m_decimate; }
  QPushButton* runButton() const { return m_run; }
  // The last stored contour (null before the first run).
  DBaseRef<DBaseObject> lastContour() const { return m_last; }

public slots:
  void show();

private slots:
  void run();
  void inputChanged(DBaseRef<DBaseObject> ref);
  void selectValuePressed();
  void valueChanged(QString value);
  void pointClicked(double x, double y, double z);

private:
  double m_point[3];
  DBaseRef<DBaseObject> m_input;
  DBaseRef<DBaseObject> m_last;
  QLineEdit* m_field;
  DoubleLineEdit* m_value;
  QPushButton* m_pencil;
  QCheckBox* m_volume;
  QCheckBox* m_connectivity;
  QCheckBox* m_decimate;
  QPushButton* m_run;
  ProjectInputConnector* m_chooser;
};

} // namespace Kalvor
