#include "HuxInlineHorizons.h"

#include "DBaseSeismicBrickCube.h"
#include "HuxBrickTracking.h"
#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "Streamer3DGridReader.h"

namespace Kalvor {

namespace {

void mergeInto(HuxSlice& out, const HuxHorizon& h)
{
  for (HuxHorizon& existing : out.horizons())
    if (existing.merge(h))
      return;
  out.horizons().append(h);
}

} // namespace

void collectInlineHorizons(DBaseRef<DBaseSeismicBrickCube> cube, HuxDatabase* database, const QString& table,
                           int inlineNo, HuxSlice& out)
{
  out.setIds(inlineNo, 0);
  out.clear();
  int range[3];
  cube->inlineRange(range);
  if (inlineNo < range[0] || inlineNo > range[1] || range[2] <= 0)
    return;
  std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  if (!reader)
    return;
  const Info3DGrid& grid = reader->info();
  const int k = (inlineNo - range[0]) / range[2];
  const int core = int(grid.core());
  const int kb = k / core, local = k % core;
  const vec<unsigned int, 3> counts = grid.brickCount();
  for (unsigned int i = 0; i < counts[Info3DGrid::DIM_TIME]; ++i)
    for (unsigned int j = 0; j < counts[Info3DGrid::DIM_CROSSLINE]; ++j) {
      vec<unsigned int, 3> pos;
      pos[Info3DGrid::DIM_TIME] = i;
      pos[Info3DGrid::DIM_CROSSLINE] = j;
      pos[Info3DGrid::DIM_INLINE] = unsigned(kb);
      HuxBrickTracking record;
      database->loadBrickTracking(table, int(reader->pos2id(pos, 0)), 0, record);
      const auto slice = record.slices().find(local);
      if (slice == record.slices().end() || !slice->second)
        continue;
      for (const HuxHorizon& h : slice->second->horizons())
        mergeInto(out, h);
    }
}

} // namespace Kalvor
