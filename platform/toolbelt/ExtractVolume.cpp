/*
 * Copies a box of grid samples out of bricks into a flat array of doubles or floats, time fastest.
 * The public functions differ in where the bricks come from and where the samples go; each passes
 * a callable that turns a list of keys into bricks. The shared template then walks the box one
 * inline layer of bricks at a time, so it holds the bricks of a single layer at once. The box has
 * to pass its check first, because the copying relies on unsigned differences that would wrap for
 * a reversed box.
 */
#include "ExtractVolume.h"

#include "BrickCache.h"
#include "Streamer3DGridReader.h"

#include <vtkDoubleArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Kalvor {

namespace {

// The box filled from the bricks that own its samples (their cores), so
// border copies are never needed; bricks come one inline slice of bricks at a
// time from bricksOf(keys), which returns pointer-like bricks in key order.
void checkBox(const Info3DGrid& g, const std::string& path, const vec<unsigned int, 3>& start,
              const vec<unsigned int, 3>& end)
{
  // Since end is exclusive, it may equal the grid size. Requiring start below end also keeps end -
  // 1 from wrapping when end is 0.
  for (std::size_t a = 0; a < 3; ++a)
    if (start[a] >= end[a] || end[a] > g.size[a])
      throw std::invalid_argument("extract_volume: box outside the grid of " + path);
}

// out needs room for the whole box. Each sample is owned by exactly one brick, so no element is
// written twice.
template <class T, class BricksOf>
void extract(const Info3DGrid& g, const Streamer3DGridBase& grid, const vec<unsigned int, 3>& start,
             const vec<unsigned int, 3>& end, T* out, BricksOf bricksOf)
{
  const unsigned int core = g.core();
  const std::size_t e0 = end[0] - start[0], e1 = end[1] - start[1];
  // First and last brick touched along time. With a core of 60, samples 50 up to 130 touch bricks
  // 0 to 2, as 129 / 60 is 2; an end of 120 would stop at brick 1.
  const unsigned int p0a = start[0] / core, p0b = (end[0] - 1) / core;
  const unsigned int p1a = start[1] / core, p1b = (end[1] - 1) / core;
  for (unsigned int p2 = start[2] / core; p2 <= (end[2] - 1) / core; ++p2) {
    std::vector<BrickKey> keys;
    for (unsigned int p1 = p1a; p1 <= p1b; ++p1)
      for (unsigned int p0 = p0a; p0 <= p0b; ++p0)
        keys.push_back(BrickKey(0, grid.pos2id(vec<unsigned int, 3>(p0, p1, p2))));
    // Sorting gives bricksOf ascending keys whatever order pos2id numbers the positions in.
    std::sort(keys.begin(), keys.end());
    const auto bricks = bricksOf(keys);
    for (const auto& brick : bricks) {
      const Brick& b = *brick;
      // The position comes from the brick's own key, not from its place in the list, so the copy
      // does not depend on the order of the bricks.
      const vec<unsigned int, 3> p = grid.id2pos(b.key);
      unsigned int lo[3], hi[3];
      // The brick's core cut to the box and to the grid, hi exclusive. With a core of 60 and a box
      // from 50 to 130, brick 0 gives 50 to 60, brick 1 gives 60 to 120 and brick 2 gives 120 to
      // 130.
      for (std::size_t a = 0; a < 3; ++a) {
        lo[a] = std::max(start[a], p[a] * core);
        hi[a] = std::min({end[a], (p[a] + 1) * core, g.size[a]});
      }
      const bool floats = !b.undefined && b.sampleType == Info3DGrid::SAMPLE_FLOAT;
      for (unsigned int i = lo[2]; i < hi[2]; ++i)
        for (unsigned int c = lo[1]; c < hi[1]; ++c) {
          // Taking start[0] off here lets row be indexed by the grid's own sample number:
          // row[start[0]] is the first value of the output row.
          T* row = out + ((i - start[2]) * e1 + (c - start[1])) * e0 - start[0];
          // Positions inside a brick count its border, so the first owned sample sits at index
          // border, not 0.
          const unsigned int bc = c - p[1] * core + g.border, bi = i - p[2] * core + g.border;
          if (floats) {
            // A float brick's trace is contiguous: no per-sample type test.
            const float* trace = b.floats() + b.index(0, bc, bi) + g.border;
            // trace already skips the border, so the offset is counted from the first sample of
            // the core.
            const unsigned int first = p[0] * core;
            for (unsigned int s = lo[0]; s < hi[0]; ++s)
              row[s] = T(trace[s - first]);
            continue;
          }
          // The undefined flag is tested before value(), so the samples of an undefined brick are
          // not read.
          for (unsigned int s = lo[0]; s < hi[0]; ++s)
            row[s] = b.undefined ? T(g.undefValue) : T(b.value(s - p[0] * core + g.border, bc, bi));
        }
    }
  }
}

template <class BricksOf>
vtkSmartPointer<vtkImageData> image(const Info3DGrid& g, const Streamer3DGridBase& grid, const std::string& path,
                                    const vec<unsigned int, 3>& start, const vec<unsigned int, 3>& end,
                                    BricksOf bricksOf)
{
  // Must come before the subtractions below, whose results size the image and its array.
  checkBox(g, path, start, end);
  const std::size_t e0 = end[0] - start[0], e1 = end[1] - start[1], e2 = end[2] - start[2];
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(int(e0), int(e1), int(e2));
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetNumberOfTuples(vtkIdType(e0 * e1 * e2));
  // VTK numbers image points with x fastest, then y, then z. That is the order extract writes in,
  // so it can fill the array directly.
  extract(g, grid, start, end, values->GetPointer(0), bricksOf);
  image->GetPointData()->SetScalars(values);
  return image;
}

} // namespace

vtkSmartPointer<vtkImageData> extract_volume(Streamer3DGridReader& reader, const vec<unsigned int, 3>& start,
                                             const vec<unsigned int, 3>& end)
{
  // The reader hands bricks back by value; each is moved behind a pointer so that extract can
  // dereference them just as it does the cache's.
  return image(reader.info(), reader, reader.path(), start, end, [&reader](const std::vector<BrickKey>& keys) {
    std::vector<Brick> bricks;
    reader.get_bricks(keys, bricks);
    std::vector<std::unique_ptr<Brick>> held;
    held.reserve(bricks.size());
    for (Brick& b : bricks)
      held.push_back(std::make_unique<Brick>(std::move(b)));
    return held;
  });
}

vtkSmartPointer<vtkImageData> extract_volume(BrickCache& cache, const vec<unsigned int, 3>& start,
                                             const vec<unsigned int, 3>& end)
{
  return image(cache.info(), cache.reader(), cache.reader().path(), start, end,
               [&cache](const std::vector<BrickKey>& keys) { return cache.get(keys); });
}

void extract_floats(BrickCache& cache, const vec<unsigned int, 3>& start, const vec<unsigned int, 3>& end, float* out)
{
  checkBox(cache.info(), cache.reader().path(), start, end);
  extract(cache.info(), cache.reader(), start, end, out,
          [&cache](const std::vector<BrickKey>& keys) { return cache.get(keys); });
}

} // namespace Kalvor
