#pragma once
// Parameter page of the merge wizard: the generation settings, the share of
// the theoretical biggest surface below which surfaces are deleted (per
// mille, shown as a point count) and the brick merge settings.

#include "JobWizardParaPage.h"

#include "DBaseRef.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Kalvor {

class DoubleLineEdit;

class HuxSurface3DDiaParaPage : public JobWizardParaPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaParaPage(QWidget* parent = nullptr);
  ~HuxSurface3DDiaParaPage() override;

  // The per-mille share of inline steps times crossline steps, truncated; 1
  // without a seismic object, 0 for objects that are no cube.
  int minimumSurfacePoints() const;
  // The same from line counts, computed without overflow and capped at the
  // largest int.
  static int minimumSurfacePoints(int permille, int inlineSteps, int crosslineSteps);

  void setSeismic(const DBaseRef<DBaseObject>& seismic) { m_seismic = seismic; }
  const DBaseRef<DBaseObject>& seismic() const { return m_seismic; }

  QSpinBox* minConnectionsPoint() const { return m_minConnectionsPoint; }
  QSpinBox* minConnectionsHorizon() const { return m_minConnectionsHorizon; }
  QSpinBox* iterations() const { return m_iterations; }
  QGroupBox* mergeTemporary() const { return m_mergeTemporary; }
  DoubleLineEdit* deltaT() const { return m_deltaT; }
  QCheckBox* storeTemporary() const { return m_storeTemporary; }
  QLineEdit* maxSurfaces() const { return m_maxSurfaces; }
  QSpinBox* deleteSmall() const { return m_deleteSmall; }
  QGroupBox* brickMerge() const { return m_brickMerge; }
  QSpinBox* minMatching() const { return m_minMatching; }
  QSpinBox* maxMissMatch() const { return m_maxMissMatch; }
  QSpinBox* ignoreSmallBrick() const { return m_ignoreSmallBrick; }
  QCheckBox* storeTemporaryBrick() const { return m_storeTemporaryBrick; }
  QLabel* deleteSmallLabel() const { return m_deleteSmallLabel; }

public slots:
  void deleteSmallSurfaceChanged(int);
  void mergeMinMatchFactorChanged(int value);
  void mergeMaxMissMatchFactorChanged(int value);

private:
  QWidget* buildGeneralGroup();
  QWidget* buildGenerationGroup();
  QWidget* buildBrickGroup();

  QSpinBox* m_minConnectionsPoint = nullptr;
  QSpinBox* m_minConnectionsHorizon = nullptr;
  QSpinBox* m_iterations = nullptr;
  QGroupBox* m_mergeTemporary = nullptr;
  DoubleLineEdit* m_deltaT = nullptr;
  QCheckBox* m_storeTemporary = nullptr;
  QLineEdit* m_maxSurfaces = nullptr;
  QSpinBox* m_deleteSmall = nullptr;
  QGroupBox* m_brickMerge = nullptr;
  QSpinBox* m_minMatching = nullptr;
  QSpinBox* m_maxMissMatch = nullptr;
  QSpinBox* m_ignoreSmallBrick = nullptr;
  QCheckBox* m_storeTemporaryBrick = nullptr;
  QLabel* m_deleteSmallLabel = nullptr;
  DBaseRef<DBaseObject> m_seismic;
};

// Inline and crossline steps of a cube or bricked cube ((last - first) /
// step each); false for any other object.
bool huxLineSteps(const DBaseRef<DBaseObject>& seismic, int& inlineSteps, int& crosslineSteps);

} // namespace Kalvor
