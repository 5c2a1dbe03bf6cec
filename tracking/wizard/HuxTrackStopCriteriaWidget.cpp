/*
 * Builds the editor's controls, wires them, and then translates both ways between their state and
 * a HuxTrackingSettings value. Combo entries carry numeric codes as item data, so reading and
 * selecting go by code and not by list position. Slots keep dependent controls in step: a
 * zero-crossing snap mode switches off the average, deviation and amplitude range groups, and
 * turning on gradient or backtrack turns the other off. settings() gathers the state through the
 * getters; the fill functions and getCriteria lay that result over a caller's record and then put
 * back the values the editor must not replace.
 */
#include "HuxTrackStopCriteriaWidget.h"

#include "DoubleLineEdit.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

// An empty amplitude field sets no limit on its side: 1e38 as a float.
const double NoAmplitudeLimit = static_cast<double>(1.0e38f);

// A checkable group box disables its children while it is unchecked, so the box itself serves as
// the criterion's switch. Qt starts such a box checked, which means these criteria read as on
// until setDefaults or setSettings has run.
QGroupBox* flatCheckableGroup(const QString& title, const QString& tip, QWidget* parent)
{
  auto* group = new QGroupBox(title, parent);
  group->setFlat(true);
  group->setCheckable(true);
  group->setToolTip(tip);
  return group;
}

QSpinBox* spinBox(int low, int high, const QString& suffix, const QString& tip, QWidget* parent)
{
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setSuffix(suffix);
  box->setToolTip(tip);
  return box;
}

DoubleLineEdit* timeField(const QString& tip, QWidget* parent)
{
  auto* field = new DoubleLineEdit(0.001, 100.0, 2, parent);
  field->setToolTip(tip);
  return field;
}

// Unlike timeField this passes no bounds. An empty field is a valid state here and is read through
// amplitudeOr.
DoubleLineEdit* amplitudeField(const QString& tip, QWidget* parent)
{
  auto* field = new DoubleLineEdit(parent);
  field->setToolTip(tip);
  return field;
}

QCheckBox* checkBox(const QString& text, const QString& tip, QWidget* parent)
{
  auto* box = new QCheckBox(text, parent);
  box->setToolTip(tip);
  return box;
}

// What a record knows of the tracked object, not of the editor.
void keepObjectState(HuxStopCriteria& stop, const HuxStopCriteria& kept)
{
  // The caller has just overwritten the whole record with the editor's, so the start time and
  // amplitude range have to come back from the copy taken before that.
  stop.setStartTime(kept.startTime());
  stop.setAmplitudeRange(kept.amplitudeMinimum(), kept.amplitudeMaximum());
}

// The caller picks the value for an empty field by side: an empty trough minimum reads as -1e38
// and an empty trough maximum as +1e38, so a comparison against either lets ordinary amplitudes
// through.
double amplitudeOr(const DoubleLineEdit* field, double empty)
{
  return field->hasNumber() ? field->value() : empty;
}

// Giving the group to the layout's constructor installs the layout on it, so a group can go
// through here only once. The stretch takes up the spare width and keeps the control at the left.
void holdOne(QGroupBox* group, QWidget* control, bool stretch)
{
  auto* row = new QHBoxLayout(group);
  row->addWidget(control);
  if (stretch)
    row->addStretch(1);
}

// The control may still be a child of another widget: both combos are created as children of the
// editor, and adding them to the group's layout makes Qt reparent them to the group.
QGroupBox* plainGroup(const QString& title, QWidget* control, QWidget* parent)
{
  auto* group = new QGroupBox(title, parent);
  group->setFlat(true);
  holdOne(group, control, false);
  return group;
}

} // namespace

HuxTrackStopCriteriaWidget::HuxTrackStopCriteriaWidget(QWidget* parent, Qt::WindowFlags flags, bool extremaOnly)
    : QWidget(parent, flags)
{
  // The order matters. The layout needs the controls to exist, and connecting last keeps the
  // changes made while building, such as a combo selecting its first added item, from running the
  // slots or sending criteriaUpdate.
  buildControls(extremaOnly);
  buildLayout();
  connectControls();
}

HuxTrackStopCriteriaWidget::~HuxTrackStopCriteriaWidget() = default;

