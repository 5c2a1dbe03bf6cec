#pragma once
// The job wizard behind "Based on Interpretation": interpreted point sets and
// grids of a project folder become surfaces of a surface dataset.

#include "JobWizard.h"

namespace Kalvor {

class HuxSurfaceImportInputPage;
class HuxSurfaceImportJob;
class HuxSurfaceImportOutputPage;
class HuxSurfaceImportParaPage;

class HuxSurfaceImportDlg : public JobWizard {
  Q_OBJECT
public:
  explicit HuxSurfaceImportDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxSurfaceImportDlg() override;

  HuxSurfaceImportInputPage* importInputPage() const { return m_input; }
  HuxSurfaceImportParaPage* importParaPage() const { return m_para; }
  HuxSurfaceImportOutputPage* importOutputPage() const { return m_output; }
  HuxSurfaceImportJob* job() const { return m_job; }

  void runJob() override;
  void postProcess() override;

protected:
  void showJobDescription() override;

private:
  void post(const QString& text);

  HuxSurfaceImportInputPage* m_input;
  HuxSurfaceImportParaPage* m_para;
  HuxSurfaceImportOutputPage* m_output;
  HuxSurfaceImportJob* m_job;
};

} // namespace Kalvor
