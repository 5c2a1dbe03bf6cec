/*
 * Runs one surface generation from the stored inputs: generate resolves the seismic text,
 * setupPick builds the matching pick and fills its criteria, copyNames adds the dataset names, and
 * the driver does the work. Inputs must be set before the start, because the criteria and names
 * are read from them during the run. Subclasses change the criteria and the cube driver through
 * two virtual methods.
 */
#include "HuxSurface3DDiaJob.h"

#include "HuxSurfaceReference.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"

namespace Kalvor {

HuxSurface3DDiaJob::HuxSurface3DDiaJob(JobWizard* wizard) : JobWorker(wizard), m_monitor(this) {}

// The thread uses the picks and the monitor, so it must end before they are destroyed. A subclass
// has to wait in its own destructor too, as its overrides are gone by the time this one runs.
HuxSurface3DDiaJob::~HuxSurface3DDiaJob() { wait(); }

void HuxSurface3DDiaJob::setupPick(DBaseRef<DBaseObject> seismic)
{
  // Both are dropped first, so at most one pick exists afterwards and generate can tell the kind
  // of cube by which pointer is set.
  m_cubePick.reset();
  m_brickPick.reset();
  if (seismic.isNull())
    return;
  if (seismic.is_a(DBaseSeismicCube::staticTypeName())) {
    m_cubePick = std::make_unique<HuxPickCubeSurf>(seismic, std::string());
    m_cubePick->setRunningPage(&m_monitor);
    m_cubePick->updateRanges();
    writeCriteria(m_cubePick->criteria());
  } else if (seismic.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    m_brickPick = std::make_unique<HuxPickBrickCubeSurf>(seismic, std::string());
    m_brickPick->setRunningPage(&m_monitor);
    m_brickPick->updateRanges();
    writeCriteria(m_brickPick->criteria());
  }
}

// A template because the cube and brick picks are filled through the same member names. The
// tracking indices follow the kinds of the input page.
template <class Pick>
void HuxSurface3DDiaJob::copyNames(Pick& pick) const
{
  pick.inlineDataset = m_inputs.tracking[0];
  pick.crosslineDataset = m_inputs.tracking[1];
  pick.inlineDiagonalDataset = m_inputs.tracking[2];
  pick.crosslineDiagonalDataset = m_inputs.tracking[3];
  pick.outputDataset = m_inputs.output;
}

// The last four fields are fixed here rather than taken from the inputs. deleteDuplicates and
// uTurnLength are not written, so they keep the pick's own values.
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
    copyNames(*m_cubePick);
    runDriver(*m_cubePick);
  } else if (m_brickPick) {
    copyNames(*m_brickPick);
    // Called directly, as runDriver takes only a cube pick; an override of it has no effect on
    // bricked cubes.
    m_brickPick->mergeSurfaces();
  } else if (seismic.isNull()) {
    updateRunningInfo(tr("The seismic dataset \"%1\" cannot be found: no surface is generated.").arg(m_inputs.seismic));
  } else {
    updateRunningInfo(tr("\"%1\" is not a seismic cube: no surface is generated.").arg(m_inputs.seismic));
  }
}

} // namespace Kalvor
