#pragma once
// The HUX seismic generation: tracks the horizons of a 2D line, a cube, a
// bricked cube or every such object in a seismic folder, paints them as
// extrema seismic and adds each result, named after its input with "-hux",
// to the output folder. Runs synchronously in the GUI thread; reports go to
// the wizard's running page (or the receiver set).

#include "HuxSeismicGenSettings.h"

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HuxPick.h"
#include "JobWorker.h"

#include <memory>

namespace Kalvor {

class HuxDataGenHuxSeismicJob : public JobWorker {
  Q_OBJECT
public:
  explicit HuxDataGenHuxSeismicJob(JobWizard* wizard, QObject* parent = nullptr);
  ~HuxDataGenHuxSeismicJob() override;

  void setSettings(const HuxSeismicGenSettings& settings) { m_settings = settings; }
  const HuxSeismicGenSettings& settings() const { return m_settings; }

  void run() override;

  // One item; a folder's children in turn. A failing child is reported and
  // the walk goes on. Always true.
  bool processItem(DBaseRef<DBaseObject> object, const QString& folderReference);
  void setupPick(DBaseRef<DBaseObject> object);
  void processSeismicLine(DBaseRef<DBaseSeismicLine> line, const QString& folderReference);
  void processSeismicCube(DBaseRef<DBaseSeismicCube> cube, const QString& folderReference);
  void processBrickCube(DBaseRef<DBaseSeismicBrickCube> cube, const QString& folderReference);

  // The directory base/name for a new object of that name, ready for writing
  // per the existing-cube action; empty when the item is to end. resume tells
  // whether files already there are kept. Overwrite removes only a directory
  // this job made, right inside base, never through a link.
  QString prepareDirectory(const QString& base, const QString& name, bool& resume);

private:
  DBaseRef<DBaseObject> resolve(const QString& reference) const;

  HuxSeismicGenSettings m_settings;
  std::unique_ptr<HuxPick> m_pick;
};

} // namespace Kalvor
