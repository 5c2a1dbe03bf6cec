/*
 * Gathers one inline's horizons from per-brick tracking records: it works out which row of bricks
 * holds the inline, loads the inline record of each brick in that row, and merges the horizons of
 * the matching slice into the output one by one. A list of boxes runs parallel to the output list
 * and must change with it.
 */
#include "HuxInlineHorizons.h"

#include "DBaseSeismicBrickCube.h"
#include "HuxBrickTracking.h"
#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "Streamer3DGridReader.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Kalvor {

namespace {

// The positions a horizon spans. Two horizons merge only where they share a
// position, so pieces whose boxes miss each other are not tried (a try builds
// a map of the piece's points).
struct Box {
  // Inverted limits let the first point set all four, and leave an empty horizon meeting nothing.
  int il0 = INT_MAX, il1 = INT_MIN, xl0 = INT_MAX, xl1 = INT_MIN;
  explicit Box(const HuxHorizon& h)
  {
    for (const HuxPoint& p : h.points()) {
      il0 = std::min(il0, p.iline());
      il1 = std::max(il1, p.iline());
      xl0 = std::min(xl0, p.crossline());
      xl1 = std::max(xl1, p.crossline());
    }
  }
  bool meets(const Box& o) const { return il0 <= o.il1 && o.il0 <= il1 && xl0 <= o.xl1 && o.xl0 <= xl1; }
};

void mergeInto(HuxSlice& out, std::vector<Box>& boxes, const HuxHorizon& h)
{
  const Box box(h);
  QList<HuxHorizon>& list = out.horizons();
  for (int i = 0; i < list.size(); ++i)
    if (boxes[std::size_t(i)].meets(box) && list[i].merge(h)) {
      // The merged horizon may now span more positions; a stale box would rule out pieces that
      // touch only its new part.
      boxes[std::size_t(i)] = Box(list[i]);
      return;
    }
  list.append(h);
  boxes.push_back(box);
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
  // For inlines 100 to 500 in steps of 2 and a core of 64, inline 230 has index 65, which is slice
  // 1 of brick row 1.
  const int k = (inlineNo - range[0]) / range[2];
  const int core = int(grid.core());
  const int kb = k / core, local = k % core;
  const vec<unsigned int, 3> counts = grid.brickCount();
  std::vector<Box> boxes;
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
        mergeInto(out, boxes, h);
    }
}

} // namespace Kalvor