void HuxTrackStopCriteriaWidget::buildControls(bool extremaOnly)
{
  m_snapMode = new QComboBox(this);
  m_snapMode->setToolTip(QStringLiteral(
      "Select snap mode: Min(troughs), Max(peaks), or both; Min to Zero, Max to Zero, or both."));
  // The item data is the snap mode code that snapMode() returns and the amplitude code tests: 1 is
  // troughs, 2 is peaks, 3 is both, and 4 to 6 are the zero crossings. Entries can be reordered
  // freely, but a changed code must be changed in those tests too.
  m_snapMode->addItem(QIcon(QStringLiteral(":/zuwiggle_min")), QStringLiteral("Min"), 1u);
  m_snapMode->addItem(QIcon(QStringLiteral(":/zuwiggle_max")), QStringLiteral("Max"), 2u);
  m_snapMode->addItem(QIcon(QStringLiteral(":/huxwiggle_minmax")), QStringLiteral("MinMax"), 3u);
  // When these are left out, findData gives -1 for codes 4 to 6, a result that select in
  // setSettings and isZeroCrossingIndex both check for.
  if (!extremaOnly) {
    m_snapMode->addItem(QIcon(QStringLiteral(":/huxwiggle_minzero")), QStringLiteral("Min to Zero"), 4u);
    m_snapMode->addItem(QIcon(QStringLiteral(":/huxwiggle_maxzero")), QStringLiteral("Max to Zero"), 5u);
    m_snapMode->addItem(QIcon(QStringLiteral(":/huxwiggle_minmaxzero")), QStringLiteral("Zero"), 6u);
  }

  m_direction = new QComboBox(this);
  m_direction->setToolTip(QStringLiteral(
      "Select track direction:\n"
      "Increasing: track in the direction of increasing Shot Point/Crossline numbers.\n"
      "Decreasing: track in the direction of decreasing Shot Point/Crossline numbers.\n"
      "Both Ways: for each horizon: track in one direction; then track in the opposite direction."));
  m_direction->addItem(QIcon(QStringLiteral(":/arrow_right")), QStringLiteral("Increasing"), 0u);
  m_direction->addItem(QIcon(QStringLiteral(":/arrow_left")), QStringLiteral("Decreasing"), 1u);
  m_direction->addItem(QIcon(QStringLiteral(":/arrow_leftright")), QStringLiteral("Both Ways"), 2u);

  // "&&" shows the ampersand instead of making a mnemonic.
  m_camels = checkBox(tr("Negative peaks && positive troughs"),
                      QStringLiteral("Track negative peaks & positive troughs (\"camels\")."), this);
  m_gradient = checkBox(tr("Gradient tracking"),
                        QStringLiteral("Calculate and follow gradient of current tracked horizon."), this);
  m_backtrack = checkBox(tr("Backtrack quality control algorithm"),
                         QStringLiteral("Use backtrack quality control algorithm during tracking."), this);

  m_deletion = flatCheckableGroup(tr("Deletion"), QStringLiteral("Use deletion of line segments during tracking."), this);
  // Radio buttons with the same parent exclude each other, so both must stay children of
  // m_deletion. That lets deleteShortSegments() describe the pair by asking only this one.
  m_shorter = new QRadioButton(tr("Delete segments shorter than:"), m_deletion);
  m_shorter->setToolTip(QStringLiteral("Delete short line segments during tracking."));
  m_longer = new QRadioButton(tr("Delete segments longer than:"), m_deletion);
  m_longer->setToolTip(QStringLiteral("Delete long line segments during tracking."));
  // The spin boxes clamp what setValue gives them, so a record holding a limit of 1 is shown, and
  // read back, as 2.
  m_deletionLimit = spinBox(2, 100000, tr(" traces"),
                            QStringLiteral("Set deletion limit:\n The smallest/highest allowable number of traces in a line segment."),
                            m_deletion);

  m_average = flatCheckableGroup(tr("Average"), QStringLiteral("Use amplitude average when considering stop criteria."), this);
  m_averageSamples = spinBox(3, 9, QString(), QStringLiteral("Set number of samples in amplitude average calculation."), m_average);
  m_deviation = flatCheckableGroup(tr("Deviation"),
                                   QStringLiteral("Use amplitude deviation from extreme min/max as a stop criterium."), this);
  m_deviationPercent = spinBox(1, 100, QStringLiteral(" %"),
                               QStringLiteral("Set allowable amplitude deviation in % of extreme min/max."), m_deviation);

  m_dT = flatCheckableGroup(tr("dT - time difference"),
                            QStringLiteral("Use dT as a stop criterium.\n"
                                           "dT is the time difference between current- and next track point.\n"
                                           "For gradient tracking: between projected- and next track point."),
                            this);
  m_dTValue = timeField(QStringLiteral("Set maximum allowable dT (ms)."), m_dT);
  // The range is left at Qt's default, which starts at 0, so a dT that shrinks with time cannot be
  // entered. The box works in ms per second, while the settings hold ms per ms.
  m_dTIncrease = new QDoubleSpinBox(m_dT);
  m_dTIncrease->setDecimals(1);
  m_dTIncrease->setToolTip(QStringLiteral("Set the increase (if any) in dT as function of time.\n"
                                          "The increase is in ms per second.\n"
                                          "Example: dt = 8; increase is set to 1.5; min t = 0; at t = 4000 the actual dt = 14."));
  m_dT2 = flatCheckableGroup(tr("dT2 - dT between best and 2nd best"),
                             QStringLiteral("Use dT2 as a stop criterium.\n"
                                            "dT2 is the difference in dT between the best-\n"
                                            "and the second best choice for next track point."),
                             this);
  m_dT2Value = timeField(QStringLiteral("Set minimum allowable dT2 (ms)."), m_dT2);
  m_dDT = flatCheckableGroup(tr("d(dT) - gradient"),
                             QStringLiteral("Use d(dT) as a stop criterium.\n"
                                            "d(dt) is the difference in dT between previous- and current track point\n"
                                            "and current- and next track point."),
                             this);
  m_dDTValue = timeField(QStringLiteral("Set maximum allowable d(dT) (ms)."), m_dDT);

  m_amplitude = flatCheckableGroup(tr("Amplitude range"), QStringLiteral("Use amplitude range as a stop criterium."), this);
  m_troughMin = amplitudeField(QStringLiteral("Set minimum allowable amplitude for troughs."), m_amplitude);
  m_troughMax = amplitudeField(QStringLiteral("Set maximum allowable amplitude for troughs."), m_amplitude);
  m_peakMin = amplitudeField(QStringLiteral("Set minimum allowable amplitude for peaks."), m_amplitude);
  m_peakMax = amplitudeField(QStringLiteral("Set maximum allowable amplitude for peaks."), m_amplitude);

  m_lookAhead = flatCheckableGroup(tr("Look ahead"), QStringLiteral("Use look ahead when stop criteria met."), this);
  m_lookAheadTraces = spinBox(1, 100, QStringLiteral(" traces"),
                              QStringLiteral("Set look ahead: i.e. number of traces that can be skipped\n"
                                             "to allow interpretation across fuzzy areas."),
                              m_lookAhead);

  // This group gets its starting state here, off with a limit of 10 %, because setDefaults does
  // not touch it.
  m_relative = new QGroupBox(tr("dA/A - relative amplitude difference"), this);
  m_relative->setFlat(true);
  m_relative->setCheckable(true);
  m_relative->setChecked(false);
  m_relativePercent = new QSpinBox(m_relative);
  m_relativePercent->setRange(1, 100);
  m_relativePercent->setValue(10);
}

