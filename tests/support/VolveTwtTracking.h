#pragma once
// The real Volve twt line of the shared data, read as a 2D line and tracked
// by the 2D tracker as the tracking job does.

#include "HuxSlice.h"
#include "LineTrackerFixtures.h"
#include "SegyImport.h"

#include <QString>

#include <gtest/gtest.h>

namespace VolveTwtTracking {

inline QString file() { return QStringLiteral(HUX_TEST_DATA_DIR "/volve10r12-full-twt-arb.sgy"); }

// The line's samples and its tracklines; fails the test when tracking fails.
inline Kalvor::HuxSlice track(Kalvor::HuxLineInput& in)
{
  Kalvor::SegyImport import;
  in = LineTrackerFixtures::lineFromVolume(import.importLine(file().toStdString()));
  Kalvor::HuxLineTracker tracker;
  tracker.setLine(in);
  tracker.setDip(LineTrackerFixtures::constantDip(in));
  tracker.setSnapMask(Kalvor::HuxLineTracker::snapMaskFromMode(3));
  tracker.setTimeTolerance(10.0f);
  tracker.setLookAhead(15);
  Kalvor::HuxSlice slice(-1, -1);
  slice.setTrackingType(5);
  QString message;
  EXPECT_TRUE(tracker.run(message, &slice)) << message.toStdString();
  return slice;
}

} // namespace VolveTwtTracking
