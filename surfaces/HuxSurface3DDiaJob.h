#pragma once
// The thread job of "Based on 3D Tracking": resolves the seismic text, builds
// a surface pick on the cube with the criteria of the merge page and merges
// the tracked horizons into a surface dataset. On a bricked cube both jobs
// run the brick merge. Everything it reports reaches
// the running page, errors included; an input it cannot use ends the run
// with a line that says so.

#include "HuxJobWorkerMonitor.h"
#include "HuxPickBrickCubeSurf.h"
#include "HuxPickCubeSurf.h"
#include "HuxSurfaceJobInputs.h"
#include "JobWorker.h"

#include <memory>

namespace Kalvor {

class HuxSurface3DDiaJob : public JobWorker {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaJob(JobWizard* wizard);
  ~HuxSurface3DDiaJob() override;

  // GUI thread, before start.
  void setInputs(const HuxSurfaceJobInputs& inputs) { m_inputs = inputs; }
  const HuxSurfaceJobInputs& inputs() const { return m_inputs; }

  // Replaces the pick of an earlier run: a cube pick or a brick pick with
  // the run's criteria for a seismic cube or a bricked cube, none for
  // anything else.
  void setupPick(DBaseRef<DBaseObject> seismic);
  HuxPickCubeSurf* cubePick() const { return m_cubePick.get(); }
  HuxPickBrickCubeSurf* brickPick() const { return m_brickPick.get(); }

protected:
  void run() override;
  // The criteria fields this job sets from the page values; the others keep
  // their defaults.
  virtual void writeCriteria(HuxSurfGenCriteria& criteria) const;
  virtual void runDriver(HuxPickCubeSurf& pick);

private:
  void generate();

  HuxSurfaceJobInputs m_inputs;
  template <class Pick>
  void copyNames(Pick& pick) const;

  std::unique_ptr<HuxPickCubeSurf> m_cubePick;
  std::unique_ptr<HuxPickBrickCubeSurf> m_brickPick;
  HuxJobWorkerMonitor m_monitor;
};

} // namespace Kalvor