void HuxTrackStopCriteriaWidget::buildLayout()
{
  auto* track = new QGroupBox(tr("Track Criteria"), this);
  auto* trackRow = new QHBoxLayout(track);
  trackRow->addWidget(plainGroup(tr("Snap mode"), m_snapMode, track));
  trackRow->addWidget(plainGroup(tr("Direction"), m_direction, track));
  // Created without a parent; addLayout hands it to trackRow, and the check boxes placed in it
  // become children of the track group.
  auto* switches = new QVBoxLayout;
  switches->addWidget(m_camels);
  switches->addWidget(m_gradient);
  switches->addWidget(m_backtrack);
  trackRow->addLayout(switches);
  auto* deletionRow = new QHBoxLayout(m_deletion);
  auto* radios = new QVBoxLayout;
  radios->addWidget(m_shorter);
  radios->addWidget(m_longer);
  deletionRow->addLayout(radios);
  deletionRow->addWidget(m_deletionLimit);
  deletionRow->addStretch(1);
  trackRow->addWidget(m_deletion);
  trackRow->addStretch(1);

  auto* amplitudeRow = new QHBoxLayout(m_amplitude);
  amplitudeRow->addWidget(new QLabel(QStringLiteral("Min:"), m_amplitude));
  amplitudeRow->addWidget(m_troughMin);
  amplitudeRow->addWidget(new QLabel(QStringLiteral("<= a <="), m_amplitude));
  amplitudeRow->addWidget(m_troughMax);
  amplitudeRow->addWidget(new QLabel(QStringLiteral(" Max:"), m_amplitude));
  amplitudeRow->addWidget(m_peakMin);
  amplitudeRow->addWidget(new QLabel(QStringLiteral("<= a <="), m_amplitude));
  amplitudeRow->addWidget(m_peakMax);
  amplitudeRow->addStretch(1);
  auto* relativeRow = new QHBoxLayout(m_relative);
  relativeRow->addWidget(new QLabel(QStringLiteral("Max relative amplitude difference +/- [%]: "), m_relative));
  relativeRow->addWidget(m_relativePercent);
  auto* dTRow = new QHBoxLayout(m_dT);
  dTRow->addWidget(m_dTValue);
  dTRow->addWidget(new QLabel(QStringLiteral(" increase/s:"), m_dT));
  dTRow->addWidget(m_dTIncrease);
  holdOne(m_average, m_averageSamples, true);
  holdOne(m_deviation, m_deviationPercent, true);
  holdOne(m_dT2, m_dT2Value, false);
  holdOne(m_dDT, m_dDTValue, false);
  holdOne(m_lookAhead, m_lookAheadTraces, true);

  auto* stop = new QGroupBox(tr("Stop Criteria"), this);
  auto* grid = new QGridLayout(stop);
  grid->addWidget(m_average, 0, 0);
  grid->addWidget(m_deviation, 0, 1);
  // The amplitude range holds four fields in one row, so it spans two columns. The third column is
  // used only by d(dT), on the row of the other time criteria.
  grid->addWidget(m_amplitude, 1, 0, 1, 2);
  grid->addWidget(m_relative, 2, 0);
  grid->addWidget(m_dT, 3, 0);
  grid->addWidget(m_dT2, 3, 1);
  grid->addWidget(m_dDT, 3, 2);
  grid->addWidget(m_lookAhead, 4, 0);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(track);
  layout->addWidget(stop);
}

