// The track and stop criteria editor: its defaults, texts, enabling rules and
// the conversion of its values into the tracking records.
#include "DoubleLineEdit.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QKeySequence>
#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// Stands for an open amplitude limit, negated for the lower end. The editor must hand back exactly
// this value, since the tests compare it with EXPECT_EQ.
const double NoLimit = 9.999999680285692e37;

// Each test starts from setDefaults(), because a newly built editor is in another state: its
// deletion and look-ahead groups are checked and neither deletion button is chosen.
class CriteriaEditor : public ::testing::Test {
protected:
  void SetUp() override { editor.setDefaults(); }
  // Goes through the combo box, so the editor's own reaction to a mode change runs as it does for
  // a user. The text must be one of the listed items.
  void chooseSnap(const char* text) { editor.snapModeCombo()->setCurrentText(QString::fromLatin1(text)); }
  HuxTrackStopCriteriaWidget editor;
};

QStringList itemTexts(const QComboBox* combo)
{
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

TEST(CriteriaEditorItems, SnapModesAndDirectionsCarryTheirCodes)
{
  HuxTrackStopCriteriaWidget all;
  EXPECT_EQ(itemTexts(all.snapModeCombo()),
            (QStringList{"Min", "Max", "MinMax", "Min to Zero", "Max to Zero", "Zero"}));
  // The code is stored with the item and runs from 1, one above the index, so "Zero" at index 5
  // carries 6. The directions further down are coded from 0, equal to their index.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(all.snapModeCombo()->itemData(i, Qt::UserRole).toUInt(), unsigned(i + 1));
  EXPECT_EQ(itemTexts(all.directionCombo()), (QStringList{"Increasing", "Decreasing", "Both Ways"}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(all.directionCombo()->itemData(i, Qt::UserRole).toUInt(), unsigned(i));

  // The third argument limits the list to the three extremum modes. As none of them is a zero
  // crossing, the amplitude groups stay enabled whichever is chosen.
  HuxTrackStopCriteriaWidget extrema(nullptr, {}, true);
  extrema.setDefaults();
  EXPECT_EQ(itemTexts(extrema.snapModeCombo()), (QStringList{"Min", "Max", "MinMax"}));
  for (int i = 0; i < 3; ++i) {
    extrema.snapModeCombo()->setCurrentIndex(i);
    EXPECT_TRUE(extrema.averageGroup()->isEnabled());
    EXPECT_TRUE(extrema.deviationGroup()->isEnabled());
    EXPECT_TRUE(extrema.amplitudeGroup()->isEnabled());
  }
}

// Pins the state between construction and setDefaults(), where a caller that skips the defaults
// would find deletion and look-ahead switched on.
TEST(CriteriaEditorItems, BeforeDefaultsGroupsStartChecked)
{
  HuxTrackStopCriteriaWidget fresh;
  EXPECT_TRUE(fresh.deletionGroup()->isChecked());
  EXPECT_TRUE(fresh.lookAheadGroup()->isChecked());
  EXPECT_FALSE(fresh.relativeAmplitudeGroup()->isChecked());
  EXPECT_EQ(fresh.relativeAmplitudeLimit(), 10);
  EXPECT_FALSE(fresh.shorterButton()->isChecked());
  EXPECT_FALSE(fresh.longerButton()->isChecked());
}

TEST_F(CriteriaEditor, DefaultsAreThoseOfANewRun)
{
  EXPECT_EQ(editor.snapMode(), 1);
  EXPECT_EQ(editor.snapModeText(), "Min");
  EXPECT_EQ(editor.trackDirection(), 2u);
  EXPECT_TRUE(editor.useCamels());
  EXPECT_TRUE(editor.useGradient());
  EXPECT_FALSE(editor.useBacktrack());
  EXPECT_FALSE(editor.useDeletion());
  EXPECT_TRUE(editor.deleteShortSegments());
  EXPECT_EQ(editor.deletionLimit(), 10);
  EXPECT_FALSE(editor.useAverage());
  EXPECT_EQ(editor.averageSamples(), 3);
  EXPECT_FALSE(editor.useDeviation());
  EXPECT_EQ(editor.deviationPercent(), 100);
  EXPECT_FALSE(editor.useMinMax());
  // The outer ends of the trough and peak ranges are open, so switching the range test on without
  // typing a value sets no bound there.
  EXPECT_EQ(editor.minTroughAmplitude(), -NoLimit);
  EXPECT_EQ(editor.maxPeakAmplitude(), NoLimit);
  EXPECT_TRUE(editor.useDT());
  EXPECT_DOUBLE_EQ(editor.maxDT(), 8.0);
  EXPECT_DOUBLE_EQ(editor.dTIncrease(), 0.0);
  EXPECT_FALSE(editor.useDT2());
  EXPECT_DOUBLE_EQ(editor.minDT2(), 4.0);
  EXPECT_FALSE(editor.useDDT());
  EXPECT_DOUBLE_EQ(editor.maxDDT(), 3.0);
  EXPECT_FALSE(editor.useLookAhead());
  EXPECT_EQ(editor.lookAheadTraces(), 30);
  EXPECT_FALSE(editor.useRelativeAmplitude());
  EXPECT_EQ(editor.relativeAmplitudeLimit(), 10);
}

TEST_F(CriteriaEditor, RangesSuffixesAndToolTips)
{
  EXPECT_EQ(editor.deletionLimitBox()->minimum(), 2);
  EXPECT_EQ(editor.deletionLimitBox()->maximum(), 100000);
  EXPECT_EQ(editor.deletionLimitBox()->suffix(), " traces");
  EXPECT_EQ(editor.averageSamplesBox()->minimum(), 3);
  EXPECT_EQ(editor.averageSamplesBox()->maximum(), 9);
  EXPECT_EQ(editor.deviationPercentBox()->suffix(), " %");
  EXPECT_EQ(editor.lookAheadBox()->maximum(), 100);
  EXPECT_EQ(editor.dTField()->decimals(), 2);
  EXPECT_DOUBLE_EQ(editor.dTField()->bottom(), 0.001);
  EXPECT_DOUBLE_EQ(editor.dTField()->top(), 100.0);
  EXPECT_EQ(editor.dTIncreaseBox()->decimals(), 1);

  EXPECT_EQ(editor.camelsBox()->toolTip(), "Track negative peaks & positive troughs (\"camels\").");
  // The label shows its ampersand: no mnemonic takes it (a lone "&" would
  // underline the space and hide the "&").
  const QString camels = editor.camelsBox()->text();
  EXPECT_TRUE(QKeySequence::mnemonic(camels).isEmpty()) << camels.toStdString();
  EXPECT_EQ(QString(camels).replace(QStringLiteral("&&"), QStringLiteral("&")), "Negative peaks & positive troughs");
  // The example in the text follows the rule of HuxStopCriteria::dTLimit: 8 + 1.5 * 4 s = 14 ms. A
  // change to that formula makes this tool tip wrong.
  EXPECT_EQ(editor.dTIncreaseBox()->toolTip(),
            "Set the increase (if any) in dT as function of time.\nThe increase is in ms per second.\n"
            "Example: dt = 8; increase is set to 1.5; min t = 0; at t = 4000 the actual dt = 14.");
  EXPECT_EQ(editor.deletionLimitBox()->toolTip(),
            "Set deletion limit:\n The smallest/highest allowable number of traces in a line segment.");
  EXPECT_EQ(editor.dDTGroup()->toolTip(),
            "Use d(dT) as a stop criterium.\nd(dt) is the difference in dT between previous- and current track point\n"
            "and current- and next track point.");
  EXPECT_TRUE(editor.relativeAmplitudeGroup()->toolTip().isEmpty());
}

// Zero crossings have no amplitude to test, so choosing one must clear the three groups as well as
// disable them; a group left checked would still count as in use.
TEST_F(CriteriaEditor, ZeroCrossingModesSwitchOffTheAmplitudeTests)
{
  editor.amplitudeGroup()->setChecked(true);
  editor.averageGroup()->setChecked(true);
  chooseSnap("Zero");
  for (QGroupBox* g : {editor.averageGroup(), editor.deviationGroup(), editor.amplitudeGroup()}) {
    EXPECT_FALSE(g->isChecked()) << g->title().toStdString();
    EXPECT_FALSE(g->isEnabled()) << g->title().toStdString();
  }
  // Returning to an extremum mode enables the groups but does not restore their checks. Amplitude
  // and average were on before and have to be switched on again by the user.
  chooseSnap("MinMax");
  for (QGroupBox* g : {editor.averageGroup(), editor.deviationGroup(), editor.amplitudeGroup()}) {
    EXPECT_FALSE(g->isChecked());
    EXPECT_TRUE(g->isEnabled());
  }
  // Checking the group in MinMax mode enables all four fields, since that mode picks troughs and
  // peaks alike.
  editor.amplitudeGroup()->setChecked(true);
  for (DoubleLineEdit* f : {editor.troughMinField(), editor.troughMaxField(), editor.peakMinField(), editor.peakMaxField()})
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(CriteriaEditor, AmplitudeFieldsFollowTheSnapMode)
{
  struct Case {
    const char* mode;
    bool troughs;
    bool peaks;
  } cases[] = {{"Min", true, false}, {"Max", false, true}, {"MinMax", true, true}};
  for (const Case& c : cases) {
    // The group is switched off before the mode changes and on again after it, so the fields are
    // set by the checking itself and carry nothing over from the previous case.
    editor.amplitudeGroup()->setChecked(false);
    chooseSnap(c.mode);
    editor.amplitudeGroup()->setChecked(true);
    EXPECT_EQ(editor.troughMinField()->isEnabled(), c.troughs) << c.mode;
    EXPECT_EQ(editor.troughMaxField()->isEnabled(), c.troughs) << c.mode;
    EXPECT_EQ(editor.peakMinField()->isEnabled(), c.peaks) << c.mode;
    EXPECT_EQ(editor.peakMaxField()->isEnabled(), c.peaks) << c.mode;
  }
}

TEST_F(CriteriaEditor, GradientAndBacktrackExcludeEachOther)
{
  ASSERT_TRUE(editor.useGradient());
  // Checking either box clears the other, but clearing one does not check the other: both may be
  // off, as the third step shows.
  editor.backtrackBox()->setChecked(true);
  EXPECT_FALSE(editor.useGradient());
  editor.gradientBox()->setChecked(true);
  EXPECT_FALSE(editor.useBacktrack());
  editor.gradientBox()->setChecked(false);
  EXPECT_FALSE(editor.useGradient());
  EXPECT_FALSE(editor.useBacktrack());

  editor.backtrackBox()->setChecked(true);
  // Disabling the gradient choice also fixes its value: gradient goes on and backtracking goes
  // off, whatever the user had chosen. Enabling it again makes the box editable.
  editor.setGradientEnabled(false);
  EXPECT_TRUE(editor.useGradient());
  EXPECT_FALSE(editor.useBacktrack());
  EXPECT_FALSE(editor.gradientBox()->isEnabled());
  editor.setGradientEnabled(true);
  EXPECT_TRUE(editor.gradientBox()->isEnabled());
}

TEST_F(CriteriaEditor, EveryControlReportsAChange)
{
  QSignalSpy spy(&editor, &HuxTrackStopCriteriaWidget::criteriaUpdate);
  // Each edit sets a value other than the default, because Qt controls emit no change signal for a
  // value they already hold. Several act on controls whose group is off, such as dT2 and the
  // average samples, and must report all the same.
  const std::vector<std::function<void()>> edits = {
      [&] { editor.relativeAmplitudeGroup()->setChecked(true); }, // dA/A refreshes the preview too
      [&] { editor.relativeAmplitudeBox()->setValue(20); },
      [&] { editor.directionCombo()->setCurrentIndex(0); },
      [&] { editor.camelsBox()->setChecked(false); },
      [&] { editor.deletionGroup()->setChecked(true); },
      [&] { editor.longerButton()->setChecked(true); },
      [&] { editor.deletionLimitBox()->setValue(20); },
      [&] { editor.averageSamplesBox()->setValue(5); },
      [&] { editor.lookAheadGroup()->setChecked(true); },
      [&] { editor.dTIncreaseBox()->setValue(1.5); },
      [&] { editor.dT2Field()->setText("5"); },
      [&] { editor.peakMaxField()->setText("2.5"); },
  };
  for (std::size_t i = 0; i < edits.size(); ++i) {
    // Cleared before each edit, so a signal from an earlier one cannot count for this one. At
    // least one is asked for, since one edit may change several controls and report more than
    // once.
    spy.clear();
    edits[i]();
    EXPECT_GE(spy.count(), 1) << "edit " << i;
  }
}

// getCriteria copies values whether or not their criterion is on, in contrast to the two fill
// methods tested below.
TEST_F(CriteriaEditor, GetCriteriaWritesEveryField)
{
  editor.deletionGroup()->setChecked(true);
  editor.longerButton()->setChecked(true);
  editor.deletionLimitBox()->setValue(25);
  editor.dTIncreaseBox()->setValue(1.5);
  editor.dDTField()->setValue(2.5);
  editor.relativeAmplitudeGroup()->setChecked(true);
  editor.relativeAmplitudeBox()->setValue(33);

  HuxTrackCriteria track;
  HuxStopCriteria stop(0.0);
  // Marker values that the editor does not hold, so a write to the peak limits would be noticed.
  stop.minPeak = 7.0;
  stop.maxPeak = 8.0;
  int mode = 0;
  HuxTrackStopCriteriaWidget::getCriteria(track, stop, mode, editor);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(track.direction, 2u);
  EXPECT_TRUE(track.deletion);
  EXPECT_EQ(track.deleteLonger, 1);
  EXPECT_EQ(track.deletionLimit, 25);
  // The box shows ms per second while the record holds ms per ms, hence the division by 1000.
  EXPECT_DOUBLE_EQ(stop.dTIncrease, 0.0015);
  // The value arrives although useDDT is false.
  EXPECT_DOUBLE_EQ(stop.maxDDT, 2.5);
  EXPECT_FALSE(stop.useDDT);
  EXPECT_TRUE(stop.useRelativeAmplitude);
  EXPECT_EQ(stop.relativeAmplitudeLimit, 33);
  // Min mode writes the trough limits, range switched on or not; the peaks stay.
  EXPECT_EQ(stop.minTrough, -NoLimit);
  // The defaults leave the upper trough limit open as well, so in Min mode both ends of the range
  // come back unlimited.
  EXPECT_EQ(stop.maxTrough, NoLimit);
  EXPECT_EQ(stop.minPeak, 7.0);
  EXPECT_EQ(stop.maxPeak, 8.0);

  // The record still holds 1 from the first call, so this shows that 0 is written too and not
  // merely left at its default.
  editor.shorterButton()->setChecked(true);
  HuxTrackStopCriteriaWidget::getCriteria(track, stop, mode, editor);
  EXPECT_EQ(track.deleteLonger, 0);
}

// The fill methods leave the value of a switched-off criterion as the record has it, so a caller's
// earlier settings survive.
TEST_F(CriteriaEditor, FillWritesValuesOnlyOfCriteriaThatAreOn)
{
  HuxTrackCriteria track;
  track.deleteLonger = 1;
  track.deletionLimit = 77;
  HuxStopCriteria stop(0.0);
  stop.maxDDT = 9.0;
  stop.lookAheadTraces = 5;
  stop.minTrough = -3.0;
  // The editor's values differ from those in the record, so a copy made by mistake would change
  // one of the checks below.
  editor.dDTField()->setValue(1.0);
  editor.lookAheadBox()->setValue(12);
  editor.troughMinField()->setText("-1.5");
  editor.fillTrackCriteria(track);
  editor.fillStopCriteria(stop);
  EXPECT_EQ(track.deleteLonger, 1);
  EXPECT_EQ(track.deletionLimit, 77);
  EXPECT_DOUBLE_EQ(stop.maxDDT, 9.0);
  EXPECT_EQ(stop.lookAheadTraces, 5);
  EXPECT_DOUBLE_EQ(stop.minTrough, -3.0);

  editor.deletionGroup()->setChecked(true);
  editor.dDTGroup()->setChecked(true);
  editor.lookAheadGroup()->setChecked(true);
  editor.amplitudeGroup()->setChecked(true);
  editor.fillTrackCriteria(track);
  editor.fillStopCriteria(stop);
  // Now the groups are on and the editor's values replace those of the record: the default
  // "shorter" button gives 0 and the default limit 10, and the values typed while the groups were
  // off are used.
  EXPECT_EQ(track.deleteLonger, 0);
  EXPECT_EQ(track.deletionLimit, 10);
  EXPECT_TRUE(stop.useDDT);
  EXPECT_DOUBLE_EQ(stop.maxDDT, 1.0);
  EXPECT_EQ(stop.lookAheadTraces, 12);
  EXPECT_DOUBLE_EQ(stop.minTrough, -1.5);
  EXPECT_EQ(stop.maxTrough, NoLimit);
}

} // namespace

// A settings value shown in the editor reads back unchanged, so the wizard,
// the job and the default names can all work on the value alone.
TEST_F(CriteriaEditor, SettingsShownReadBackUnchanged)
{
  // The cases cover MinMax with an amplitude range, a zero crossing without amplitude tests, and
  // Max with an average. Their values must lie within the controls' ranges and decimals, or the
  // editor would round or clamp them.
  HuxTrackingSettings cases[3];
  cases[0].snapMode = SnapMinMax;
  cases[0].track.direction = 1;
  cases[0].track.deletion = true;
  cases[0].track.deleteLonger = 1;
  cases[0].track.deletionLimit = 17;
  cases[0].stop.useMinMax = true;
  cases[0].stop.minTrough = -1500.0;
  cases[0].stop.maxTrough = -20.0;
  cases[0].stop.minPeak = 30.0;
  cases[0].stop.maxPeak = 2500.0;
  cases[0].stop.maxDT = 12.0;
  // Shown as 1.5, which fits the single decimal of the box; a finer increase could not come back
  // unchanged.
  cases[0].stop.dTIncrease = 0.0015;
  cases[1].snapMode = SnapZero;
  cases[1].track.camels = false;
  // Has to be off for backtracking to be on, because the editor lets only one of them be checked.
  cases[1].track.gradient = false;
  cases[1].track.backtrack = true;
  cases[1].stop.useDT = false;
  cases[1].stop.useDDT = true;
  cases[1].stop.maxDDT = 2.0;
  cases[1].stop.useLookAhead = true;
  cases[1].stop.lookAheadTraces = 7;
  cases[2].snapMode = SnapMax;
  cases[2].stop.useRelativeAmplitude = true;
  cases[2].stop.relativeAmplitudeLimit = 30;
  cases[2].stop.useAverage = true;
  cases[2].stop.averageSamples = 5;
  for (const HuxTrackingSettings& c : cases) {
    // The same editor serves all cases, so a setting that setSettings() fails to reset would carry
    // over from the case before and show in the text.
    editor.setSettings(c);
    const HuxTrackingSettings back = editor.settings();
    EXPECT_EQ(back.snapMode, c.snapMode);
    EXPECT_EQ(back.track.asString(), c.track.asString()) << int(c.snapMode);
    // The text is taken for the case's own snap mode, so both sides are written under the same
    // mode.
    EXPECT_EQ(back.stop.asString(c.snapMode), c.stop.asString(c.snapMode)) << int(c.snapMode);
  }
}
