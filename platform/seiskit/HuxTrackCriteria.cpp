/*
 * Writes the tracking settings as text entries and reads them back through the same key constants,
 * so both directions must change together when a field is added. Reading begins with a default
 * object and overwrites the fields whose keys are present.
 */
#include "HuxTrackCriteria.h"

#include "HuxCriteriaText.h"

namespace Kalvor {

namespace {
const char* const KeyDirection = "TRACK_DIRECTION";
const char* const KeyCamels = "TRACK_CAMELS";
const char* const KeyGradient = "TRACK_GRADIENT";
const char* const KeyBacktrack = "TRACK_BACKTRACK";
const char* const KeyDeletion = "TRACK_DELETION";
const char* const KeyDeleteLonger = "TRACK_DELETE_LONGER";
const char* const KeyDeletionLimit = "TRACK_DELETION_LIMIT";
} // namespace

std::string HuxTrackCriteria::asString() const
{
  std::string text;
  CriteriaText::put(text, KeyDirection, int(direction));
  CriteriaText::put(text, KeyCamels, camels);
  CriteriaText::put(text, KeyGradient, gradient);
  CriteriaText::put(text, KeyBacktrack, backtrack);
  CriteriaText::put(text, KeyDeletion, deletion);
  CriteriaText::put(text, KeyDeleteLonger, deleteLonger);
  CriteriaText::put(text, KeyDeletionLimit, deletionLimit);
  return text;
}

HuxTrackCriteria HuxTrackCriteria::fromString(const std::string& text)
{
  HuxTrackCriteria c;
  // The direction is stored as an int, so it is read through an int and converted afterwards.
  // Starting from the current value keeps the default 2 when the key is absent.
  int dir = int(c.direction);
  CriteriaText::get(text, KeyDirection, dir);
  c.direction = unsigned(dir);
  CriteriaText::get(text, KeyCamels, c.camels);
  CriteriaText::get(text, KeyGradient, c.gradient);
  CriteriaText::get(text, KeyBacktrack, c.backtrack);
  CriteriaText::get(text, KeyDeletion, c.deletion);
  CriteriaText::get(text, KeyDeleteLonger, c.deleteLonger);
  CriteriaText::get(text, KeyDeletionLimit, c.deletionLimit);
  return c;
}

} // namespace Kalvor