// Sends each control's change on to criteriaUpdate and connects the slots that adjust dependent
// controls. One action can report more than once: checking gradient while backtrack is on also
// unchecks backtrack, which reports its own change. An owner should therefore read the settings at
// every signal, since only the last one is sure to show the final state.
void HuxTrackStopCriteriaWidget::connectControls()
{
  // An overloaded signal has no single address to give to connect, so the int version is picked
  // here.
  const auto comboChanged = qOverload<int>(&QComboBox::currentIndexChanged);
  const auto spinChanged = qOverload<int>(&QSpinBox::valueChanged);
  // Qt calls slots in the order they were connected. With this ahead of the general connection
  // below, a new snap mode has already switched the dependent groups when criteriaUpdate goes out
  // for the combo.
  connect(m_snapMode, comboChanged, this, &HuxTrackStopCriteriaWidget::snapModeChanged);
  connect(m_gradient, &QCheckBox::toggled, this, &HuxTrackStopCriteriaWidget::useGradientToggled);
  connect(m_backtrack, &QCheckBox::toggled, this, &HuxTrackStopCriteriaWidget::useBacktrackToggled);
  connect(m_amplitude, &QGroupBox::toggled, this, &HuxTrackStopCriteriaWidget::useMinMaxToggled);

  const auto changed = &HuxTrackStopCriteriaWidget::criteriaChanged;
  for (QComboBox* combo : {m_snapMode, m_direction})
    connect(combo, comboChanged, this, changed);
  for (QCheckBox* box : {m_camels, m_gradient, m_backtrack})
    connect(box, &QCheckBox::stateChanged, this, changed);
  connect(m_deletion, &QGroupBox::toggled, this, changed);
  // Both buttons are connected, so moving from one to the other reports twice.
  connect(m_shorter, &QRadioButton::toggled, this, changed);
  connect(m_longer, &QRadioButton::toggled, this, changed);
  for (QGroupBox* group : {m_average, m_deviation, m_dT, m_dT2, m_dDT, m_amplitude, m_lookAhead, m_relative})
    connect(group, &QGroupBox::toggled, this, changed);
  for (QSpinBox* box : {m_deletionLimit, m_averageSamples, m_deviationPercent, m_lookAheadTraces, m_relativePercent})
    connect(box, spinChanged, this, changed);
  connect(m_dTIncrease, qOverload<double>(&QDoubleSpinBox::valueChanged), this, changed);
  for (DoubleLineEdit* field : {m_dTValue, m_dT2Value, m_dDTValue, m_troughMin, m_troughMax, m_peakMin, m_peakMax})
    connect(field, &QLineEdit::textChanged, this, changed);
}

