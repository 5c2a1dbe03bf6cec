#pragma once
// "Based on 3D Tracking": the job wizard that merges the tracked horizons of
// a seismic cube's four tracking datasets into a surface dataset.

#include "JobWizard.h"

#include "HuxSurfaceJobInputs.h"

namespace Kalvor {

class HuxSurface3DDiaInputPage;
class HuxSurface3DDiaJob;
class HuxSurface3DDiaOutputPage;
class HuxSurface3DDiaParaPage;

class HuxDataGenSurface3DDiaDlg : public JobWizard {
  Q_OBJECT
public:
  explicit HuxDataGenSurface3DDiaDlg(QWidget* parent = nullptr);
  ~HuxDataGenSurface3DDiaDlg() override;

  HuxSurface3DDiaInputPage* surfaceInputPage() const { return m_input; }
  HuxSurface3DDiaParaPage* surfaceParaPage() const { return m_para; }
  HuxSurface3DDiaOutputPage* surfaceOutputPage() const { return m_output; }
  HuxSurface3DDiaJob* job() const { return m_job; }
  // What the job would take from the pages now.
  HuxSurfaceJobInputs jobInputs() const;

public slots:
  void inputSeismicChanged(const QString& text);
  void runJob() override;
  void nextButtonPushed(QWidget* page) override;
  void postProcess() override;

protected:
  void showJobDescription() override;

private:
  HuxSurface3DDiaInputPage* m_input = nullptr;
  HuxSurface3DDiaParaPage* m_para = nullptr;
  HuxSurface3DDiaOutputPage* m_output = nullptr;
  HuxSurface3DDiaJob* m_job = nullptr;
};

} // namespace Kalvor
