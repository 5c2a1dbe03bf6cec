#pragma once
// "HUX Generate Trackline Attributes": a 2D line, one of its tracking
// datasets and the lap and window parameters; "Generate" stores the
// trackline attributes in the dataset and closes the dialog.

#include "HuxDialogHooks.h"
#include "HuxTracklineAttributeSettings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class ProjectInputConnector;

class HuxGenerateTracklinesAttributes : public QDialog {
  Q_OBJECT
public:
  explicit HuxGenerateTracklinesAttributes(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  HuxDialogHooks hooks;
  HuxTracklineAttributeSettings settings;
  // What the last run returned.
  bool lastRunStored = false;

  ProjectInputConnector* chooser() const { return m_chooser; }
  QLineEdit* seismicField() const { return m_seismic; }
  QLineEdit* trackingField() const { return m_tracking; }
  QLineEdit* maxDistField() const { return m_maxDist; }
  // minSizeEndpointLine, minSizeIntersectedLine, endpointTangentLength,
  // intersectionTangentLength, window width, window height.
  QSpinBox* spinBox(int i) const { return m_spins[i]; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* generateButton() const { return m_generate; }

private slots:
  void seismicChanged(DBaseRef<DBaseObject> ref);
  void browseTracking();
  void generate();

private:
  QLineEdit* m_seismic;
  QLineEdit* m_tracking;
  QLineEdit* m_maxDist;
  QSpinBox* m_spins[6];
  QPushButton* m_browse;
  QPushButton* m_generate;
  ProjectInputConnector* m_chooser;
};

} // namespace Kalvor
