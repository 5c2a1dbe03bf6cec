#include "HuxSurface3DDiaJob.h"

#include "HuxSurfaceReference.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

HuxSurface3DDiaJob::HuxSurface3DDiaJob(JobWizard* wizard) : JobWorker(wizard), m_monitor(this) {}

HuxSurface3DDiaJob::~HuxSurface3DDiaJob() { wait(); }

void HuxSurface3DDiaJob::setupPick(DBaseRef<DBaseObject> seismic)
{
  m_cubePick.reset();
  if (seismic.isNull() || !seismic.is_a(DBaseSeismicCube::staticTypeName()))
    return;
  m_cubePick = std::make_unique<HuxPickCubeSurf>(seismic, std::string());
  m_cubePick->setRunningPage(&m_monitor);
  m_cubePick->updateRanges();
  writeCriteria(m_cubePick->criteria());
}

void HuxSurface3DDiaJob::writeCriteria(HuxSurfGenCriteria& c) const
{
  const HuxSurfGenCriteria& v = m_inputs.values;
  c.minConnectionsPoint = v.minConnectionsPoint;
  c.minConnectionsHorizon = v.minConnectionsHorizon;
  c.iterationsPerSurface = v.iterationsPerSurface;
  c.mergeTemporarySurfaces = v.mergeTemporarySurfaces;
  c.deltaTime = v.deltaTime;
  c.storeTemporarySurfaces = v.storeTemporarySurfaces;
  c.maxSurfaces = v.maxSurfaces;
  c.deleteSmall = v.deleteSmall;
  c.minMatchingPoints = v.minMatchingPoints;
  c.maxMissMatchPoints = v.maxMissMatchPoints;
  c.ignoreSmallBrickPercent = v.ignoreSmallBrickPercent;
  c.storeTemporaryBrickSurfaces = v.storeTemporaryBrickSurfaces;
  c.extrapolateBrickSurfaces = false;
  c.interpolateBrickSurfaces = false;
  c.snapBrickSurfaces = false;
  c.snapTolerance = 1;
}

void HuxSurface3DDiaJob::runDriver(HuxPickCubeSurf& pick) { pick.mergeSurfaces(); }

void HuxSurface3DDiaJob::run()
{
  runReportingErrors([this] { generate(); });
}

void HuxSurface3DDiaJob::generate()
{
  const DBaseRef<DBaseObject> seismic = resolveSeismicReference(m_inputs.seismic);
  setupPick(seismic);
  if (m_cubePick) {
    m_cubePick->inlineDataset = m_inputs.tracking[0];
    m_cubePick->crosslineDataset = m_inputs.tracking[1];
    m_cubePick->inlineDiagonalDataset = m_inputs.tracking[2];
    m_cubePick->crosslineDiagonalDataset = m_inputs.tracking[3];
    m_cubePick->outputDataset = m_inputs.output;
    runDriver(*m_cubePick);
  } else if (seismic.isNull()) {
    updateRunningInfo(tr("The seismic dataset \"%1\" cannot be found: no surface is generated.").arg(m_inputs.seismic));
  } else if (seismic.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    updateRunningInfo(tr("Surfaces cannot be generated on the bricked cube \"%1\" here: no surface is generated.")
                          .arg(m_inputs.seismic));
  } else {
    updateRunningInfo(tr("\"%1\" is not a seismic cube: no surface is generated.").arg(m_inputs.seismic));
  }
}

} // namespace Kalvor