// Sets the starting values through the controls, so the connected slots run and each real change
// sends criteriaUpdate. Values are also given to criteria that are off, for example 4 ms for dT2
// and 30 traces for look ahead, so that switching one on later starts from a usable number.
void HuxTrackStopCriteriaWidget::setDefaults()
{
  // Min comes first: it is not a zero crossing, so the average, deviation and amplitude groups are
  // enabled before their own values are set.
  m_snapMode->setCurrentIndex(m_snapMode->findData(1u));
  m_direction->setCurrentIndex(m_direction->findData(2u));
  m_camels->setChecked(true);
  m_gradient->setChecked(true);
  m_backtrack->setChecked(false);
  m_deletion->setChecked(false);
  m_shorter->setChecked(true);
  m_deletionLimit->setValue(10);
  m_average->setChecked(false);
  m_averageSamples->setValue(3);
  m_deviation->setChecked(false);
  m_deviationPercent->setValue(100);
  m_amplitude->setChecked(false);
  // Empty means no limit, so switching the amplitude range on without typing anything excludes no
  // ordinary amplitude.
  for (DoubleLineEdit* field : {m_troughMin, m_troughMax, m_peakMin, m_peakMax})
    field->clear();
  m_dT->setChecked(true);
  m_dTValue->setValue(8.0);
  m_dTIncrease->setValue(0.0);
  m_dT2->setChecked(false);
  m_dT2Value->setValue(4.0);
  m_dDT->setChecked(false);
  m_dDTValue->setValue(3.0);
  m_lookAhead->setChecked(false);
  m_lookAheadTraces->setValue(30);
}

// With nothing selected the item data is an invalid variant and this gives 0, which matches none
// of the modes.
int HuxTrackStopCriteriaWidget::snapMode() const { return static_cast<int>(m_snapMode->currentData(Qt::UserRole).toUInt()); }
QString HuxTrackStopCriteriaWidget::snapModeText() const { return m_snapMode->currentText(); }
unsigned HuxTrackStopCriteriaWidget::trackDirection() const { return m_direction->currentData(Qt::UserRole).toUInt(); }
bool HuxTrackStopCriteriaWidget::useCamels() const { return m_camels->isChecked(); }
bool HuxTrackStopCriteriaWidget::useGradient() const { return m_gradient->isChecked(); }
bool HuxTrackStopCriteriaWidget::useBacktrack() const { return m_backtrack->isChecked(); }
bool HuxTrackStopCriteriaWidget::useDeletion() const { return m_deletion->isChecked(); }
// False means the other button is chosen, or that neither has been checked yet, as before
// setDefaults.
bool HuxTrackStopCriteriaWidget::deleteShortSegments() const { return m_shorter->isChecked(); }
int HuxTrackStopCriteriaWidget::deletionLimit() const { return m_deletionLimit->value(); }
bool HuxTrackStopCriteriaWidget::useAverage() const { return m_average->isChecked(); }
int HuxTrackStopCriteriaWidget::averageSamples() const { return m_averageSamples->value(); }
bool HuxTrackStopCriteriaWidget::useDeviation() const { return m_deviation->isChecked(); }
int HuxTrackStopCriteriaWidget::deviationPercent() const { return m_deviationPercent->value(); }
bool HuxTrackStopCriteriaWidget::useMinMax() const { return m_amplitude->isChecked(); }
// The four amplitude getters read their fields whatever the snap mode is; writeAmplitudeLimits
// decides which of them apply.
double HuxTrackStopCriteriaWidget::minTroughAmplitude() const { return amplitudeOr(m_troughMin, -NoAmplitudeLimit); }
double HuxTrackStopCriteriaWidget::maxTroughAmplitude() const { return amplitudeOr(m_troughMax, NoAmplitudeLimit); }
double HuxTrackStopCriteriaWidget::minPeakAmplitude() const { return amplitudeOr(m_peakMin, -NoAmplitudeLimit); }
double HuxTrackStopCriteriaWidget::maxPeakAmplitude() const { return amplitudeOr(m_peakMax, NoAmplitudeLimit); }
bool HuxTrackStopCriteriaWidget::useRelativeAmplitude() const { return m_relative->isChecked(); }
int HuxTrackStopCriteriaWidget::relativeAmplitudeLimit() const { return m_relativePercent->value(); }
bool HuxTrackStopCriteriaWidget::useDT() const { return m_dT->isChecked(); }
double HuxTrackStopCriteriaWidget::maxDT() const { return m_dTValue->value(); }
// From ms per second to ms per ms: 1.5 in the box gives 0.0015, which over 4000 ms adds 6 ms to
// the allowed dT.
double HuxTrackStopCriteriaWidget::dTIncrease() const { return m_dTIncrease->value() / 1000.0; }
bool HuxTrackStopCriteriaWidget::useDT2() const { return m_dT2->isChecked(); }
double HuxTrackStopCriteriaWidget::minDT2() const { return m_dT2Value->value(); }
bool HuxTrackStopCriteriaWidget::useDDT() const { return m_dDT->isChecked(); }
double HuxTrackStopCriteriaWidget::maxDDT() const { return m_dDTValue->value(); }
bool HuxTrackStopCriteriaWidget::useLookAhead() const { return m_lookAhead->isChecked(); }
int HuxTrackStopCriteriaWidget::lookAheadTraces() const { return m_lookAheadTraces->value(); }

