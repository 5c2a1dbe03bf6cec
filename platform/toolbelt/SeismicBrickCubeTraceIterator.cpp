/*
 * Walks a bricked cube pillar by pillar, a pillar being the bricks stacked along time at one
 * crossline and inline position, and assembles whole traces from them. The next pillar is
 * requested ahead of its use: loadPillar() collects the one in m_next, then fetchNext() picks and
 * requests its successor. nextPillar() and visitNextPillar() share this position, so mixing them
 * continues one sequence; they differ in whether the caller receives stored traces or a passing
 * buffer.
 */
#include "SeismicBrickCubeTraceIterator.h"

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

SeismicBrickCubeTraceIterator::SeismicBrickCubeTraceIterator(std::shared_ptr<Streamer3DGridReader> reader,
                                                             int nSamples)
    : SeismicBrickCubeTraceIterator(std::move(reader), nSamples, nullptr)
{}

SeismicBrickCubeTraceIterator::SeismicBrickCubeTraceIterator(std::shared_ptr<Streamer3DGridReader> reader,
                                                             int nSamples, std::function<int()> nextIndex)
    : m_reader(std::move(reader)), m_nSamples(std::max(0, nSamples)), m_nextIndex(std::move(nextIndex))
{
  if (!m_reader)
    throw std::invalid_argument("The bricked cube has no brick reader");
  const vec<unsigned int, 3> counts = m_reader->info().brickCount();
  m_pillarCount = static_cast<int>(counts[Info3DGrid::DIM_CROSSLINE] * counts[Info3DGrid::DIM_INLINE]);
  // The default visits the pillars in order, 0, 1, 2 and so on. The function runs one pillar
  // ahead: the constructor takes the first index and each loaded pillar takes another.
  if (!m_nextIndex)
    m_nextIndex = [k = 0]() mutable { return k++; };
  fetchNext();
}

void SeismicBrickCubeTraceIterator::fetchNext()
{
  const int next = m_nextIndex();
  // An index outside the pillars ends the walk for good, because loadPillar() then returns before
  // asking for another.
  m_next = next >= 0 && next < m_pillarCount ? next : -1;
  if (m_next >= 0)
    m_reader->request_bricks(pillarKeys(m_next));
}

std::vector<BrickKey> SeismicBrickCubeTraceIterator::pillarKeys(int pillar) const
{
  const vec<unsigned int, 3> counts = m_reader->info().brickCount();
  vec<unsigned int, 3> pos;
  // Crossline runs fastest: with 4 bricks along crossline, pillar 6 is crossline brick 2 of inline
  // brick 1.
  pos[Info3DGrid::DIM_CROSSLINE] = static_cast<unsigned int>(pillar) % counts[Info3DGrid::DIM_CROSSLINE];
  pos[Info3DGrid::DIM_INLINE] = static_cast<unsigned int>(pillar) / counts[Info3DGrid::DIM_CROSSLINE];
  std::vector<BrickKey> keys;
  for (unsigned int t = 0; t < counts[Info3DGrid::DIM_TIME]; ++t) {
    pos[Info3DGrid::DIM_TIME] = t;
    keys.emplace_back(0u, m_reader->pos2id(pos, 0));
  }
  return keys;
}

// The next pillar's bricks and where its own traces lie in them.
struct SeismicBrickCubeTraceIterator::Pillar {
  std::vector<Brick> bricks;
  std::vector<unsigned int> firstSample; // per brick
  unsigned int i0 = 0, c0 = 0, ni = 0, nc = 0;
};

