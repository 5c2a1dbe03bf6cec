#pragma once
// The thread job of the surface import: every VTK data set child of a
// project folder (point sets and grids of times) becomes one surface of a
// surface dataset of a seismic cube or bricked cube. Inputs are copied in by
// the wizard before the thread starts; the thread touches no widget.

#include "JobWorker.h"

#include "DBaseObject.h"
#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

class HuxSurface;

struct HuxSurfaceImportInputs {
  QString interpretation; // reference text of the folder
  DBaseRef<DBaseObject> seismic;
  QString output;
  bool userGridding = false;
  QString deltaInline;
  QString deltaCrossline;
};

class HuxSurfaceImportJob : public JobWorker {
  Q_OBJECT
public:
  explicit HuxSurfaceImportJob(JobWizard* wizard, QObject* parent = nullptr);
  ~HuxSurfaceImportJob() override;

  HuxSurfaceImportInputs inputs;

  // Imports one child; false (with a line) for a child without a data set.
  // Throws DBaseException for a child that is not a VTK data set.
  bool importChild(DBaseRef<DBaseObject> child, DBaseRef<DBaseObject> seismic);

protected:
  void run() override;

private:
  void importAll();
  void store(const DBaseRef<DBaseObject>& seismic, HuxSurface& surface);
  // The run's connection, its transaction open from the table's creation to the last surface.
  class HuxDatabase* m_database = nullptr;

  JobWizard* m_wizard;
  // The lattice shared by every surface stored so far (see store).
  int m_datasetDelta[2] = {0, 0};
};

} // namespace Kalvor