// Checking the box also runs useGradientToggled, so backtrack goes off with it. Enabling again
// only unlocks the box and leaves it checked.
void HuxTrackStopCriteriaWidget::setGradientEnabled(bool enabled)
{
  m_gradient->setEnabled(enabled);
  if (!enabled)
    m_gradient->setChecked(true);
}

bool HuxTrackStopCriteriaWidget::isZeroCrossingIndex(int index) const
{
  for (unsigned mode : {4u, 5u, 6u}) {
    const int at = m_snapMode->findData(mode);
    // The test for at >= 0 is needed because findData gives -1 for a mode that was left out, and
    // an empty combo reports index -1 as well; the two would otherwise match.
    if (at >= 0 && at == index)
      return true;
  }
  return false;
}

// Zero crossings have no extreme amplitude to judge, so the three amplitude groups are unchecked
// and then locked. Going back to an extremum mode unlocks them but does not restore their checks:
// with average on, Min to Zero and back to Min leaves average off.
void HuxTrackStopCriteriaWidget::snapModeChanged(int index)
{
  const bool zeroCrossing = isZeroCrossingIndex(index);
  for (QGroupBox* group : {m_average, m_deviation, m_amplitude}) {
    if (zeroCrossing)
      group->setChecked(false);
    group->setEnabled(!zeroCrossing);
  }
  // Only done while the group is checked, because enabling a field directly would make it editable
  // inside an unchecked group.
  if (!zeroCrossing && m_amplitude->isChecked())
    enableAmplitudeFieldsByMode();
}

void HuxTrackStopCriteriaWidget::useMinMaxToggled(bool on)
{
  // Qt has already enabled the group's fields when this signal arrives, so the step narrows them
  // to the snap mode's polarity. For off there is nothing to do, as the group disables its own
  // children.
  if (on)
    enableAmplitudeFieldsByMode();
}

void HuxTrackStopCriteriaWidget::enableAmplitudeFieldsByMode()
{
  const int mode = snapMode();
  // A zero-crossing mode or an empty selection leaves the fields as they are.
  if (mode < 1 || mode > 3)
    return;
  // Mode 1 gives troughs only, mode 2 peaks only and mode 3 both. A disabled field keeps its text,
  // so it reappears when the mode changes back.
  const bool troughs = mode != 2;
  const bool peaks = mode != 1;
  m_troughMin->setEnabled(troughs);
  m_troughMax->setEnabled(troughs);
  m_peakMin->setEnabled(peaks);
  m_peakMax->setEnabled(peaks);
}

// Acts only on switching on. Switching off must not turn backtrack on, so that both can be off,
// and it also ends the chain: the uncheck made here calls useBacktrackToggled(false), which does
// nothing.
void HuxTrackStopCriteriaWidget::useGradientToggled(bool on)
{
  if (on)
    m_backtrack->setChecked(false);
}

void HuxTrackStopCriteriaWidget::useBacktrackToggled(bool on)
{
  if (on)
    m_gradient->setChecked(false);
}

