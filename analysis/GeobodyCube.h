#pragma once
// "Geobody Calculation": grows a geobody through a bricked cube of expansion
// slowness from start points digitized in the 3D view, inside a sub-volume
// set with six sliders, and stores the arrival times as a new bricked cube
// "<cube>_Time" beside the input.

#include "DBaseRef.h"
#include "GeobodyGrowth.h"
#include "HuxDialogHooks.h"
#include "HuxDisplay.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Kalvor {

class DBase;
class DBaseSeismicBrickCube;
class ProjectInputConnector;

class SeismicCubeGeometry;

// The grid trace nearest a picked world point: the nearest line of each
// range's step. A point beyond a range keeps its nearest whole line there,
// so it stays outside the cube.
GeobodyPickPoint geobodyPickPoint(const SeismicCubeGeometry& cube, double x, double y, double time);

class GeobodyCube : public QDialog {
  Q_OBJECT
public:
  // A child of the host's main window (none without one).
  GeobodyCube();

  HuxDialogHooks hooks;
  ProjectInputConnector* chooser() const { return m_chooser; }
  QSlider* slider(int axis, bool maximum) const { return m_sliders[axis][maximum ? 1 : 0]; }
  QPushButton* startPencil() const { return m_startPencil; }
  QPushButton* stopPencil() const { return m_stopPencil; }
  QLineEdit* startField() const { return m_startField; }
  QLineEdit* stopField() const { return m_stopField; }
  QLineEdit* inputField() const { return m_input; }
  QDoubleSpinBox* thresholdBox() const { return m_threshold; }
  QLineEdit* thresholdValueField() const { return m_thresholdValue; }
  QLineEdit* outputField() const { return m_output; }
  QPushButton* runButton() const { return m_run; }

  std::vector<GeobodyPickPoint> readPickedPoints(bool stops);

public slots:
  void show();

private slots:
  void seismicChanged(DBaseRef<DBaseObject> ref);
  void run();
  void pickSeeds();
  void pickStops();
  void tresholdChanged(double p);
  void inlMinChanged();
  void inlMaxChanged();
  void crlMinChanged();
  void crlMaxChanged();
  void tMinChanged();
  void tMaxChanged();

private:
  DBaseRef<DBaseSeismicBrickCube> cube() const;
  void resetPicks();
  void drawSubVolume();
  void rangeChanged(int axis, bool maximumMoved);
  void seedStatistics(int& percentage, float& mean);
  void runGrowth();
  void inform(const QString& title, const QString& text, bool warning);

  DBase* m_database = nullptr;
  QStringList m_path;
  int m_inline[3] = {0, 0, 1};
  int m_crossline[3] = {0, 0, 1};
  double m_time[3] = {0.0, 0.0, 1.0};
  float m_amplitude[2] = {0.0f, 0.0f};
  PropHolder m_box;
  bool m_startPicking = false;
  bool m_stopPicking = false;
  bool m_runWasEnabled = false;

  QLineEdit* m_input;
  QSlider* m_sliders[3][2];
  QLineEdit* m_startField;
  QLineEdit* m_stopField;
  QPushButton* m_startPencil;
  QPushButton* m_stopPencil;
  QComboBox* m_startColour;
  QComboBox* m_stopColour;
  QDoubleSpinBox* m_threshold;
  QLineEdit* m_thresholdValue;
  QLineEdit* m_output;
  QPushButton* m_run;
  ProjectInputConnector* m_chooser;
};

} // namespace Kalvor
