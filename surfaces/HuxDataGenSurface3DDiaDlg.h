#pragma once
// "Based on 3D Tracking": the job wizard that merges the tracked horizons of
// a seismic cube's four tracking datasets into a surface dataset.

#include "HuxSurface3DDiaWizard.h"

namespace Kalvor {

class HuxSurface3DDiaInputPage;
class HuxSurface3DDiaJob;
class HuxSurface3DDiaOutputPage;
class HuxSurface3DDiaParaPage;

class HuxDataGenSurface3DDiaDlg : public HuxSurface3DDiaWizard {
  Q_OBJECT
public:
  explicit HuxDataGenSurface3DDiaDlg(QWidget* parent = nullptr);
  ~HuxDataGenSurface3DDiaDlg() override;

  HuxSurface3DDiaInputPage* surfaceInputPage() const { return inputFields(); }
  HuxSurface3DDiaParaPage* surfaceParaPage() const { return m_para; }
  HuxSurface3DDiaOutputPage* surfaceOutputPage() const { return outputFields(); }
  HuxSurface3DDiaJob* job() const { return surfaceJob(); }

protected:
  void seismicChosen(const DBaseRef<DBaseObject>& seismic) override;
  void readParameters(HuxSurfGenCriteria& values) const override;
  QString outputName() const override;
  QString parameterDescription(const QString& nl) const override;

private:
  HuxSurface3DDiaParaPage* m_para = nullptr;
};

} // namespace Kalvor
