#pragma once
// The parameter page of the HUX seismic generation: the snap mode (extrema
// only) and the track and stop criteria.

#include "JobWizardParaPage.h"

namespace Kalvor {

class HuxTrackStopCriteriaWidget;

class HuxSeismicParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxSeismicParaPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~HuxSeismicParaPage() override;

  bool pageIsFinished() const override { return true; }
  HuxTrackStopCriteriaWidget* criteria() const { return m_criteria; }

private:
  HuxTrackStopCriteriaWidget* m_criteria = nullptr;
};

} // namespace Kalvor
