/*
 * Converts dataset types to text and back through one shared table, so a new entry there serves
 * both directions.
 */
#include "HuxDatasetType.h"

namespace Kalvor {

namespace {

struct TypeText {
  int type;
  const char* text;
};

const TypeText Texts[] = {
    {InlineTracking, "INLINE_TRACKING"},
    {CrosslineTracking, "CROSSLINE_TRACKING"},
    {InlineDiagonalTracking, "INLINE_DIAGONAL_TRACKING"},
    {CrosslineDiagonalTracking, "CROSSLINE_DIAGONAL_TRACKING"},
    {SurfaceDataset, "SURFACE"},
    {Tracking2D, "TRACKING_2D"},
    {InterpretationSession, "INTERPRETATION_SESSION"},
    {AttributeGrid, "ATTRIBUTE_GRID"},
};

} // namespace

// The comparison is case-sensitive; unknown text gives NoDataset.
int huxDatasetTypeFromText(const QString& text)
{
  for (const TypeText& t : Texts)
    if (text == QLatin1String(t.text))
      return t.type;
  return NoDataset;
}

QString huxDatasetTypeText(int type)
{
  // A type without an entry, such as NoDataset, gives an empty string.
  for (const TypeText& t : Texts)
    if (t.type == type)
      return QLatin1String(t.text);
  return QString();
}

} // namespace Kalvor
