#pragma once
// The seismic attributes job: computes one attribute along every surface of a
// surface dataset whose MIN_TIME lies in the chosen range and stores it with
// each surface (a point array of its grid and the array's minimum, maximum and
// mean in MIN_, MAX_ and AVG_ columns) and in the dataset's ATTRIBUTES entry.
//
// The wizard copies its inputs into settings before the thread starts; the
// thread reads nothing else. The single-surface operations serve a caller in
// the GUI thread: they add the array to the grid they are given, store nothing
// and post their progress (type 2235) to the given receiver.

#include "HuxAttributeJobSettings.h"

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "JobWorker.h"

#include <QString>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

#include <vector>

namespace Kalvor {

class HuxAttributeTarget;
class HuxDatabase;
class HuxSurface;
class JobWizard;

class HuxAttributeCalJob : public JobWorker {
  Q_OBJECT
public:
  explicit HuxAttributeCalJob(JobWizard* wizard);
  ~HuxAttributeCalJob() override;

  HuxAttributeJobSettings settings;

  // Whole datasets: every surface that clause selects in table.
  void calculateRms(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                    const HuxAttributeJobSettings& settings);
  void calculateFacies(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                       const HuxAttributeJobSettings& settings);
  // With listName the attribute's name goes into ATTRIBUTES in the values' transaction.
  void calculateAmplitudeAnomaly(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                                 const QString& attribute, bool listName = false);
  // Computes nothing: user-defined functions are not evaluated.
  void calculateUserDefined(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                            const HuxAttributeJobSettings& settings);
  void calculateExternalCube(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                             const HuxAttributeJobSettings& settings);

  // One surface on an open database, stored.
  void calculateAmplitudeAnomalyForSurface(const QString& surface, const QString& table, const QString& attribute,
                                           HuxDatabase& db);
  // One surface given as its grid and record; the array is added to grid.
  void calculateRmsForSurface(DBaseRef<DBaseObject> seismic, vtkSmartPointer<vtkStructuredPoints> grid,
                              HuxSurface surface, const HuxAttributeJobSettings& settings, const QString& attribute,
                              QObject* progressReceiver);
  void calculateFaciesForSurface(DBaseRef<DBaseObject> seismic, const QString& defaultTrackingDataset,
                                 vtkSmartPointer<vtkStructuredPoints> grid, HuxSurface surface,
                                 const HuxAttributeJobSettings& settings, const QString& attribute,
                                 QObject* progressReceiver);

  // The whole run on the given settings, in the calling thread; what it
  // throws ends it (run reports it on the running page).
  void runSettings(const HuxAttributeJobSettings& settings);

protected:
  void run() override;

private:
  void storeTargets(HuxDatabase& db, const QString& table, const std::vector<HuxAttributeTarget>& targets);

  JobWizard* m_wizard;
};

} // namespace Kalvor
