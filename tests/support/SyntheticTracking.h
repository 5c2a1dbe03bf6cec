#pragma once
// Tracking datasets for tests of surface generation: every inline, crossline
// and diagonal of a cube's samples (held in memory) is tracked with the core
// tracker and stored, slice by slice, in the four tracking tables of the
// cube's module database, with the catalogue rows a tracking run writes.
// Stands in for the tracking job until tests can run that job itself.

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"
#include "HuxSlice.h"
#include "SeismicVolumeData.h"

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

// One slice of the volume tracked with the snap mode and default criteria:
// kind 0 inline id, 1 crossline id, 2 / 3 the diagonal starting at (id, secondId).
HuxSlice trackVolumeSlice(const SeismicVolumeData& volume, int kind, int id, int secondId, int snapMode);

// The slice ids of a kind as the tracking stores them: (id, secondId) pairs.
std::vector<std::pair<int, int>> volumeSliceIds(const SeismicVolumeData& volume, int kind);

// Tracks and stores the kinds whose name is not empty.
void storeCubeTrackings(const DBaseRef<DBaseSeismicCube>& cube, const SeismicVolumeData& volume, int snapMode,
                        const TrackingDatasetNames& names = TrackingDatasetNames());

} // namespace Kalvor
