/*
 * Turns a run's settings into text by appending one fragment for each criterion that is switched
 * on. Two tails are built separately, a fuller one for dataset names and a shorter one for
 * displayed results, and the functions taking a reference put a prefix or the object's name before
 * them. Whether the reference is a cube and has a picked slice decides which names are filled.
 * Nothing is stored here, so equal input gives equal text while the translation stays the same.
 */
#include "HuxTrackingNames.h"

#include "BoolText.h"
#include "HuxTrackingReference.h"

#include <QCoreApplication>

namespace Kalvor {

namespace {

// Free functions have no class context of their own, so texts are looked up under this fixed one;
// changing the string would lose their translations.
QString tr(const char* text) { return QCoreApplication::translate("Kalvor::HuxTrackingDlg", text); }

QString line(const char* text) { return tr(text) + tr("\n"); }

QString switchLine(const char* text, bool on) { return tr(text).arg(boolToQString(on)) + tr("\n"); }

// A deleteLonger of 0 means short segments are the ones deleted. Both texts need a %1 for the
// limit.
QString deletionPart(const HuxTrackingSettings& c, const char* shortText, const char* longText)
{
  return tr(c.track.deleteLonger == 0 ? shortText : longText).arg(c.track.deletionLimit);
}

} // namespace

// With MinMax, deletion of short segments at 10 and a dT of 8 with an increase of 0.0015, the
// result is "_MinMax_delshort10tr_dt8_dyn15".
QString outputNameTail(const HuxTrackingSettings& c)
{
  QString tail = tr("_") + snapModeText(c.snapMode);
  if (c.track.deletion)
    tail += deletionPart(c, "_delshort%1tr", "_dellong%1tr");
  if (c.stop.useDT) {
    tail += tr("_dt%1").arg(c.stop.maxDT);
    QString increase;
    // The increase is scaled by 1000 and loses its decimal point, keeping dots out of the dataset
    // name: 0.0015 becomes "1.5", then "15".
    increase.setNum(c.stop.dTIncrease * 1000.0, 'g', 6);
    tail += tr("_dyn%1").arg(increase.remove(QLatin1Char('.')));
  }
  if (c.stop.useRelativeAmplitude)
    tail += tr("_dA%1").arg(c.stop.relativeAmplitudeLimit);
  if (c.stop.useDDT)
    tail += tr("_ddt%1").arg(c.stop.maxDDT);
  return tail;
}

// Unlike the output tail it has no leading underscore, no "tr" after the deletion limit, and
// leaves out the dT increase and the relative amplitude.
QString displayNameTail(const HuxTrackingSettings& c)
{
  QString tail = snapModeText(c.snapMode);
  if (c.track.deletion)
    tail += deletionPart(c, "_delshort%1", "_dellong%1");
  if (c.stop.useDT)
    tail += tr("_dt%1").arg(c.stop.maxDT);
  if (c.stop.useDDT)
    tail += tr("_ddt%1").arg(c.stop.maxDDT);
  return tail;
}

HuxTrackingOutputNames defaultOutputNames(const HuxTrackingReference& ref, const HuxTrackingSettings& criteria)
{
  HuxTrackingOutputNames names;
  const QString tail = outputNameTail(criteria);
  // Whatever is not a cube gets the line name; there is no separate test for a line.
  if (!ref.isCube()) {
    names.line2DName = QStringLiteral("2D") + tail;
    return names;
  }
  // A picked slice is only a test run without output data, so all five names stay empty.
  if (ref.hasSlice())
    return names;
  names.inlineName = QStringLiteral("INL") + tail;
  names.crosslineName = QStringLiteral("CRL") + tail;
  names.inlineDiagonalName = QStringLiteral("INL_DIA") + tail;
  names.crosslineDiagonalName = QStringLiteral("CRL_DIA") + tail;
  return names;
}

QString resultDisplayName(const HuxTrackingReference& ref, const HuxTrackingSettings& criteria)
{
  // The arguments go in with a single arg() call, so a "%1" inside an object's name is not taken
  // for a placeholder. A slice result reads like "Cube-Inline120-Min_dt8".
  const QString name = ref.object.name();
  if (ref.isCube())
    return QStringLiteral("%1-%2-%3").arg(name, ref.slice, displayNameTail(criteria));
  return QStringLiteral("%1-%2").arg(name, displayNameTail(criteria));
}

QString trackingJobDescription(const QString& seismicText, const HuxTrackingReference& ref,
                               const HuxTrackingSettings& c)
{
  QString text = line("JOB DESCRIPTION");
  text += tr("Input seismic dataset : ") + seismicText + tr("\n");
  if (ref.hasSlice())
    text += line("Just for testing, no output data");
  else
    text += tr("Output dataset : ") + ref.object.name() + QStringLiteral("-hux.db") + tr("\n");
  text += line("Parameters setting:");
  text += tr("Snap mode: ") + snapModeText(c.snapMode) + tr("\n");
  text += switchLine("Use camel tracking: %1", c.track.camels);
  text += switchLine("Use gradient tracking: %1", c.track.gradient);
  text += switchLine("Use backtrack quality control algorighm during tracking: %1", c.track.backtrack);
  // Written without switchLine() because the short or long suffix must come before the line break.
  text += tr("Use deletion of line segments during tracking: %1").arg(boolToQString(c.track.deletion));
  if (c.track.deletion)
    text += c.track.deleteLonger == 0 ? tr(" - short") : tr(" - long");
  text += tr("\n");
  text += switchLine("Use amplitude average when considering stop criteria: %1", c.stop.useAverage);
  text += switchLine("Use amplitude deviation from extreme min/max as a stop criterium: %1", c.stop.useDeviation);
  text += switchLine("Use amplitude range as a stop criterium: %1", c.stop.useMinMax);
  text += switchLine("Use dA as a stop criterium: %1", c.stop.useRelativeAmplitude);
  text += switchLine("Use dT as a stop criterium: %1", c.stop.useDT);
  text += switchLine("Use dT2 as a stop criterium: %1", c.stop.useDT2);
  text += switchLine("Use d(dT) as a stop criterium: %1", c.stop.useDDT);
  text += switchLine("Use look ahead when stop criteria met: %1", c.stop.useLookAhead);
  return text;
}

} // namespace Kalvor
