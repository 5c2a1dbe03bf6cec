#pragma once
// "Based on 3D Tracking (grow)": the job wizard that grows surfaces point by
// point from the tracked horizons of a seismic cube's four tracking datasets.

#include "HuxSurface3DDiaWizard.h"

namespace Kalvor {

class HuxSurface3DDiaGrowInputPage;
class HuxSurface3DDiaGrowJob;
class HuxSurface3DDiaGrowOutputPage;
class HuxSurface3DDiaGrowParaPage;

class HuxDataGenSurface3DDiaDlgGrow : public HuxSurface3DDiaWizard {
  Q_OBJECT
public:
  explicit HuxDataGenSurface3DDiaDlgGrow(QWidget* parent = nullptr);
  ~HuxDataGenSurface3DDiaDlgGrow() override;

  HuxSurface3DDiaGrowInputPage* surfaceInputPage() const { return m_input; }
  HuxSurface3DDiaGrowParaPage* surfaceParaPage() const { return m_para; }
  HuxSurface3DDiaGrowOutputPage* surfaceOutputPage() const { return m_output; }
  HuxSurface3DDiaGrowJob* job() const { return m_job; }

protected:
  void seismicChosen(const DBaseRef<DBaseObject>& seismic) override;
  void readParameters(HuxSurfGenCriteria& values) const override;
  QString outputName() const override;
  QString parameterDescription(const QString& nl) const override;

private:
  // The grow types of what the shared wizard holds.
  HuxSurface3DDiaGrowInputPage* m_input = nullptr;
  HuxSurface3DDiaGrowParaPage* m_para = nullptr;
  HuxSurface3DDiaGrowOutputPage* m_output = nullptr;
  HuxSurface3DDiaGrowJob* m_job = nullptr;
};

} // namespace Kalvor
