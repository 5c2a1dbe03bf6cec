#pragma once
// The job of the tracking wizard: tracks horizons on the seismic object named
// by a reference text, synchronously in the calling (GUI) thread with
// parallel loops inside, into the tracking datasets of the object's module
// database, or, for a slice picked in the 3D view, into displayData.
//
// The wizard copies its pages into the public members (its setup), then
// calls run(); cancelRequested (set by the wizard's cancel) is tested before
// every batch of a bricked-cube run, which gives the event loop a turn there
// so that the Cancel button can be pressed. Lines and progress go to the
// monitor the caller sets (the wizard sets one on its running page); with
// none the job reports nothing.

#include "MyJobWorker.h"

#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"
#include "HuxTrackingSettings.h"

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"

#include <QList>
#include <QPair>
#include <QString>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <memory>

namespace Kalvor {

class HuxDatabase;
class HuxJobMonitor;
struct HuxTrackingReference;
class HuxPick;

// Why an output of a run cannot take its name in db, empty when every one
// can: each (dataset type, name) as huxOutputNameClash sees it, also against
// the outputs before it. The job and the wizard's output page ask this.
QString huxTrackingOutputClash(HuxDatabase& db, const QList<QPair<int, QString>>& outputs);

class HuxTrackingJob : public MyJobWorker {
public:
  HuxTrackingJob(JobWizard* wizard, JobWizardRunningPage* runningPage);
  ~HuxTrackingJob() override;

  // Where reports go (null: nowhere).
  void setMonitor(HuxJobMonitor* monitor) { m_monitor = monitor; }
  HuxJobMonitor* monitor() const { return m_monitor; }

  // The run's snap mode and criteria, as the wizard's editor gives them.
  void setSettings(const HuxTrackingSettings& settings);

  // Resolves seismicReference and tracks it; returns when done.
  void run();
  // Tracks an object the caller has resolved (the wizard resolves its
  // reference once per run).
  void run(const HuxTrackingReference& reference);
  // The PARAMETERS text of a tracking dataset of the object: type 0 to 3
  // (inline, crossline, inline diagonal, crossline diagonal) or 5 (surface)
  // on a cube or bricked cube, 6 on a 2D line; empty otherwise.
  QString trackingParameters(DBaseRef<DBaseObject> object, int type) const;
  // Ranges, snap mode and criteria of the run into a pick of either family;
  // reads only the job, so workers may call it at once.
  void configurePick(HuxPick& pick) const;

  void trackCube(DBaseRef<DBaseSeismicCube> cube, QString slice, DBaseRef<DBaseObject> object);
  void trackBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, DBaseRef<DBaseSeismicBrickCube> dip,
                      DBaseRef<DBaseSeismicBrickCube> azimuth, QString slice, DBaseRef<DBaseObject> object);
  void trackLine(DBaseRef<DBaseSeismicLine> line, DBaseRef<DBaseObject> object);

  // The run's inputs, copied from the wizard's pages.
  QString seismicReference; // "<project> : /<path>", optionally "->Inline120" and the like
  QString line2DDataset;
  QString lineAttribute; // the seismic attribute the line pick reads; empty: the line's seismic
  bool inlineEnabled = false;
  QString inlineDataset;
  bool crosslineEnabled = false;
  QString crosslineDataset;
  bool inlineDiagonalEnabled = false;
  QString inlineDiagonalDataset;
  bool crosslineDiagonalEnabled = false;
  QString crosslineDiagonalDataset;
  int extraStep = 1; // slice step inside a brick: 1, 2, 4, 8 or 16
  int snapMode = 1;
  bool useNewLineTracker = false;
  bool guidingEnabled = false;
  DBaseRef<DBaseObject> dipGuide;
  DBaseRef<DBaseSeismicBrickCube> azimuthGuide;
  HuxTrackCriteria trackCriteria;
  HuxStopCriteria stopCriteria{0.0};
  // The display data of the last single-slice run.
  vtkSmartPointer<vtkPolyData> displayData;

  void info(const QString& line) const;
  void progress(int percent) const;

  // The dataset name of a direction (0 to 3).
  const QString& outputName(int type) const;
  // False, with the reason on the running page, when an output name of the
  // enabled directions (or the 2D line's) cannot be used.
  bool checkOutputNames(const DBaseRef<DBaseObject>& object, bool line) const;

private:
  void trackCubeSlice(const DBaseRef<DBaseObject>& object, const QString& slice);
  // False when a worker failed: the run stops after the direction.
  bool trackCubeDirection(const DBaseRef<DBaseSeismicCube>& cube, const DBaseRef<DBaseObject>& object, int type);
  bool prepareBrickTables(class HuxDatabase& db,
                          std::array<std::unique_ptr<class HuxStagedTable>, 4>& staged);

  HuxJobMonitor* m_monitor = nullptr;
};

} // namespace Kalvor
