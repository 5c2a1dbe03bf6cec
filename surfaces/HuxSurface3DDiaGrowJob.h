#pragma once
// The thread job of "Based on 3D Tracking (grow)": like the merge job, but it
// grows surfaces from seed points, with the grow page's criteria.

#include "HuxSurface3DDiaJob.h"

namespace Kalvor {

class HuxSurface3DDiaGrowJob : public HuxSurface3DDiaJob {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaGrowJob(JobWizard* wizard) : HuxSurface3DDiaJob(wizard) {}
  ~HuxSurface3DDiaGrowJob() override { wait(); }

protected:
  void writeCriteria(HuxSurfGenCriteria& criteria) const override;
  void runDriver(HuxPickCubeSurf& pick) override { pick.growSurfaces(); }
};

} // namespace Kalvor
