/*
 * Writes a tracking run's settings as a chain of KEY=value; entries and reads them back. Optional
 * groups are written only when their flag is set, and reading sets the flags from the presence of
 * a key. The criteria text has no key of its own: it is whatever follows the SNAP_MODE entry,
 * which therefore has to stay last among the keys.
 */
#include "HuxTrackingParameters.h"

#include "HuxDatasetParameters.h"
#include "HuxDatasetType.h"

namespace Kalvor {

namespace {

// A precision of -1 selects Qt's default of six significant digits, so 1234.5678 is written as
// 1234.57.
QString number(double value) { return QString::number(value, 'g', -1); }

// The equals sign keeps a key from matching a longer one that begins with it.
bool has(const QString& text, const char* key) { return text.contains(QLatin1String(key) + QLatin1Char('=')); }

// toInt gives 0 for text that is not a number, the same as the fields' defaults.
int intValue(const QString& text, const char* key) { return getInfoValue(text, QLatin1String(key)).toInt(); }

double doubleValue(const QString& text, const char* key) { return getInfoValue(text, QLatin1String(key)).toDouble(); }

} // namespace

QString HuxTrackingParameters::datasetTypeOf(int trackingType)
{
  // Only the kinds a tracking run writes.
  const bool tracking = (trackingType >= InlineTracking && trackingType <= CrosslineDiagonalTracking) ||
                        trackingType == SurfaceDataset || trackingType == Tracking2D;
  return tracking ? huxDatasetTypeText(trackingType) : QString();
}

QString HuxTrackingParameters::toText() const
{
  QString text = QStringLiteral("DATASET_TYPE=%1;").arg(datasetType);
  if (hasRanges) {
    text += QStringLiteral("START_INLINE=%1;END_INLINE=%2;INT_INLINE=%3;")
                .arg(inlines.start)
                .arg(inlines.end)
                .arg(inlines.step);
    text += QStringLiteral("START_CROSSLINE=%1;END_CROSSLINE=%2;INT_CROSSLINE=%3;")
                .arg(crosslines.start)
                .arg(crosslines.end)
                .arg(crosslines.step);
    text += QStringLiteral("START_TIME=%1;END_TIME=%2;INT_TIME=%3;")
                .arg(number(timeStart), number(timeEnd), number(timeStep));
    // Written only along with the ranges; without them an extra step is dropped.
    if (hasExtraStep)
      text += QStringLiteral("EXTRA_STEP=%1;").arg(extraStep);
  }
  text += QStringLiteral("SNAP_MODE=%1;").arg(snapMode);
  text += criteriaText;
  return text;
}

HuxTrackingParameters HuxTrackingParameters::fromText(const QString& text)
{
  HuxTrackingParameters p;
  p.datasetType = getInfoValue(text, QStringLiteral("DATASET_TYPE"));
  // The flag tells ranges that are all 0 from ranges that are absent.
  p.hasRanges = has(text, "START_INLINE");
  p.inlines = {intValue(text, "START_INLINE"), intValue(text, "END_INLINE"), intValue(text, "INT_INLINE")};
  p.crosslines = {intValue(text, "START_CROSSLINE"), intValue(text, "END_CROSSLINE"), intValue(text, "INT_CROSSLINE")};
  p.timeStart = doubleValue(text, "START_TIME");
  p.timeEnd = doubleValue(text, "END_TIME");
  p.timeStep = doubleValue(text, "INT_TIME");
  p.hasExtraStep = has(text, "EXTRA_STEP");
  p.extraStep = intValue(text, "EXTRA_STEP");
  p.snapMode = intValue(text, "SNAP_MODE");
  const int criteria = text.indexOf(QStringLiteral("SNAP_MODE="));
  if (criteria >= 0) {
    const int end = text.indexOf(QLatin1Char(';'), criteria);
    // Everything after the entry's semicolon is taken unchanged: "SNAP_MODE=2;A=1;" gives "A=1;".
    // Without a semicolon there are no criteria.
    p.criteriaText = end >= 0 ? text.mid(end + 1) : QString();
  }
  return p;
}

} // namespace Kalvor
