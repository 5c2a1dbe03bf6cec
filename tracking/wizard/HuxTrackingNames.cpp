/*
 * Turns the tracking criteria and the resolved input into text: default dataset names, the name of
 * a displayed result and the job description. Both kinds of name end in a tail made of the snap
 * mode and the limits of the criteria in use, so the settings can be read from the name. The
 * functions keep no state; fillDefaultOutputNames writes into the output page, the others return a
 * string.
 */
#include "HuxTrackingNames.h"

#include "BoolText.h"
#include "HuxTrackStopCriteriaWidget.h"
#include "HuxTrackingOutputPage.h"
#include "HuxTrackingReference.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace Kalvor {

namespace {

// Free functions have no QObject::tr, so this looks texts up in the context of the dialog class.
QString tr(const char* text) { return QCoreApplication::translate("Kalvor::HuxTrackingDlg", text); }

QString line(const char* text) { return tr(text) + tr("\n"); }

// The text must contain %1, which is replaced by the state of the switch.
QString switchLine(const char* text, bool on) { return tr(text).arg(boolToQString(on)) + tr("\n"); }

QString deletionPart(const HuxTrackStopCriteriaWidget& c, const char* shortText, const char* longText)
{
  return tr(c.deleteShortSegments() ? shortText : longText).arg(c.deletionLimit());
}

} // namespace

// Adds a part only for a criterion that is switched on. With snap mode text "Peak", short deletion
// at 10, a dT of 4 and an increase of 0.002 the tail is "_Peak_delshort10tr_dt4_dyn2".
QString outputNameTail(const HuxTrackStopCriteriaWidget& c)
{
  QString tail = tr("_") + c.snapModeText();
  if (c.useDeletion())
    tail += deletionPart(c, "_delshort%1tr", "_dellong%1tr");
  if (c.useDT()) {
    tail += tr("_dt%1").arg(c.maxDT());
    QString increase;
    // The increase is scaled by 1000 and written with up to six significant digits, then loses its
    // decimal point: 0.0025 becomes "2.5" and ends up as "_dyn25".
    increase.setNum(c.dTIncrease() * 1000.0, 'g', 6);
    tail += tr("_dyn%1").arg(increase.remove(QLatin1Char('.')));
  }
  if (c.useRelativeAmplitude())
    tail += tr("_dA%1").arg(c.relativeAmplitudeLimit());
  if (c.useDDT())
    tail += tr("_ddt%1").arg(c.maxDDT());
  return tail;
}

// A shorter tail for display: no leading underscore, no "tr", and neither the dT increase nor the
// relative amplitude limit. The settings of the example above give "Peak_delshort10_dt4".
QString displayNameTail(const HuxTrackStopCriteriaWidget& c)
{
  QString tail = c.snapModeText();
  if (c.useDeletion())
    tail += deletionPart(c, "_delshort%1", "_dellong%1");
  if (c.useDT())
    tail += tr("_dt%1").arg(c.maxDT());
  if (c.useDDT())
    tail += tr("_ddt%1").arg(c.maxDDT());
  return tail;
}

void fillDefaultOutputNames(HuxTrackingOutputPage& page, const HuxTrackingReference& ref,
                            const HuxTrackStopCriteriaWidget& criteria)
{
  using P = HuxTrackingOutputPage;
  // All fields are emptied first, so no name from an earlier input of another kind remains.
  for (P::Dataset d : {P::Inline, P::Crossline, P::InlineDiagonal, P::CrosslineDiagonal, P::Line2D})
    page.nameField(d)->clear();
  const QString tail = outputNameTail(criteria);
  // Whatever is not a cube gets the 2D name.
  if (!ref.isCube()) {
    page.nameField(P::Line2D)->setText(QStringLiteral("2D") + tail);
    return;
  }
  // Tracking a single slice writes no dataset, so its names stay empty.
  if (ref.hasSlice())
    return;
  page.nameField(P::Inline)->setText(QStringLiteral("INL") + tail);
  page.nameField(P::Crossline)->setText(QStringLiteral("CRL") + tail);
  page.nameField(P::InlineDiagonal)->setText(QStringLiteral("INL_DIA") + tail);
  page.nameField(P::CrosslineDiagonal)->setText(QStringLiteral("CRL_DIA") + tail);
}

QString resultDisplayName(const HuxTrackingReference& ref, const HuxTrackStopCriteriaWidget& criteria)
{
  const QString name = ref.object.name();
  // The arg call with several strings fills all places in one pass, so a "%" in an object name is
  // not taken for a place marker. Object "A", slice "S" and tail "Peak_dt4" give "A-S-Peak_dt4".
  if (ref.isCube())
    return QStringLiteral("%1-%2-%3").arg(name, ref.slice, displayNameTail(criteria));
  return QStringLiteral("%1-%2").arg(name, displayNameTail(criteria));
}

// Shows the input as the field text stands, but builds the output name from the resolved object.
QString trackingJobDescription(const QString& seismicText, const HuxTrackingReference& ref,
                               const HuxTrackStopCriteriaWidget& c)
{
  QString text = line("JOB DESCRIPTION");
  text += tr("Input seismic dataset : ") + seismicText + tr("\n");
  if (ref.hasSlice())
    text += line("Just for testing, no output data");
  else
    text += tr("Output dataset : ") + ref.object.name() + QStringLiteral("-hux.db") + tr("\n");
  text += line("Parameters setting:");
  text += tr("Snap mode: ") + c.snapModeText() + tr("\n");
  text += switchLine("Use camel tracking: %1", c.useCamels());
  text += switchLine("Use gradient tracking: %1", c.useGradient());
  text += switchLine("Use backtrack quality control algorighm during tracking: %1", c.useBacktrack());
  // Not a switchLine, because the kind of deletion still has to follow on the same line.
  text += tr("Use deletion of line segments during tracking: %1").arg(boolToQString(c.useDeletion()));
  if (c.useDeletion())
    text += c.deleteShortSegments() ? tr(" - short") : tr(" - long");
  text += tr("\n");
  // From here on only the switches are listed; limits such as maxDT do not appear in the
  // description.
  text += switchLine("Use amplitude average when considering stop criteria: %1", c.useAverage());
  text += switchLine("Use amplitude deviation from extreme min/max as a stop criterium: %1", c.useDeviation());
  text += switchLine("Use amplitude range as a stop criterium: %1", c.useMinMax());
  text += switchLine("Use dA as a stop criterium: %1", c.useRelativeAmplitude());
  text += switchLine("Use dT as a stop criterium: %1", c.useDT());
  text += switchLine("Use dT2 as a stop criterium: %1", c.useDT2());
  text += switchLine("Use d(dT) as a stop criterium: %1", c.useDDT());
  text += switchLine("Use look ahead when stop criteria met: %1", c.useLookAhead());
  return text;
}

} // namespace Kalvor
