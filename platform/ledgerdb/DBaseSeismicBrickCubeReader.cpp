// The brick reader of a bricked cube and the sections built from its bricks,
// kept apart because they need toolbelt's bricked-cube access.

#include "DBaseSeismicBrickCube.h"

#include "BrickSectionCache.h"

#include "SeismicSection.h"
#include "Streamer3DGridReader.h"

#include <QFile>

#include <algorithm>

#include <vector>

namespace Kalvor {

namespace {

// The bricks of the keys: the cache's when it holds just these, else read
// (through the cache's reader, kept open) and left in the cache.
const std::vector<Brick>& bricksOf(Streamer3DGridReader& reader, const std::vector<BrickKey>& keys,
                                   BrickSectionCache* cache, std::vector<Brick>& storage)
{
  // The keys must match in order as well as in content. The returned reference points into the
  // cache or into storage, so it holds only while that lives and until the next read through the
  // same cache.
  if (cache && cache->keys == keys)
    return cache->bricks;
  std::vector<Brick>& out = cache ? cache->bricks : storage;
  out.clear();
  reader.get_bricks(keys, out);
  if (cache)
    cache->keys = keys;
  return out;
}

// The cube's reader: the cache's while it reads the same file.
std::shared_ptr<Streamer3DGridReader> readerFor(const DBaseSeismicBrickCube& cube, BrickSectionCache* cache)
{
  // The path is compared because one cache may be handed to several cubes, or the cube's folder
  // may have been renamed since.
  if (cache && cache->reader && cache->path == cube.kvfPath())
    return cache->reader;
  std::shared_ptr<Streamer3DGridReader> reader = cube.get_brick_reader();
  if (cache) {
    cache->path = cube.kvfPath();
    // A null reader is stored too; the test above then fails next time and opening is tried again.
    cache->reader = reader;
    // Keys say nothing about the file they belong to. Left in place, equal keys of the new file
    // would bring back bricks of the old one.
    cache->keys.clear();
    cache->bricks.clear();
  }
  return reader;
}

// The samples of one line of the grid: the traces along `along` (crossline
// or inline axis) at grid index `fixedIndex` on the other axis, each trace
// nSamples long, copied from the bricks' own (non-border) parts.
std::vector<float> lineSamples(Streamer3DGridReader& reader, int fixedAxis, unsigned int fixedIndex,
                               BrickSectionCache* cache = nullptr)
{
  const Info3DGrid& g = reader.info();
  const int alongAxis = fixedAxis == Info3DGrid::DIM_INLINE ? Info3DGrid::DIM_CROSSLINE : Info3DGrid::DIM_INLINE;
  const unsigned int ns = g.size[Info3DGrid::DIM_TIME];
  const unsigned int nt = g.size[alongAxis];
  const unsigned int core = g.core();
  // Starts out undefined everywhere, so the bricks skipped below leave their part of the line at
  // undefValue.
  std::vector<float> out(static_cast<std::size_t>(ns) * nt, g.undefValue);

  const vec<unsigned int, 3> counts = g.brickCount();
  std::vector<BrickKey> keys;
  // One layer of bricks covers the line: every position along the line and in time, at the single
  // brick position that holds fixedIndex on the fixed axis.
  for (unsigned int pa = 0; pa < counts[alongAxis]; ++pa)
    for (unsigned int pt = 0; pt < counts[Info3DGrid::DIM_TIME]; ++pt) {
      vec<unsigned int, 3> pos;
      pos[Info3DGrid::DIM_TIME] = pt;
      pos[alongAxis] = pa;
      pos[fixedAxis] = fixedIndex / core;
      keys.emplace_back(0, reader.pos2id(pos, 0));
    }
  std::vector<Brick> storage;
  const std::vector<Brick>& bricks = bricksOf(reader, keys, cache, storage);

  // Bricks repeat their neighbours' samples in a border, which shifts the own samples inward. With
  // a core of 60 and a border of 2, index 130 lies in brick 130 / 60 = 2 at local position 130 %
  // 60 + 2 = 12.
  const unsigned int localFixed = fixedIndex % core + g.border;
  for (const Brick& brick : bricks) {
    if (brick.undefined)
      continue;
    // The position comes from the brick's key and not from the loop, so the order in which the
    // bricks arrive does not matter.
    const vec<unsigned int, 3> pos = reader.id2pos(brick.key);
    for (unsigned int a = 0; a < core; ++a) {
      const unsigned int trace = pos[alongAxis] * core + a;
      // The last brick may reach past the grid. With a core of 60 and 130 traces, brick 2 starts
      // at trace 120 and stops after trace 129.
      if (trace >= nt)
        break;
      for (unsigned int t = 0; t < core; ++t) {
        const unsigned int sample = pos[Info3DGrid::DIM_TIME] * core + t;
        if (sample >= ns)
          break;
        const unsigned int la = a + g.border, lt = t + g.border;
        // A brick is addressed as time, crossline, inline, so the fixed index goes last for an
        // inline and in the middle for a crossline.
        const float v = fixedAxis == Info3DGrid::DIM_INLINE ? brick.value(lt, la, localFixed)
                                                            : brick.value(lt, localFixed, la);
        // Traces lie one after another: with 500 samples each, sample 10 of trace 3 goes to 3 *
        // 500 + 10 = 1510.
        out[static_cast<std::size_t>(trace) * ns + sample] = v;
      }
    }
  }
  return out;
}

vtkSmartPointer<vtkImageData> sectionOf(const std::vector<float>& samples, int nTraces, int nSamples, bool tracesFirst,
                                        double firstLine, double lineStep, double firstTime, double timeStep)
{
  // Only pointers to the trace starts are collected, so samples must stay alive and unchanged
  // until makeSection returns.
  std::vector<const float*> traces;
  traces.reserve(nTraces);
  for (int i = 0; i < nTraces; ++i)
    traces.push_back(samples.data() + static_cast<std::size_t>(i) * nSamples);
  return makeSection(traces, 0, nSamples - 1, tracesFirst, firstLine, lineStep, firstTime, timeStep);
}

} // namespace

std::shared_ptr<Streamer3DGridReader> DBaseSeismicBrickCube::get_brick_reader() const
{
  const QString path = kvfPath();
  // kvfPath makes the folder but not the file, so a cube whose bricks were never written ends here
  // with null.
  if (!QFile::exists(path))
    return nullptr;
  try {
    // Every call opens the file anew; reuse happens only through a cache in readerFor. A file the
    // reader rejects with an exception counts as unreadable and gives null.
    return std::make_shared<Streamer3DGridReader>(path.toStdString());
  } catch (const std::exception&) {
    return nullptr;
  }
}

vtkSmartPointer<vtkImageData> DBaseSeismicBrickCube::iline(int inlineNo, BrickSectionCache* cache) const
{
  const SeismicCubeGeometry& g = m_geometry;
  // Tested before the reader is fetched, so a line off the grid costs no file access and leaves
  // the cache as it was.
  if (!g.hasInline(inlineNo))
    return nullptr;
  std::shared_ptr<Streamer3DGridReader> reader = readerFor(*this, cache);
  if (!reader)
    return nullptr;
  const std::vector<float> samples = lineSamples(*reader, Info3DGrid::DIM_INLINE, g.inlineIndex(inlineNo), cache);
  // The line axis of an inline section carries crossline numbers, so it starts at the first
  // crossline and advances by the crossline step.
  return sectionOf(samples, g.nCrosslines(), g.nSamples(), false, g.crosslineRange[0], g.crosslineRange[2],
                   g.timesliceRange[0], g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicBrickCube::iline(int inlineNo, int firstCrossline, int lastCrossline,
                                                           double tmin, double tmax) const
{
  const SeismicCubeGeometry& g = m_geometry;
  int s0 = 0, s1 = 0;
  if (!g.hasInline(inlineNo) || !sampleWindow(g, tmin, tmax, s0, s1))
    return nullptr;
  // Uses the cube's own step, so no crossline inside the window is skipped.
  const std::vector<int> lines = linesInWindow(g.crosslineRange, firstCrossline, lastCrossline, g.crosslineRange[2]);
  // An empty window opens no file, and returning null for it also keeps lines.front() below valid.
  std::shared_ptr<Streamer3DGridReader> reader = lines.empty() ? nullptr : get_brick_reader();
  if (!reader)
    return nullptr;
  // The whole inline is read whatever the window, and without a cache; the window only decides
  // which traces and samples go into the section.
  const std::vector<float> samples = lineSamples(*reader, Info3DGrid::DIM_INLINE, g.inlineIndex(inlineNo));
  const std::size_t ns = static_cast<std::size_t>(g.nSamples());
  std::vector<const float*> traces;
  // Each pointer marks sample 0 of its trace; makeSection applies s0 and s1 itself.
  for (int xl : lines)
    traces.push_back(samples.data() + static_cast<std::size_t>(g.crosslineIndex(xl)) * ns);
  return makeSection(traces, s0, s1, false, lines.front(), g.crosslineRange[2], g.sampleTime(s0),
                     g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicBrickCube::crossline(int crosslineNo, BrickSectionCache* cache) const
{
  const SeismicCubeGeometry& g = m_geometry;
  if (!g.hasCrossline(crosslineNo))
    return nullptr;
  std::shared_ptr<Streamer3DGridReader> reader = readerFor(*this, cache);
  if (!reader)
    return nullptr;
  const std::vector<float> samples =
      lineSamples(*reader, Info3DGrid::DIM_CROSSLINE, g.crosslineIndex(crosslineNo), cache);
  // Here the traces run over the inlines and come first in the image, the reverse of an inline
  // section.
  return sectionOf(samples, g.nInlines(), g.nSamples(), true, g.inlineRange[0], g.inlineRange[2],
                   g.timesliceRange[0], g.timesliceRange[2]);
}

vtkSmartPointer<vtkImageData> DBaseSeismicBrickCube::timeslice(double time, BrickSectionCache* cache) const
{
  const SeismicCubeGeometry& g = m_geometry;
  const int s = nearestSample(g, time);
  // A negative index means no sample fits the time; the reader then stays null and no image is
  // made.
  std::shared_ptr<Streamer3DGridReader> reader = s < 0 ? nullptr : readerFor(*this, cache);
  float* out = nullptr;
  vtkSmartPointer<vtkImageData> image = reader ? makeTimeslice(g, s, &out) : nullptr;
  if (!image)
    return nullptr;
  const Info3DGrid& info = reader->info();
  const unsigned int core = info.core();
  const unsigned int nXl = static_cast<unsigned int>(g.nCrosslines()), nIl = static_cast<unsigned int>(g.nInlines());
  // The image's buffer is filled before any brick is copied, because undefined bricks are skipped
  // and would leave their area unset.
  std::fill(out, out + std::size_t(nXl) * nIl, info.undefValue);
  const vec<unsigned int, 3> counts = info.brickCount();
  std::vector<BrickKey> keys;
  // One layer of bricks holds the slice: every inline and crossline position at the one time
  // position containing sample s.
  for (unsigned int pi = 0; pi < counts[Info3DGrid::DIM_INLINE]; ++pi)
    for (unsigned int pc = 0; pc < counts[Info3DGrid::DIM_CROSSLINE]; ++pc) {
      vec<unsigned int, 3> pos;
      pos[Info3DGrid::DIM_TIME] = static_cast<unsigned int>(s) / core;
      pos[Info3DGrid::DIM_CROSSLINE] = pc;
      pos[Info3DGrid::DIM_INLINE] = pi;
      keys.emplace_back(0, reader->pos2id(pos, 0));
    }
  std::vector<Brick> storage;
  const std::vector<Brick>& bricks = bricksOf(*reader, keys, cache, storage);
  const unsigned int lt = static_cast<unsigned int>(s) % core + info.border;
  for (const Brick& brick : bricks) {
    if (brick.undefined)
      continue;
    const vec<unsigned int, 3> pos = reader->id2pos(brick.key);
    for (unsigned int a = 0; a < core; ++a) {
      const unsigned int il = pos[Info3DGrid::DIM_INLINE] * core + a;
      if (il >= nIl)
        break;
      for (unsigned int c = 0; c < core; ++c) {
        const unsigned int xl = pos[Info3DGrid::DIM_CROSSLINE] * core + c;
        if (xl >= nXl)
          break;
        // Inlines are the rows and crosslines run fastest: with 100 crosslines, inline index 2 and
        // crossline index 5 land at 2 * 100 + 5 = 205.
        out[std::size_t(il) * nXl + xl] = brick.value(lt, c + info.border, a + info.border);
      }
    }
  }
  return image;
}

bool DBaseSeismicBrickCube::amp(int inlineNo, const QList<int>& crosslines, const QList<double>& times, QList<float>& values,
               bool interpolate) const
{
  // Each call opens the file and reads the complete inline, so it pays to pass all pairs of an
  // inline in one call.
  return sectionAmplitudes(iline(inlineNo), crosslines, times, values, interpolate);
}

} // namespace Kalvor