bool SeismicBrickCubeTraceIterator::loadPillar(Pillar& p)
{
  if (m_next < 0)
    return false;
  const Info3DGrid& g = m_reader->info();
  const std::vector<BrickKey> keys = pillarKeys(m_next);
  m_reader->get_bricks(keys, p.bricks);
  // m_current must be taken before fetchNext() overwrites m_next.
  m_current = m_next;
  fetchNext();

  const unsigned int core = g.core();
  const vec<unsigned int, 3> pos = m_reader->id2pos(keys.front());
  p.c0 = pos[Info3DGrid::DIM_CROSSLINE] * core;
  p.i0 = pos[Info3DGrid::DIM_INLINE] * core;
  // A pillar owns just its core traces, leaving the overlap to its neighbours, so no trace comes
  // from two pillars. The last one may own fewer: with 14 crosslines and core 6, brick 2 starts at
  // 12 and has 2.
  p.nc = std::min(core, g.size[Info3DGrid::DIM_CROSSLINE] - p.c0);
  p.ni = std::min(core, g.size[Info3DGrid::DIM_INLINE] - p.i0);
  p.firstSample.resize(p.bricks.size());
  // The start comes from each brick's own key, so it does not depend on the order in which
  // get_bricks returned them.
  for (std::size_t b = 0; b < p.bricks.size(); ++b)
    p.firstSample[b] = m_reader->id2pos(p.bricks[b].key)[Info3DGrid::DIM_TIME] * core;
  return true;
}

void SeismicBrickCubeTraceIterator::fillTrace(const Pillar& p, unsigned int i, unsigned int c, float* samples) const
{
  const Info3DGrid& g = m_reader->info();
  const unsigned int core = g.core(), border = g.border;
  const unsigned int ns = static_cast<unsigned int>(m_nSamples);
  // A request shorter than the cube cuts the trace; a longer one leaves a tail to fill.
  const unsigned int cubeSamples = std::min(ns, g.size[Info3DGrid::DIM_TIME]);
  // Samples beyond the cube's own stay undefined.
  std::fill(samples + cubeSamples, samples + ns, g.undefValue);
  for (std::size_t b = 0; b < p.bricks.size(); ++b) {
    const Brick& brick = p.bricks[b];
    const unsigned int s0 = p.firstSample[b];
    // This also keeps the unsigned subtraction below from wrapping for bricks that start past the
    // requested samples.
    if (s0 >= cubeSamples)
      continue;
    const unsigned int n = std::min(core, cubeSamples - s0);
    if (brick.undefined) {
      std::fill_n(samples + s0, n, g.undefValue);
      continue;
    }
    // Adding the border skips the overlap on each axis. Time samples lie next to each other, so
    // one run of n covers this brick's part of the trace.
    const std::size_t at = brick.index(border, c + border, i + border);
    float* out = samples + s0;
    if (brick.sampleType == Info3DGrid::SAMPLE_FLOAT) {
      std::copy_n(brick.floats() + at, n, out);
    } else {
      // Eight-bit samples are widened to float as they are, without scaling.
      const signed char* in = brick.int8s() + at;
      for (unsigned int k = 0; k < n; ++k)
        out[k] = static_cast<float>(in[k]);
    }
  }
}

bool SeismicBrickCubeTraceIterator::nextPillar(std::vector<Trace>& traces)
{
  Pillar p;
  if (!loadPillar(p))
    return false;
  traces.resize(static_cast<std::size_t>(p.nc) * p.ni);
  for (unsigned int i = 0; i < p.ni; ++i)
    for (unsigned int c = 0; c < p.nc; ++c) {
      // Traces are ordered with crossline fastest. Passing the same vector again lets its sample
      // buffers be reused.
      Trace& trace = traces[static_cast<std::size_t>(i) * p.nc + c];
      trace.inlineIndex = static_cast<int>(p.i0 + i);
      trace.crosslineIndex = static_cast<int>(p.c0 + c);
      trace.samples.resize(static_cast<std::size_t>(m_nSamples));
      fillTrace(p, i, c, trace.samples.data());
    }
  return true;
}

bool SeismicBrickCubeTraceIterator::visitNextPillar(const TraceVisitor& visit)
{
  Pillar p;
  if (!loadPillar(p))
    return false;
  // One buffer serves the whole pillar, so a visitor must copy what it wants to keep before it
  // returns.
  std::vector<float> samples(static_cast<std::size_t>(m_nSamples));
  for (unsigned int i = 0; i < p.ni; ++i)
    for (unsigned int c = 0; c < p.nc; ++c) {
      fillTrace(p, i, c, samples.data());
      visit(static_cast<int>(p.i0 + i), static_cast<int>(p.c0 + c), samples.data());
    }
  return true;
}

} // namespace Kalvor
