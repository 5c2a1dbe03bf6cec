#pragma once
// The editor of one tracking run's snap mode, track criteria and stop
// criteria. It only edits a HuxTrackingSettings value: owners read it with
// settings() (or the getters), show one with setSettings, and hear of every
// change through criteriaUpdate. Owners call
// setDefaults once, right after construction.

#include "HuxTrackingSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace Kalvor {

class DoubleLineEdit;
class HuxStopCriteria;
class HuxTrackCriteria;

class HuxTrackStopCriteriaWidget : public QWidget {
  Q_OBJECT
public:
  // extremaOnly leaves out the three zero-crossing snap modes.
  HuxTrackStopCriteriaWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, bool extremaOnly = false);
  ~HuxTrackStopCriteriaWidget() override;

  void setDefaults();

  int snapMode() const;
  QString snapModeText() const;
  unsigned trackDirection() const;
  bool useCamels() const;
  bool useGradient() const;
  bool useBacktrack() const;
  bool useDeletion() const;
  bool deleteShortSegments() const;
  int deletionLimit() const;
  bool useAverage() const;
  int averageSamples() const;
  bool useDeviation() const;
  int deviationPercent() const;
  bool useMinMax() const;
  double minTroughAmplitude() const;
  double maxTroughAmplitude() const;
  double minPeakAmplitude() const;
  double maxPeakAmplitude() const;
  bool useRelativeAmplitude() const;
  int relativeAmplitudeLimit() const;
  bool useDT() const;
  double maxDT() const;
  double dTIncrease() const; // ms of dT per ms of time
  bool useDT2() const;
  double minDT2() const;
  bool useDDT() const;
  double maxDDT() const;
  bool useLookAhead() const;
  int lookAheadTraces() const;

  // Every field and the snap mode, whatever is switched on.
  HuxTrackingSettings settings() const;
  // Shows every field; amplitude limits of +-1e38 leave their fields empty.
  void setSettings(const HuxTrackingSettings& settings);

  // Disabling forces gradient tracking on.
  void setGradientEnabled(bool enabled);

  // Switches always, a criterion's values only while it is on.
  void fillTrackCriteria(HuxTrackCriteria& track) const;
  void fillStopCriteria(HuxStopCriteria& stop) const;
  // Every field and the snap mode, whatever is switched on.
  static void getCriteria(HuxTrackCriteria& track, HuxStopCriteria& stop, int& snapMode,
                          const HuxTrackStopCriteriaWidget& widget);

  // The controls, for owners that lay out or drive the editor.
  QComboBox* snapModeCombo() const { return m_snapMode; }
  QComboBox* directionCombo() const { return m_direction; }
  QCheckBox* camelsBox() const { return m_camels; }
  QCheckBox* gradientBox() const { return m_gradient; }
  QCheckBox* backtrackBox() const { return m_backtrack; }
  QGroupBox* deletionGroup() const { return m_deletion; }
  QRadioButton* shorterButton() const { return m_shorter; }
  QRadioButton* longerButton() const { return m_longer; }
  QSpinBox* deletionLimitBox() const { return m_deletionLimit; }
  QGroupBox* averageGroup() const { return m_average; }
  QSpinBox* averageSamplesBox() const { return m_averageSamples; }
  QGroupBox* deviationGroup() const { return m_deviation; }
  QSpinBox* deviationPercentBox() const { return m_deviationPercent; }
  QGroupBox* dTGroup() const { return m_dT; }
  DoubleLineEdit* dTField() const { return m_dTValue; }
  QDoubleSpinBox* dTIncreaseBox() const { return m_dTIncrease; }
  QGroupBox* dT2Group() const { return m_dT2; }
  DoubleLineEdit* dT2Field() const { return m_dT2Value; }
  QGroupBox* dDTGroup() const { return m_dDT; }
  DoubleLineEdit* dDTField() const { return m_dDTValue; }
  QGroupBox* amplitudeGroup() const { return m_amplitude; }
  DoubleLineEdit* troughMinField() const { return m_troughMin; }
  DoubleLineEdit* troughMaxField() const { return m_troughMax; }
  DoubleLineEdit* peakMinField() const { return m_peakMin; }
  DoubleLineEdit* peakMaxField() const { return m_peakMax; }
  QGroupBox* lookAheadGroup() const { return m_lookAhead; }
  QSpinBox* lookAheadBox() const { return m_lookAheadTraces; }
  QGroupBox* relativeAmplitudeGroup() const { return m_relative; }
  QSpinBox* relativeAmplitudeBox() const { return m_relativePercent; }

signals:
  void criteriaUpdate();

public slots:
  void snapModeChanged(int index);
  void useGradientToggled(bool on);
  void useBacktrackToggled(bool on);
  void useMinMaxToggled(bool on);
  void criteriaChanged();

private:
  void buildControls(bool extremaOnly);
  void buildLayout();
  void connectControls();
  void enableAmplitudeFieldsByMode();
  bool isZeroCrossingIndex(int index) const;
  void writeAmplitudeLimits(HuxStopCriteria& stop) const;

  QComboBox* m_snapMode = nullptr;
  QComboBox* m_direction = nullptr;
  QCheckBox* m_camels = nullptr;
  QCheckBox* m_gradient = nullptr;
  QCheckBox* m_backtrack = nullptr;
  QGroupBox* m_deletion = nullptr;
  QRadioButton* m_shorter = nullptr;
  QRadioButton* m_longer = nullptr;
  QSpinBox* m_deletionLimit = nullptr;
  QGroupBox* m_average = nullptr;
  QSpinBox* m_averageSamples = nullptr;
  QGroupBox* m_deviation = nullptr;
  QSpinBox* m_deviationPercent = nullptr;
  QGroupBox* m_dT = nullptr;
  DoubleLineEdit* m_dTValue = nullptr;
  QDoubleSpinBox* m_dTIncrease = nullptr;
  QGroupBox* m_dT2 = nullptr;
  DoubleLineEdit* m_dT2Value = nullptr;
  QGroupBox* m_dDT = nullptr;
  DoubleLineEdit* m_dDTValue = nullptr;
  QGroupBox* m_amplitude = nullptr;
  DoubleLineEdit* m_troughMin = nullptr;
  DoubleLineEdit* m_troughMax = nullptr;
  DoubleLineEdit* m_peakMin = nullptr;
  DoubleLineEdit* m_peakMax = nullptr;
  QGroupBox* m_lookAhead = nullptr;
  QSpinBox* m_lookAheadTraces = nullptr;
  QGroupBox* m_relative = nullptr;
  QSpinBox* m_relativePercent = nullptr;
};

} // namespace Kalvor
