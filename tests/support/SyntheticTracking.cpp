#include "SyntheticTracking.h"

#include "HuxDatabase.h"
#include "HuxPick.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <stdexcept>

namespace Kalvor {

namespace {

// Hands the pick the traces of one slice of the volume.
class VolumeSlicePick : public HuxPick {
public:
  VolumeSlicePick(const SeismicVolumeData& volume, int kind) : m_volume(volume), m_kind(kind)
  {
    const double last = volume.firstSample + volume.sampleInterval * (volume.nSamples - 1);
    setTimeRangeValues(volume.firstSample, last, volume.sampleInterval);
    setInlineRange(volume.inlineRange[0], volume.inlineRange[1], volume.inlineRange[2]);
    setCrosslineRange(volume.crosslineRange[0], volume.crosslineRange[1], volume.crosslineRange[2]);
    setDiagonalSteps(volume.inlineRange[2], volume.crosslineRange[2]);
  }

  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double, double) override
  {
    const SeismicVolumeData& v = m_volume;
    const int* il = v.inlineRange;
    const int* xl = v.crosslineRange;
    int a = m_kind == 1 ? il[0] : line;
    int b = m_kind == 0 ? xl[0] : m_kind == 1 ? line : secondLine;
    const int da = m_kind == 0 ? 0 : il[2];
    const int db = m_kind == 0 ? xl[2] : m_kind == 1 ? 0 : m_kind == 2 ? xl[2] : -xl[2];
    amplitudes.clear();
    ny = 0;
    for (; a >= il[0] && a <= il[1] && b >= xl[0] && b <= xl[1]; a += da, b += db, ++ny) {
      const float* trace = v.trace(a, b);
      amplitudes.insert(amplitudes.end(), trace, trace + v.nSamples);
    }
    nx = unsigned(v.nSamples);
  }

  void track(HuxSlice& slice) { HuxPick::trackSlice(timeRange()[0], timeRange()[1], timeRange()[2], &slice); }

private:
  const SeismicVolumeData& m_volume;
  int m_kind;
};

QString trackingParameters(const SeismicVolumeData& v, int kind, int snapMode)
{
  static const char* const types[] = {"INLINE_TRACKING", "CROSSLINE_TRACKING", "INLINE_DIAGONAL_TRACKING",
                                      "CROSSLINE_DIAGONAL_TRACKING"};
  const double lastTime = v.firstSample + v.sampleInterval * (v.nSamples - 1);
  return QStringLiteral("DATASET_TYPE=%1;").arg(QLatin1String(types[kind])) +
         QStringLiteral("START_INLINE=%1;END_INLINE=%2;INT_INLINE=%3;")
             .arg(v.inlineRange[0]).arg(v.inlineRange[1]).arg(v.inlineRange[2]) +
         QStringLiteral("START_CROSSLINE=%1;END_CROSSLINE=%2;INT_CROSSLINE=%3;")
             .arg(v.crosslineRange[0]).arg(v.crosslineRange[1]).arg(v.crosslineRange[2]) +
         QStringLiteral("START_TIME=%1;END_TIME=%2;INT_TIME=%3;")
             .arg(v.firstSample, 0, 'g', -1).arg(lastTime, 0, 'g', -1).arg(v.sampleInterval, 0, 'g', -1) +
         QStringLiteral("SNAP_MODE=%1;").arg(snapMode) + QString::fromStdString(HuxTrackCriteria().asString()) +
         QString::fromStdString(HuxStopCriteria(v.firstSample).asString(snapMode));
}

} // namespace

HuxSlice trackVolumeSlice(const SeismicVolumeData& volume, int kind, int id, int secondId, int snapMode)
{
  VolumeSlicePick pick(volume, kind);
  pick.setSnapMode(snapMode);
  HuxSlice slice(id, secondId);
  slice.setTrackingType(kind);
  pick.track(slice);
  return slice;
}

std::vector<std::pair<int, int>> volumeSliceIds(const SeismicVolumeData& v, int kind)
{
  const int* il = v.inlineRange;
  const int* xl = v.crosslineRange;
  std::vector<std::pair<int, int>> ids;
  if (kind == 0)
    for (int i = il[0]; i <= il[1]; i += il[2])
      ids.emplace_back(i, -1);
  else if (kind == 1)
    for (int x = xl[0]; x <= xl[1]; x += xl[2])
      ids.emplace_back(x, -1);
  else {
    for (int x = xl[0]; x <= xl[1]; x += xl[2])
      ids.emplace_back(il[0], x);
    for (int i = il[0] + il[2]; i <= il[1]; i += il[2])
      ids.emplace_back(i, kind == 2 ? xl[0] : xl[1]);
  }
  return ids;
}

void storeCubeTrackings(const DBaseRef<DBaseSeismicCube>& cube, const SeismicVolumeData& volume, int snapMode,
                        const TrackingDatasetNames& names)
{
  HuxDatabase db{HuxSeismicObject(cube)};
  if (!db.open())
    throw std::runtime_error("The module database cannot be opened.");
  for (int kind = 0; kind < 4; ++kind) {
    const QString& table = names.of(kind);
    if (table.isEmpty())
      continue;
    const auto ids = volumeSliceIds(volume, kind);
    std::vector<HuxSlice> slices(ids.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < int(ids.size()); ++i)
      slices[std::size_t(i)] = trackVolumeSlice(volume, kind, ids[std::size_t(i)].first, ids[std::size_t(i)].second, snapMode);
    db.createTrackingTable(table);
    db.setParameters(table, trackingParameters(volume, kind, snapMode));
    db.beginTransaction();
    for (HuxSlice& s : slices)
      db.addSlice(table, s);
    db.commitTransaction();
  }
  db.close();
}

} // namespace Kalvor
