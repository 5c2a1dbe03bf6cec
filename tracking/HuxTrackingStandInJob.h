#pragma once
// A small tracking job for the wizard until the full one is merged: the same
// members, setup, run and cancel flag, but it tracks only a picked slice of
// a cube or bricked cube (with the preview's slice tracker) and makes its
// display data; whole objects are not tracked. Only HuxTrackingRun uses it.

#include "DBaseRef.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <QObject>
#include <QString>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class HuxTrackingDlg;
class JobWizardRunningPage;

class HuxTrackingStandInJob : public QObject {
public:
  HuxTrackingStandInJob(HuxTrackingDlg* wizard, JobWizardRunningPage* runningPage);
  ~HuxTrackingStandInJob() override;

  void setup();
  void run();

  bool cancelRequested = false;
  HuxTrackingDlg* trackingWizard;
  JobWizardRunningPage* runningPage;
  QString line2DDataset;
  bool inlineEnabled = false;
  QString inlineDataset;
  bool crosslineEnabled = false;
  QString crosslineDataset;
  bool inlineDiagonalEnabled = false;
  QString inlineDiagonalDataset;
  bool crosslineDiagonalEnabled = false;
  QString crosslineDiagonalDataset;
  int extraStep = 1;
  int snapMode = 1;
  bool useNewLineTracker = false;
  bool guidingEnabled = false;
  DBaseRef<DBaseObject> dipGuide;
  DBaseRef<DBaseObject> azimuthGuide;
  HuxTrackCriteria trackCriteria;
  HuxStopCriteria stopCriteria{0.0};
  vtkSmartPointer<vtkPolyData> displayData;
};

} // namespace Kalvor
