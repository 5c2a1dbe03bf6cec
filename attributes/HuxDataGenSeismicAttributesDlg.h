#pragma once
// The job wizard "HUX Seismic Attributes Generation": a cube, one of its
// surface datasets and a time range, an attribute type with its settings and
// the attribute's name; Finish runs the attributes job in its thread.

#include "JobWizard.h"

namespace Kalvor {

class HuxAttributeCalJob;
class HuxSeismicAttributesInputPage;
class HuxSeismicAttributesOutputPage;
class HuxSeismicAttributesParaPage;
struct HuxAttributeJobSettings;

class HuxDataGenSeismicAttributesDlg : public JobWizard {
  Q_OBJECT
public:
  explicit HuxDataGenSeismicAttributesDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxDataGenSeismicAttributesDlg() override;

  HuxSeismicAttributesInputPage* attributesInputPage() const { return m_input; }
  HuxSeismicAttributesParaPage* attributesParaPage() const { return m_para; }
  HuxSeismicAttributesOutputPage* attributesOutputPage() const { return m_output; }
  HuxAttributeCalJob* job() const { return m_job; }

  // What the pages hold, as the job's settings.
  HuxAttributeJobSettings settings() const;

public slots:
  void runJob() override;
  void postProcess() override;
  void inputSeismicChanged(const QString& text);

protected:
  void showJobDescription() override;

private:
  void post(const QString& text);

  HuxSeismicAttributesInputPage* m_input;
  HuxSeismicAttributesParaPage* m_para;
  HuxSeismicAttributesOutputPage* m_output;
  HuxAttributeCalJob* m_job;
};

} // namespace Kalvor