void HuxTrackStopCriteriaWidget::criteriaChanged() { emit criteriaUpdate(); }

// Writes only the limits of the polarity being tracked; the others keep what the record already
// held, so the callers that merge into an older record restore those themselves.
void HuxTrackStopCriteriaWidget::writeAmplitudeLimits(HuxStopCriteria& stop) const
{
  const int mode = snapMode();
  if (mode == 1 || mode == 3) {
    stop.minTrough = minTroughAmplitude();
    stop.maxTrough = maxTroughAmplitude();
  }
  if (mode == 2 || mode == 3) {
    stop.minPeak = minPeakAmplitude();
    stop.maxPeak = maxPeakAmplitude();
  }
}

HuxTrackingSettings HuxTrackStopCriteriaWidget::settings() const
{
  HuxTrackingSettings s;
  // The cast relies on the enum having the same numbers as the combo's item data.
  s.snapMode = static_cast<HuxSnapMode>(snapMode());
  HuxTrackCriteria& track = s.track;
  track.direction = trackDirection();
  track.camels = useCamels();
  track.gradient = useGradient();
  track.backtrack = useBacktrack();
  track.deletion = useDeletion();
  // The record stores the choice the other way round from the getter: 0 deletes the shorter
  // segments, 1 the longer ones.
  track.deleteLonger = deleteShortSegments() ? 0 : 1;
  track.deletionLimit = deletionLimit();

  HuxStopCriteria& stop = s.stop;
  stop.useAverage = useAverage();
  stop.averageSamples = averageSamples();
  stop.useDeviation = useDeviation();
  stop.deviationPercent = deviationPercent();
  stop.useMinMax = useMinMax();
  writeAmplitudeLimits(stop);
  stop.useDT = useDT();
  stop.maxDT = maxDT();
  stop.dTIncrease = dTIncrease();
  stop.useRelativeAmplitude = useRelativeAmplitude();
  stop.relativeAmplitudeLimit = relativeAmplitudeLimit();
  stop.useDT2 = useDT2();
  stop.minDT2 = minDT2();
  stop.useDDT = useDDT();
  stop.maxDDT = maxDDT();
  stop.useLookAhead = useLookAhead();
  stop.lookAheadTraces = lookAheadTraces();
  return s;
}

// Loads through the controls, so the slots run and criteriaUpdate is sent repeatedly while the
// editor is only partly filled. Blocking this widget's signals silences those reports, while the
// internal slots, driven by the child controls, still run.
void HuxTrackStopCriteriaWidget::setSettings(const HuxTrackingSettings& s)
{
  // A code the combo does not offer, such as 5 in an editor built with extremaOnly, leaves the
  // current selection unchanged.
  const auto select = [](QComboBox* box, unsigned value) {
    const int at = box->findData(value);
    if (at >= 0)
      box->setCurrentIndex(at);
  };
  const auto amplitude = [](DoubleLineEdit* field, double value) {
    // The limit is a float widened to double, so a value that went through a float field still
    // compares equal and shows as empty.
    if (std::abs(value) >= NoAmplitudeLimit)
      field->clear();
    else
      field->setValue(value);
  };
  select(m_snapMode, static_cast<unsigned>(s.snapMode));
  select(m_direction, s.track.direction);
  m_camels->setChecked(s.track.camels);
  m_gradient->setChecked(s.track.gradient);
  // Set after gradient, so backtrack wins when a record has both: checking it unchecks gradient
  // through useBacktrackToggled.
  m_backtrack->setChecked(s.track.backtrack);
  m_deletion->setChecked(s.track.deletion);
  (s.track.deleteLonger == 0 ? m_shorter : m_longer)->setChecked(true);
  m_deletionLimit->setValue(s.track.deletionLimit);
  m_average->setChecked(s.stop.useAverage);
  m_averageSamples->setValue(s.stop.averageSamples);
  m_deviation->setChecked(s.stop.useDeviation);
  // The cast drops any fraction and the box clamps to 1 to 100, so 0 is shown as 1.
  m_deviationPercent->setValue(int(s.stop.deviationPercent));
  m_amplitude->setChecked(s.stop.useMinMax);
  amplitude(m_troughMin, s.stop.minTrough);
  amplitude(m_troughMax, s.stop.maxTrough);
  amplitude(m_peakMin, s.stop.minPeak);
  amplitude(m_peakMax, s.stop.maxPeak);
  m_dT->setChecked(s.stop.useDT);
  m_dTValue->setValue(s.stop.maxDT);
  // Back to ms per second, rounded to one decimal by the box: 0.00154 shows as 1.5 and is read
  // back as 0.0015.
  m_dTIncrease->setValue(s.stop.dTIncrease * 1000.0);
  m_relative->setChecked(s.stop.useRelativeAmplitude);
  m_relativePercent->setValue(s.stop.relativeAmplitudeLimit);
  m_dT2->setChecked(s.stop.useDT2);
  m_dT2Value->setValue(s.stop.minDT2);
  m_dDT->setChecked(s.stop.useDDT);
  m_dDTValue->setValue(s.stop.maxDDT);
  m_lookAhead->setChecked(s.stop.useLookAhead);
  m_lookAheadTraces->setValue(s.stop.lookAheadTraces);
}

