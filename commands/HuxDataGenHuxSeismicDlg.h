#pragma once
// The wizard "HUX Seismic Generation": input seismic, tracking criteria,
// output folder and options; Finish runs the generation job synchronously.

#include "HuxSeismicGenSettings.h"

#include "JobWizard.h"

namespace Kalvor {

class HuxDataGenHuxSeismicJob;
class HuxSeismicInputPage;
class HuxSeismicOutputPage;
class HuxSeismicParaPage;

class HuxDataGenHuxSeismicDlg : public JobWizard {
  Q_OBJECT
public:
  explicit HuxDataGenHuxSeismicDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxDataGenHuxSeismicDlg() override;

  HuxSeismicInputPage* seismicInputPage() const { return m_input; }
  HuxSeismicParaPage* seismicParaPage() const { return m_para; }
  HuxSeismicOutputPage* seismicOutputPage() const { return m_output; }
  HuxDataGenHuxSeismicJob* job() const { return m_job; }
  // What the pages hold now.
  HuxSeismicGenSettings settings() const;

public slots:
  void runJob() override;
  void postProcess() override;
  void updateJobRunningInfo(QString text);

protected:
  void showJobDescription() override;

private:
  HuxSeismicInputPage* m_input = nullptr;
  HuxSeismicParaPage* m_para = nullptr;
  HuxSeismicOutputPage* m_output = nullptr;
  HuxDataGenHuxSeismicJob* m_job = nullptr;
};

} // namespace Kalvor
