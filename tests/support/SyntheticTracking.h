#pragma once
// Tracking datasets for tests of surface generation: the tracking job, run
// as the tracking wizard runs it, fills the four tracking tables of a cube's
// module database, so that surfaces are built from what users get.

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"

#include <QString>

namespace Kalvor {

struct TrackingDatasetNames {
  QString inlines = QStringLiteral("INL_TRACK");
  QString crosslines = QStringLiteral("CRL_TRACK");
  QString inlineDiagonals = QStringLiteral("INLDIA_TRACK");
  QString crosslineDiagonals = QStringLiteral("CRLDIA_TRACK");
  const QString& of(int kind) const
  {
    return kind == 0 ? inlines : kind == 1 ? crosslines : kind == 2 ? inlineDiagonals : crosslineDiagonals;
  }
};

// Optimises the cube, as a user must before crossline or diagonal
// tracking, and tracks the kinds whose name is not empty with the snap mode
// and the criteria editor's defaults. Throws std::runtime_error when the job reports
// a failure.
void storeCubeTrackings(const DBaseRef<DBaseSeismicCube>& cube, int snapMode,
                        const TrackingDatasetNames& names = TrackingDatasetNames());

} // namespace Kalvor