// The preview's records keep their values for criteria that are off.
void HuxTrackStopCriteriaWidget::fillTrackCriteria(HuxTrackCriteria& track) const
{
  // Takes the whole editor state, then restores the deletion details if deletion is off. With 25
  // in the record and 10 in the box, the record keeps 25 until deletion is switched on, while
  // direction and the switches are replaced at once.
  const HuxTrackCriteria all = settings().track;
  const HuxTrackCriteria kept = track;
  track = all;
  if (!all.deletion) {
    track.deleteLonger = kept.deleteLonger;
    track.deletionLimit = kept.deletionLimit;
  }
}

void HuxTrackStopCriteriaWidget::fillStopCriteria(HuxStopCriteria& stop) const
{
  const HuxStopCriteria all = settings().stop;
  // This copy must be taken before the assignment below, as every value put back afterwards comes
  // from it.
  const HuxStopCriteria kept = stop;
  stop = all;
  keepObjectState(stop, kept);
  if (!all.useDeviation)
    stop.deviationPercent = kept.deviationPercent;
  if (!all.useMinMax) {
    stop.minTrough = kept.minTrough;
    stop.maxTrough = kept.maxTrough;
    stop.minPeak = kept.minPeak;
    stop.maxPeak = kept.maxPeak;
  } else {
    // Only the limits of the snap mode's own polarity are the editor's.
    const int mode = snapMode();
    // In mode 1 the trough limits come from the fields and the peak limits from the old record.
    // Without this the peak limits would be those of a newly made HuxStopCriteria, since
    // settings() does not write them.
    if (mode != 1 && mode != 3) {
      stop.minTrough = kept.minTrough;
      stop.maxTrough = kept.maxTrough;
    }
    if (mode != 2 && mode != 3) {
      stop.minPeak = kept.minPeak;
      stop.maxPeak = kept.maxPeak;
    }
  }
  // The increase belongs to the dT criterion and has no switch of its own, so both values are kept
  // together.
  if (!all.useDT) {
    stop.maxDT = kept.maxDT;
    stop.dTIncrease = kept.dTIncrease;
  }
  if (!all.useDT2)
    stop.minDT2 = kept.minDT2;
  if (!all.useDDT)
    stop.maxDDT = kept.maxDDT;
  if (!all.useLookAhead)
    stop.lookAheadTraces = kept.lookAheadTraces;
}

// Unlike the fill functions this also takes the values of criteria that are off. Deviation off
// with 40 in its box still writes 40, where fillStopCriteria would keep the record's number.
void HuxTrackStopCriteriaWidget::getCriteria(HuxTrackCriteria& track, HuxStopCriteria& stop, int& snapMode,
                                             const HuxTrackStopCriteriaWidget& widget)
{
  const HuxTrackingSettings s = widget.settings();
  track = s.track;
  // Amplitude limits of the other polarity stay as they were.
  const HuxStopCriteria kept = stop;
  stop = s.stop;
  keepObjectState(stop, kept);
  // The test is on the snap mode alone and not on useMinMax, so the tracked polarity's limits are
  // taken from the fields even with the amplitude range off. A zero-crossing mode fails both tests
  // and keeps all four old limits.
  if (s.snapMode != 1 && s.snapMode != 3) {
    stop.minTrough = kept.minTrough;
    stop.maxTrough = kept.maxTrough;
  }
  if (s.snapMode != 2 && s.snapMode != 3) {
    stop.minPeak = kept.minPeak;
    stop.maxPeak = kept.maxPeak;
  }
  snapMode = s.snapMode;
}

} // namespace Kalvor
