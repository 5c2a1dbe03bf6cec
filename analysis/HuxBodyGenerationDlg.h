#pragma once
// Builds a body from a cube's inline or crossline tracking dataset: the
// slices' display data go to the host, which counts them into a cube, cleans
// dispersive points and stores the body surface as a "Hux Body" object in a
// chosen folder, or only maps the points.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <vtkPolyData.h>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace Kalvor {

// True for a generic folder and for an object that takes one as a child.
bool genericFolderFilter(const DBaseRef<DBaseObject>& object);

class HuxBodyGenerationDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxBodyGenerationDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  HuxDialogHooks hooks;
  // The stored body of the last run; null when none was stored.
  DBaseRef<DBaseObject> lastBody() const { return m_lastBody; }

private slots:
  void seismicDatasetBrowserClicked();
  void trackingDatasetBrowserClicked();
  void bodyStorageBrowserClicked();
  void generateBody();
  void resolutionChanged(QString text);

private:
  void storeBody(vtkPolyData* body);
  void send(const QStringList& words);

  DBaseRef<DBaseObject> m_seismic;
  DBaseRef<DBaseObject> m_lastBody;
  QLineEdit* m_seismicEdit;
  QComboBox* m_trackingType;
  QLineEdit* m_trackingEdit;
  QLineEdit* m_storageEdit;
  QComboBox* m_resolution;
  QLineEdit* m_x;
  QLineEdit* m_y;
  QLineEdit* m_z;
  QGroupBox* m_freeClean;
  QSpinBox* m_freeControl;
  QSpinBox* m_freeIterations;
  QGroupBox* m_boundaryClean;
  QSpinBox* m_boundaryControl;
  QSpinBox* m_boundaryIterations;
  QGroupBox* m_smooth;
  QSpinBox* m_smoothIterations;
  QLineEdit* m_minimumPoints;
};

} // namespace Kalvor
