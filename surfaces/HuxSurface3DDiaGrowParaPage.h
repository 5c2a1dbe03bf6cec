#pragma once
// Parameter page of the grow wizard: minimum connections for a point, the
// U-turn length, duplicate deletion and the smallest kept surface in points,
// shown as a share of the theoretical biggest surface in the message bar. The
// horizon connection percentage is held but never shown; it stays at 10.

#include "JobWizardParaPage.h"

#include "DBaseRef.h"

class QCheckBox;
class QSpinBox;
class QStatusBar;

namespace Kalvor {

class HuxSurface3DDiaGrowParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaGrowParaPage(QWidget* parent = nullptr);
  ~HuxSurface3DDiaGrowParaPage() override;

  void setSeismic(const DBaseRef<DBaseObject>& seismic) { m_seismic = seismic; }
  const DBaseRef<DBaseObject>& seismic() const { return m_seismic; }

  QSpinBox* minConnectionsPoint() const { return m_minConnectionsPoint; }
  QSpinBox* horizonPercentage() const { return m_horizonPercentage; }
  QSpinBox* uTurnLength() const { return m_uTurnLength; }
  QSpinBox* deleteSmall() const { return m_deleteSmall; }
  QCheckBox* deleteDuplicates() const { return m_deleteDuplicates; }
  QStatusBar* messageBar() const { return m_messageBar; }

  // The message for a point count on a cube of these line steps.
  static QString shareMessage(int points, int inlineSteps, int crosslineSteps);

public slots:
  void deleteSmallSurfaceChanged(int points);

private:
  QSpinBox* m_minConnectionsPoint = nullptr;
  QSpinBox* m_horizonPercentage = nullptr;
  QSpinBox* m_uTurnLength = nullptr;
  QSpinBox* m_deleteSmall = nullptr;
  QCheckBox* m_deleteDuplicates = nullptr;
  QStatusBar* m_messageBar = nullptr;
  DBaseRef<DBaseObject> m_seismic;
};

} // namespace Kalvor
