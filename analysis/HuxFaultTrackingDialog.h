#pragma once
// Fault tracking on a tracking dataset: the tracked line, the horizon ends of
// a chosen kind and the faults correlated from them, shown in the 3D view;
// the faults are also handed to the host's workspace.

#include "HuxDatabase.h"
#include "HuxDialogHooks.h"
#include "HuxDisplay.h"

#include <QDialog>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class HuxDataBrowser;
class HuxPointSet;

class HuxFaultTrackingDialog : public QDialog {
  Q_OBJECT
public:
  explicit HuxFaultTrackingDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~HuxFaultTrackingDialog() override;

  void loadPoints(HuxPointSet& points);
  HuxDataBrowser* browser() const { return m_browser; }
  vtkSmartPointer<vtkPolyData> faultData() const { return m_faultPoly; }
  vtkSmartPointer<vtkPolyData> terminationData() const { return m_terminationPoly; }
  // The workspace name of the last faults handed to the host.
  QString faultName() const { return m_faultName; }
  HuxDialogHooks hooks;

private slots:
  void trackingDisplay();
  void terminationPointsDisplay();
  void faultsDisplay();
  void seismicDataChanged(DBaseRef<DBaseObject> object);
  void inputDataChanged();
  void faultParaChanged();
  void pointTypeChanged();
  void fittingMethodChanged();

private:
  // An information box through the hooks.
  void tell(const QString& text);
  void guarded(const std::function<void()>& work);

  HuxDataBrowser* m_browser;
  QSpinBox* m_vertical;
  QLabel* m_horizontalLabel;
  QSpinBox* m_horizontal;
  QLabel* m_inlineLabel;
  QSpinBox* m_inline;
  QLabel* m_crosslineLabel;
  QSpinBox* m_crossline;
  QComboBox* m_pointType;
  QComboBox* m_fitting;
  QSpinBox* m_minimalPoints;
  QPushButton* m_display;
  QMenu* m_displayMenu;
  QAction* m_trackings;
  QAction* m_terminations;
  QAction* m_faults;
  bool m_faultsStale = true;
  bool m_pointsStale = true;
  bool m_trackingStale = true;
  PropHolder m_trackingHolder;
  PropHolder m_terminationHolder;
  PropHolder m_faultHolder;
  vtkSmartPointer<vtkPolyData> m_trackingPoly;
  vtkSmartPointer<vtkPolyData> m_terminationPoly;
  vtkSmartPointer<vtkPolyData> m_faultPoly;
  QString m_faultName;
  HuxDatabase m_database;
};

} // namespace Kalvor
